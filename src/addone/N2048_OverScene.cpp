/*
 * Shows the result of a finished game, settles its reward and reports it to the score service.
 * init builds the widgets and input listeners and starts the frame update; onEnter then takes the
 * score from the shared Cur_TotalScore, compares it with the stored best, sends both to the
 * service and credits the gold. The rank answer comes back later, so update polls for it and
 * reveals the percentage line when it arrives. Restart hands control to a callback set by the
 * owner, while home replaces the whole scene.
 */
#include "addone/N2048_OverScene.h"

#include <cstdio>
#include <vector>

#include "addone/AddOneBoard.h"
#include "addone/N2048GameItem.h"
#include "addone/N2048GameSetMode.h"
#include "addone/N2048Texts.h"
#include "blocks/common/GameState.h"
#include "blocks/common/TetrisTexts.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/QuenzilAd.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextAtlas.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "services/ShowAdsButton.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"

namespace {

const char* const kLayout = "OverLayer_2.json";
constexpr int kRootTag = 70;
const engine::Vec2 kVideoPosition(630, 560);

template <typename T>
T* seek(engine::Node* root, const char* name) {
    T* widget = dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name));
    if (!widget) engine::log("N2048_OverScene: no widget \"%s\" in %s", name, kLayout);
    return widget;
}

// The running scene is replaced only when the start scene could be created; otherwise the end
// board stays as it is.
void goHome() {
    if (CStartScene* start = CStartScene::create()) engine::Director::getInstance()->replaceScene(start);
}

}  // namespace

const char* const N2048_OverScene::kName = "N2048_OverScene";

bool AddOne_OverShow(int flag, engine::Node* node) { return Tetris_OverShow(flag, node); }

bool N2048_OverScene::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    setName(kName);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    initUI();
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Swallowing works together with onTouchBegan returning true: the claimed touch is not passed
    // on to listeners below.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    touches->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    touches->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    scheduleUpdate();
    // The banner hidden here is shown again by restartCallback.
    QuenzilAd::hideBanner();
    return true;
}

