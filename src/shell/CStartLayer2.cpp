/*
 * Draws the start menu and turns a released button, told apart by its tag, into a new scene, a
 * dialog or the online login. An online press without a connection starts a worker thread that
 * asks for one, while the main thread polls for the result. Once connected, the layer registers as
 * message receiver and logs in, and HandleNetMsg then opens the lobby or the match. The worker
 * posts its work on nodes to the main thread. A started thread holds the layer once, and
 * joinConnectThread drops that hold, so nothing may use the layer's members after a join unless
 * another hold exists.
 */
#include "shell/CStartLayer2.h"

#include <cstring>
#include <vector>

#include "addone/ClickMeAddOneScene.h"
#include "blocks/dragdrop/FreeScene.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/PUB_Thread.h"
#include "common/PUB_Time.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CLudoScene.h"
#include "flychess/CSettingNewScene.h"
#include "flychess/FlyChessSetting.h"
#include "hexcover/ChooseLevelScene.h"
#include "netfly/NetFlyGameScene.h"
#include "netfly/NetFlyLoginLayer.h"
#include "netfly/NetFlyPopups.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetFlyRoomChooseLayer.h"
#include "netfly/NetMsgManager.h"
#include "netfly/RealNameVerifyLayer.h"
#include "netfly/SohAdsTexts.h"
#include "netfly/UserInfoManager.h"
#include "pathlink/GlimVaneChooseLevelScene.h"
#include "services/ShowAdsButton.h"
#include "shell/CCommentUnlockLayer.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"

const char* const g_pAnimationHitName = "AnimationHitName";
const char* const g_arrAnimationHitIcon[5] = {"HitAnimition/001.png", "HitAnimition/002.png", "HitAnimition/003.png",
                                              "HitAnimition/004.png", "HitAnimition/005.png"};

const char* const CStartLayer2::kLockName = "Lock";

namespace {

const char* const kHasRealNameKey = "plane_is_has_real_name";
// The stored state behind the lock: isLockWanted reads it when the buttons are built,
// liftLockIfRated at each check.
const char* const kRatingDealtKey = "deal_reputation_result";

// The background has order 0 and the title 1, so the buttons draw above both. The ads and video
// buttons get the highest orders and stay on top where they overlap a game button.
const int kGameButtonZ = 3;
const int kOtherButtonZ = 2;
const int kVideoButtonZ = 10;
const int kAdsButtonZ = 9;
const float kLockCheckInterval = 30.f;
// The least seconds since the player left to rate: on entering the menu, and in the 30 s check.
const int kCommentCheckOnEnter = 600;
const int kCommentCheckPeriodic = 360;
const float kHitFrameDelay = 0.1f;

// Feedback, share and the show-ads button take these places from the right.
const engine::Vec2 kOtherSlots[] = {{610, 1180}, {430, 1180}, {250, 1180}};

// The real-name form is offered on these channels while the build is under five days old.
const char* const kRealNameChannels[] = {"baidu", "anzhuo", "91"};
const char* const kBuildInfoFile = "build.info";
// Five days in seconds: 5 * 86400 = 432000.
const long long kRealNameWindow = 432000;

// The points-exchange texts load a while after the menu's first opening in this run.
const float kSohAdsFirstDelay = 3.f;
bool s_menuOpenedBefore = false;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

bool ratingStillWanted() { return !ns_common::MyUserHelper::getInstance()->isLimitReputation(); }

// The leading decimal digits of the text as seconds; 0 when it starts with none.
long long leadingSeconds(const std::vector<unsigned char>& text) {
    // For "1500000000" and a line break the loop stops at the break and gives 1500000000. The size
    // check comes before the multiplication, so at most 10^15 is multiplied and the result, at
    // most 10^16 + 9, fits a long long.
    long long value = 0;
    for (unsigned char c : text) {
        if (c < '0' || c > '9') break;
        // Anything this long is no time of ours; keep it far in the future instead of wrapping.
        if (value > 1000000000000000LL) return value;
        value = value * 10 + (c - '0');
    }
    return value;
}

}  // namespace

// The stored flag is read once per menu; a change made while this menu is open is seen by the next
// one built.
CStartLayer2::CStartLayer2() : m_hasRealName(settings()->getBoolForKey(kHasRealNameKey, false)) {}

CStartLayer2::~CStartLayer2() {
    // The thread works on a bare pointer to this layer, so it is ended before the members it reads
    // go away. The layer also registers itself with SetMsgProcessObj, so it has to be taken back
    // as a receiver here.
    PUB_ExitThread(&m_connectThread, &m_connectRunning);
    NetMsgManager::ForgetReceiver(this);
}

bool CStartLayer2::isLockWanted() { return !settings()->getBoolForKey(kRatingDealtKey, false) && ratingStillWanted(); }

bool CStartLayer2::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const engine::Size visible = director->getVisibleSize();
    const engine::Vec2 origin = director->getVisibleOrigin();

    engine::Sprite* bg = engine::Sprite::create("StartScene/Bg.png");
    bg->setPosition(engine::Vec2(origin.x + visible.width / 2, origin.y + visible.height / 2));
    addChild(bg, 0);
    engine::Sprite* title = engine::Sprite::create("StartScene/Title.png");
    title->setPosition(engine::Vec2(360, 990));
    addChild(title, 1);

    // Asked once and passed on, so that the game layout and the video button cannot disagree.
    const bool hiddenGamesShown = PUB_ShowMoreHiddenGame();
    createGameButtons(hiddenGamesShown);
    createOtherButtons(hiddenGamesShown);

    if (s_menuOpenedBefore)
        ns_soh_ads::soh_ads_init();
    else
        scheduleOnce([](float) { ns_soh_ads::soh_ads_init(); }, kSohAdsFirstDelay, "soh_ads_init");
    // Set at once, not when the texts load: if this menu is left within the 3 s, its timer goes
    // with it, and the next menu then loads the texts directly.
    s_menuOpenedBefore = true;
    // The form is added to the layer's parent, which does not exist yet while init runs. Called
    // directly here, showRealNameLayer would find no parent and show nothing, so it waits for a
    // later frame.
    if (!m_hasRealName) scheduleOnce(schedule_selector(CStartLayer2::delayShowRealNameLayer), 0.01f);
    schedule(schedule_selector(CStartLayer2::CheckLock), kLockCheckInterval);
    return true;
}

// TouchEventMainBtn switches on the tag, so a new game needs a case there, and liftLockIfRated
// finds the buttons by tag too. The returned button is already a child of the layer; the caller
// need not add it.
engine::ui::Widget* CStartLayer2::addGameButton(const char* picture, int tag, const engine::Vec2& position) {
    engine::ui::Button* button = engine::ui::Button::create(picture);
    button->setTag(tag);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(position);
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { TouchEventMainBtn(sender, type); });
    addChild(button, kGameButtonZ);
    return button;
}

engine::ui::Widget* CStartLayer2::addOtherButton(const char* picture, int tag, const engine::Vec2& position) {
    engine::ui::Button* button = engine::ui::Button::create(picture);
    button->setTag(tag);
    button->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    button->setPosition(position);
    button->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { TouchEventOtherBtn(sender, type); });
    addChild(button, kOtherButtonZ);
    return button;
}

void CStartLayer2::createGameButtons(bool hiddenGamesShown) {
    // Without the hidden games there are two buttons on the centre line and no puzzle button, so
    // there is nothing to lock either.
    if (!hiddenGamesShown) {
        const float x = engine::Director::getInstance()->getVisibleSize().width / 2;
        addGameButton("StartScene/Danjimoshi.png", TAG_LOCAL_CHESS, engine::Vec2(x, 740));
        addGameButton("StartScene/Lianjimoshi.png", TAG_ONLINE_CHESS, engine::Vec2(x, 530));
        return;
    }
    // Two columns, at x 180 and 540, by three rows 140 apart, at y 640, 500 and 360.
    addGameButton("StartScene/Danjimoshi2.png", TAG_LOCAL_CHESS, engine::Vec2(180, 640));
    addGameButton("StartScene/Lianjimoshi2.png", TAG_ONLINE_CHESS, engine::Vec2(540, 640));
    addGameButton("StartScene/wuq_fangkuai.png", TAG_DRAG_BLOCKS, engine::Vec2(180, 500));
    addGameButton("StartScene/wuq_Cifrelle.png", TAG_CLICK_ADD_ONE, engine::Vec2(540, 500));
    addGameButton("StartScene/wuq_Strandell.png", TAG_COLOUR_PATH, engine::Vec2(540, 360));
    engine::ui::Widget* hexCover = addGameButton("StartScene/nuq_Cellvarn.png", TAG_HEX_COVER, engine::Vec2(180, 360));
    // Decided once, when the button is built. If the rating rules stop wanting a rating later, a
    // lock already shown stays until the stored key is set or a new menu is built.
    if (isLockWanted()) putLockOn(hexCover);
}