void N2048_OverScene::initUI() {
    engine::ui::Widget* layout = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    // Without the layout the widget members stay null and m_rewardOn stays false, so onEnter still
    // reports the score but credits no gold.
    if (!layout) return;
    addChild(layout);
    // The tagged node may be the layout itself or lie below it; if neither carries the tag, the
    // whole layout serves as the root for the name searches.
    m_root = layout->getTag() == kRootTag ? layout : engine::ui::Helper::seekWidgetByTag(layout, kRootTag);
    if (!m_root) m_root = layout;

    if (engine::ui::Widget* menus = seek<engine::ui::Widget>(m_root, "pl_menus")) {
        if (auto* b = seek<engine::ui::Button>(menus, "btn_restart"))
            b->addTouchEventListener(
                [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { restartCallback(s, t); });
        if (auto* b = seek<engine::ui::Button>(menus, "btn_gohome"))
            b->addTouchEventListener(
                [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { goHomeCallback(s, t); });
        if (auto* b = seek<engine::ui::Button>(menus, "btn_share")) {
            b->addTouchEventListener(
                [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { shareCallback(s, t); });
            b->setVisible(PUB_IsShowShare());
        }
    }
    // The new-best mark is a button used as a picture: disabled so it takes no taps, and hidden
    // until onEnter finds a best score.
    m_newMark = seek<engine::ui::Button>(m_root, "btn_NewMark");
    if (m_newMark) {
        m_newMark->setEnabled(false);
        m_newMark->setVisible(false);
    }
    if (engine::ui::Widget* panel = seek<engine::ui::Widget>(m_root, "pl_score")) {
        m_scoreCaption = seek<engine::ui::Text>(panel, "txt_score");
        m_scoreNumber = seek<engine::ui::TextAtlas>(panel, "txt_score_num");
        m_reward = seek<engine::ui::Text>(panel, "txt_reward_gold");
        m_beat = seek<engine::ui::Text>(panel, "txt_beat");
    }
    if (m_scoreCaption) {
        m_scoreCaption->setFontSize(30);
        m_scoreCaption->setString(N2048_Ln_ThisTimeScoreStr);
    }
    if (m_reward) m_reward->setFontSize(50);
    if (m_beat) m_beat->setFontSize(40);
    m_rewardOn = true;
    QuenzilAd::createVideoPalyBtn(this, "", kVideoPosition, 10, 0, coinVideoCallback);
    const float adsX[4] = {90, 270, 450, 630};
    // Places four buttons 180 apart at height 200, passing 15, 16, 17 and 18 as the last argument.
    for (int k = 0; k < 4; ++k) ns_common::ComShosAdsBtnCreate(this, engine::Vec2(adsX[k], 200), 2, 15 + k);
}

void N2048_OverScene::onEnter() {
    engine::LayerColor::onEnter();
    m_score = Cur_TotalScore;
    engine::log("N2048_OverScene: game over, score %d", m_score);
    // The current score is the default, so a first game without a stored best counts as a best.
    // With 5000 stored, a score of 5000 shows the mark and 3000 does not. The best is only read
    // here, so the game has to store a new one before this board enters.
    const int best = engine::UserDefault::getInstance()->getIntegerForKey(N2048_CurGameSet.keyBestScore, m_score);
    if (best == m_score && m_newMark) m_newMark->setVisible(true);
    _best_value row = {};
    row.mode = N2048_CurGameSet.rankId;
    row.level = 0;
    // The stored best goes up as the player's value, while the rank query below asks about the
    // score of this game.
    row.value = best;
    snprintf(row.name, sizeof row.name, "%s", "rank");
    row.order = '1';
    CGameBaseInfo::SendCmdForSetBestValue(&row, 1);
    CGameBaseInfo::SendCmdForGetScoreRank(N2048_CurGameSet.rankId, 0, m_score, '1', "rank");
    if (m_scoreNumber) m_scoreNumber->setString(std::to_string(m_score));
    const int reward = N2048_calRewardGold(m_score);
    // A reward below 1 is not credited, though the text below still shows the number.
    if (m_rewardOn && reward >= 1) ns_common::MyUserHelper::getInstance()->changeUserGold(reward);
    if (m_reward) {
        m_reward->setString(TetrisTextWithNumber(N2048_Ln_RewardGold, reward));
        m_reward->setVisible(true);
    }
    // Stays hidden until RecvResult has a percentage to put in it.
    if (m_beat) m_beat->setVisible(false);
}

void N2048_OverScene::onEnterTransitionDidFinish() {
    engine::LayerColor::onEnterTransitionDidFinish();
    AddOne_OverShow(0, this);
}

void N2048_OverScene::update(float dt) {
    engine::LayerColor::update(dt);
    RecvResult();
}

// Taking the list empties it, so an answer is handled once. When several have gathered, the last
// one supplies the percentage and the others are dropped.
void N2048_OverScene::RecvResult() {
    // The score service answers on its worker; the list is only read and emptied here.
    const std::vector<_cmd_res_score_rank> answers = CNetOper::GetInstance()->TakeScoreRankList();
    if (answers.empty() || !m_beat) return;
    m_beat->setString(TetrisTextWithNumber(N2048_Ln_BeatCountStr, CNetOper::BeatenShare(answers.back())));
    m_beat->setVisible(true);
}

bool N2048_OverScene::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void N2048_OverScene::onTouchMoved(engine::Touch*, engine::Event*) {}

void N2048_OverScene::onTouchEnded(engine::Touch*, engine::Event*) {}

void N2048_OverScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        goHome();
}

// The callback gets this board as sender, so it runs before removeFromParent, which may release
// the board. Nothing may touch members after the removal.
void N2048_OverScene::restartCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    QuenzilAd::showBanner(1);
    if (m_restart) m_restart(this, 0);
    removeFromParent();
}

void N2048_OverScene::goHomeCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) goHome();
}

void N2048_OverScene::shareCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) shareApp(m_score);
}