// The sprite is itself the locked state: the touch handler looks for a child of this name, and
// removing the child opens the game. The position is in the button's own coordinates, near its
// right edge: a button of 300 by 120 gets the lock at (290, 75).
void CStartLayer2::putLockOn(engine::Node* button) {
    const engine::Size size = button->getContentSize();
    engine::Sprite* lock = engine::Sprite::create("StartScene/lock.png");
    lock->setName(kLockName);
    lock->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    lock->setPosition(engine::Vec2(size.width - 10, size.height * 0.5f + 15));
    button->addChild(lock, 1);
}

void CStartLayer2::createOtherButtons(bool hiddenGamesShown) {
    // Advances only for a button that is shown, so the row closes up from the right: with feedback
    // off, share takes x 610 and the ads button 430. With both on it ends at 2, the last of the
    // three places.
    size_t slot = 0;
    if (PUB_IsShowFeedBack()) addOtherButton("StartScene/Feedback.png", TAG_FEEDBACK, kOtherSlots[slot++]);
    if (PUB_IsShowShare()) addOtherButton("StartScene/Share.png", TAG_SHARE, kOtherSlots[slot++]);
    ns_common::ComShosAdsBtnCreate(this, kOtherSlots[slot], kAdsButtonZ, 1);
    // Only ad slot 1 has a button, so these places stay empty.
    for (int k = 0; k < 4; ++k)
        ns_common::ComShosAdsBtnCreate(this, engine::Vec2(90.f + 180.f * k, 120), kAdsButtonZ, 11 + k);
    if (hiddenGamesShown)
        QuenzilAd::createVideoPalyBtn(this, "ico_video.png", engine::Vec2(70, 960), kVideoButtonZ, VIDEO_FLAG_GOLD,
                                      coinVideoCallback);
}

void CStartLayer2::onEnter() {
    engine::Layer::onEnter();
    quenzil::common::checkComment(commentReward, kCommentCheckOnEnter);
    // A rating rewarded just now lifts the lock at once, not at the next periodic check.
    liftLockIfRated();
    cacheHitAnimation();
    ns_common::CheckNeedUpdate(this, 9999);
}

void CStartLayer2::cacheHitAnimation() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    // The cache outlives the menu, so the frames are loaded only when the name is missing, not at
    // every return. Five frames of 0.1 s make an animation of 0.5 s, after which the sprite gets
    // its earlier picture back.
    if (!cache->getAnimation(g_pAnimationHitName)) {
        engine::Animation* hit = engine::Animation::create();
        for (const char* frame : g_arrAnimationHitIcon) hit->addSpriteFrameWithFile(frame);
        hit->setDelayPerUnit(kHitFrameDelay);
        hit->setRestoreOriginalFrame(true);
        cache->addAnimation(hit, g_pAnimationHitName);
    }
}

void CStartLayer2::update(float dt) { engine::Layer::update(dt); }

bool CStartLayer2::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CStartLayer2::CheckLock(float) {
    // The rating is settled before the lock is looked at, so a reward paid in this check lifts the
    // lock in the same call.
    quenzil::common::checkComment(commentReward, kCommentCheckPeriodic);
    liftLockIfRated();
}

void CStartLayer2::liftLockIfRated() {
    if (!settings()->getBoolForKey(kRatingDealtKey, false)) return;
    // The range runs from 122 to 129, but 123 to 125 and 129 have no button here; getChildByTag
    // gives null for them. A button without a lock simply has no child of that name.
    for (int tag = TAG_DRAG_BLOCKS; tag <= 129; ++tag)
        if (engine::Node* button = getChildByTag(tag)) button->removeChildByName(kLockName);
    // Only init schedules the check, so it stays off until a new menu is built.
    unschedule(schedule_selector(CStartLayer2::CheckLock));
}

void CStartLayer2::TouchEventMainBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // The listener is also called when a touch begins, moves or is cancelled; acting on those
    // would open a scene before the player lets go.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case TAG_LOCAL_CHESS:
            if (CSettingNewScene* scene = CSettingNewScene::create()) engine::Director::getInstance()->replaceScene(scene);
            break;
        case TAG_HEX_COVER:
            // While the lock hangs on the button, a tap opens the rating dialog instead of the
            // game. The dialog goes to the parent, with an order one above the menu's, and not
            // into the menu itself.
            if (button->getChildByName(kLockName)) {
                CCommentUnlockLayer* dialog = CCommentUnlockLayer::create(getLocalZOrder() + 1, "comment");
                if (dialog && getParent()) getParent()->addChild(dialog);
                break;
            }
            // Both flags are written before the scene is created, so its set-up already finds them
            // false.
            settings()->setBoolForKey("qorvex_has_popup_layer", false);
            settings()->setBoolForKey("is_qorvex_gameLayer", false);
            if (ChooseLevelScene* scene = ChooseLevelScene::create()) engine::Director::getInstance()->replaceScene(scene);
            break;
        case TAG_CLICK_ADD_ONE:
            if (engine::Scene* scene = ClickMeAddOneScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
            break;
        case TAG_COLOUR_PATH:
            if (GlimVaneChooseLevelScene* scene = GlimVaneChooseLevelScene::create())
                engine::Director::getInstance()->replaceScene(scene);
            break;
        case TAG_DRAG_BLOCKS:
            if (engine::Scene* scene = FreeScene::createScene()) engine::Director::getInstance()->replaceScene(scene);
            break;
        case TAG_ONLINE_CHESS:
            onlineButtonPressed();
            break;
        default:
            break;
    }
}

void CStartLayer2::TouchEventOtherBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case TAG_FEEDBACK: quenzil::common::showFeedback(0); break;
        case TAG_SHARE: shareApp(-1); break;
        default: break;
    }
}

void CStartLayer2::delayShowRealNameLayer(float) { showRealNameLayer(); }

void CStartLayer2::showRealNameLayer() {
    const std::string channel = quenzil::common::getAppChannel();
    bool offered = false;
    // A case-sensitive substring match: a channel called "anzhuo_2" counts, an empty name does
    // not.
    for (const char* c : kRealNameChannels) offered = offered || channel.find(c) != std::string::npos;
    engine::FileUtils* files = engine::FileUtils::getInstance();
    if (!offered || !files->isFileExist(kBuildInfoFile)) return;
    const long long built = leadingSeconds(files->getDataFromFile(kBuildInfoFile));
    const long long age = static_cast<long long>(PUB_GetCurrentTime()) - built;
    // The form is offered for ages from 0 to 431999 s. A clock behind the build time gives a
    // negative age and no form.
    if (age < 0 || age >= kRealNameWindow) return;
    const int state = UserInfoManager::GetInstance()->getUserLogonResult()->realNameState;
    RealNameVerifyLayer* form = RealNameVerifyLayer::createLayer(state, false);
    if (!form || !getParent()) return;
    form->setName("plane_real_name_layer");
    getParent()->addChild(form, 10);
}

void CStartLayer2::DanJi_CreateStartItem() {
    const float x = engine::Director::getInstance()->getVisibleSize().width / 2;
    addGameButton("StartScene/KaishiYouxi.png", TAG_LOCAL_CHESS, engine::Vec2(x, 680));
}

engine::Node* CStartLayer2::StartBeiAn() {
    engine::LayerColor* page = engine::LayerColor::create(engine::Color4B(0, 0, 0, 255));
    if (!page) return nullptr;
    page->setName("StartBeiAn");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = engine::Sprite::create("Bg2.png");
    bg->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    page->addChild(bg, 0);
    engine::Sprite* title = engine::Sprite::create("StartScene/Title.png");
    title->setPosition(engine::Vec2(360, 990));
    page->addChild(title, 1);
    engine::ui::Button* start = engine::ui::Button::create("SettingScece/StartGame.png");
    start->setTag(100);
    start->setPosition(engine::Vec2(visible.width / 2, 640));
    start->addTouchEventListener([](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_LUDO);
        g_stArrSetting[FLY_GAME_LUDO] = g_stSetting;
        const int kinds[FLY_COLOR_COUNT] = {FLY_SEAT_HUMAN, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER, FLY_SEAT_COMPUTER};
        for (int c = 0; c < FLY_COLOR_COUNT; ++c) g_stSetting.flyerType[c] = kinds[c];
        g_stSetting.level = FLY_LEVEL_NORMAL;
        g_stSetting.flyMode = FLY_TAKEOFF_56;
        if (CLudoScene* scene = CLudoScene::create()) engine::Director::getInstance()->replaceScene(scene);
    });
    page->addChild(start, 2);
    cacheHitAnimation();
    addChild(page, 20);
    return page;
}

// ---- the online entry ----

namespace {

const char* const kFirstPlayKey = "Net_fly_is_first_play";
const int kLoginBodySize = 84;
const float kWaitLimit = 10.f;
const float kStartDelay = 0.01f;
const float kConnectCheck = 0.01f;
// 100 passes of 100 ms give the connection 10 s, the same as the overlay's limit kWaitLimit. With
// more passes the attempt would go on after the overlay has gone.
const int kConnectPasses = 100;
const unsigned int kPassMs = 100;
const int kZLobby = 1;

// The body is 84 zeroed bytes with the kind in the first one, and the full size is sent for guest
// and repeat logins alike.
int sendLogin(int kind) {
    char body[kLoginBodySize] = {};
    body[0] = static_cast<char>(kind);
    return NetMsgManager::GetInstance()->SendData(NetFlyProtocol::MSG_LOGIN, body, kLoginBodySize);
}

}  // namespace

void CStartLayer2::onlineButtonPressed() {
    if (!UserInfoManager::GetInstance()->getISConnectServer()) {
        // The two timers have different names, so the second does not take the place of the first.
        // Neither blocks the touch handler: the overlay and the thread start come on a later
        // frame.
        scheduleOnce([this](float dt) { onlyCreateProcess(dt); }, kStartDelay, "online_overlay");
        scheduleOnce([this](float dt) { RunConnectThread(dt); }, kStartDelay, "online_connect");
        return;
    }
    // The layer becomes the receiver before the login is sent, so that the answer comes to its
    // HandleNetMsg.
    NetMsgManager::GetInstance()->SetMsgProcessObj(this);
    loginStep(true);
}

void CStartLayer2::loginStep(bool overlayForFirstPlay) {
    // A missing key counts as a first play. That leads to the login screen where the login button
    // is on and the language is Chinese, and otherwise to a guest login. Later plays ask for the
    // last login again. In the login-screen case nothing is sent from here.
    if (settings()->getBoolForKey(kFirstPlayKey, true)) {
        if (PUB_ShowLoginBtn() && getCurrentLanguageEx() == LANGUAGE_EX_CHINESE) {
            engine::log("StartLayer2: the online login screen");
            if (NetFlyLoginLayer* login = NetFlyLoginLayer::create())
                if (getParent()) getParent()->addChild(login, kZLobby);
            return;
        }
        // False on the way from SetMsgObjWhenConnect, which has just removed the overlay; the
        // guest login then runs without one.
        if (overlayForFirstPlay) onlyCreateProcess(0.f);
        sendLogin(NetMsgManager::LOGIN_REQUEST_GUEST);
        return;
    }
    onlyCreateProcess(0.f);
    sendLogin(NetMsgManager::LOGIN_REQUEST_LAST);
}

void CStartLayer2::onlyCreateProcess() { NetFlyPopups::showWaiting(getParent()); }

void CStartLayer2::onlyCreateProcess(float) {
    onlyCreateProcess();
    // Unlike the overload without an argument, this one limits the wait. After 10 s only the
    // overlay goes; a connect thread that still runs is left alone.
    scheduleOnce(schedule_selector(CStartLayer2::onlyRemoveProcess), kWaitLimit);
}

void CStartLayer2::onlyRemoveProcess(float) { NetFlyPopups::removeWaiting(getParent()); }

void CStartLayer2::removeProcessAndSche() {
    // The join comes last because its release may destroy the layer; the timers and the parent
    // need it alive. Without the second unschedule the polling would go on and start a login after
    // the wait was ended.
    unschedule(schedule_selector(CStartLayer2::onlyRemoveProcess));
    unschedule(schedule_selector(CStartLayer2::SetMsgObjWhenConnect));
    NetFlyPopups::removeWaiting(getParent());
    joinConnectThread();
}

void CStartLayer2::joinConnectThread() {
    // A handle means that a thread was started and its hold is still owed. Without one there must
    // be no release, or the reference count would drop one too far.
    if (!m_connectThread) return;
    PUB_ExitThread(&m_connectThread, &m_connectRunning);
    release();  // the hold taken when the thread started; may be the last
}

void CStartLayer2::RunConnectThread(float) {
    // A second tap during an attempt, or a connection made since the tap, needs no new thread.
    if (UserInfoManager::GetInstance()->getISConnectServer() || m_connectRunning) return;
    // A thread that gave up by itself is joined before the next one starts.
    retain();
    // The old thread's hold could be the last one, so the extra hold taken above covers the join
    // and the steps after it.
    joinConnectThread();
    NetMsgManager::GetInstance();  // made here, on the main thread
    initThread_connect();
    release();
}

void CStartLayer2::initThread_connect() {
    // The thread reads both from its first pass, so they are set before it starts.
    m_connectAsked = 0;
    m_connectStart = PUB_GetTickCount();
    // The layer lives while the thread runs (it is released when the thread is joined), so the
    // thread may take the holds of what it hands to the main thread.
    m_connectThread = PUB_CreateThread(&CStartLayer2::connectThreadBody, this, &m_connectRunning);
    if (m_connectThread) retain();
}

void* CStartLayer2::connectThreadBody(void* self) {
    auto* layer = static_cast<CStartLayer2*>(self);
    // Runs on the worker thread. Each function posted below has its own hold on the layer, taken
    // before posting and dropped as its last step, so the layer outlives the queue even when the
    // menu is left meanwhile.
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    const unsigned int start = layer->m_connectStart;
    for (int pass = 0; layer->m_connectRunning; ++pass) {
        // The request goes out once, in the first pass; later passes only measure the time. Pass
        // 100 comes after 100 sleeps of 100 ms, or 10000 ms.
        if (layer->m_connectAsked == 0) {
            layer->m_connectAsked = 1;
            NetMsgManager::GetInstance()->ConnectToServer();
            layer->retain();
            scheduler->performFunctionInMainThread([layer] {
                // The attempt may be over before the main thread gets here; polling would then
                // start after the clean-up that should have stopped it.
                if (layer->m_connectRunning)
                    layer->schedule(schedule_selector(CStartLayer2::SetMsgObjWhenConnect), kConnectCheck);
                layer->release();
            });
        }
        // The passes, or the app's clock when it runs ahead of them (the test clock).
        if (pass >= kConnectPasses || PUB_GetTickCount() - start >= kConnectPasses * kPassMs) {
            // A thread cannot join itself, so giving up is finished on the main thread. The join
            // drops the hold of the thread, and the one taken here keeps the layer alive until the
            // function ends.
            layer->retain();
            scheduler->performFunctionInMainThread([layer] {
                NetFlyPopups::toast("go_can_not_connect");
                layer->removeProcessAndSche();
                layer->release();
            });
            layer->m_connectRunning = false;
            break;
        }
        PUB_Sleep(kPassMs);
    }
    return nullptr;
}

void CStartLayer2::SetMsgObjWhenConnect(float) {
    // Each tick without a connection just returns; the polling ends through removeProcessAndSche,
    // on success below or when the thread gives up.
    if (!UserInfoManager::GetInstance()->getISConnectServer()) return;
    removeProcessAndSche();
    NetMsgManager::GetInstance()->SetMsgProcessObj(this);
    loginStep(false);
}

int CStartLayer2::HandleNetMsg(unsigned short id, char*, int) {
    engine::Node* parent = getParent();
    if (id == NetFlyProtocol::MSG_LOGIN_OK) {
        engine::log("StartLayer2: login accepted, the lobby opens");
        NetFlyRoomChooseLayer* lobby = NetFlyRoomChooseLayer::create();
        if (lobby && parent) {
            lobby->setName("net_fly_model_layer");
            parent->addChild(lobby, kZLobby);
        }
        removeProcessAndSche();
        // The parent may own the last reference. This hold keeps the object alive until
        // removeFromParent has returned, and no member is used after the release.
        retain();
        removeFromParent();
        release();
    } else if (id >= NetFlyProtocol::MSG_LOGIN_REFUSED_FIRST && id <= NetFlyProtocol::MSG_LOGIN_REFUSED_LAST) {
        // The menu stays in place after a refusal, so the player can press the button again.
        NetFlyPopups::toast("go_login_deaft");
        removeProcessAndSche();
    } else if (id == NetFlyProtocol::MSG_ROOM_ENTERED) {
        removeProcessAndSche();
        NetFlyPopups::removeOffline(parent);
        unschedule(schedule_selector(CStartLayer2::onlyRemoveProcess));
        if (NetFlyGameScene* match = NetFlyGameScene::create()) engine::Director::getInstance()->replaceScene(match);
    } else if (id == NetFlyProtocol::MSG_USER_STATE) {
        // This call starts no 10 s timer of its own for the overlay.
        onlyCreateProcess();
    }
    return 0;
}

// Only the flag is cleared; the next press of the online button then finds no connection and
// starts a new attempt.
void CStartLayer2::HandleUserOffLine() { UserInfoManager::GetInstance()->setISConnectServer(false); }
