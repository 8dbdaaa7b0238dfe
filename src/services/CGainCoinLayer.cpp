/*
 * Lays out a column of task buttons and carries a press through to its reward. CtrlBtn marks a
 * button finished or makes it call HandleGroupBtn, which opens a page, the rating prompt or an
 * input box. The text of a box goes to ModifyNameCb or FixReferrerCb, which hand the request to
 * the CNetOper worker. A success goes back to the main thread to be stored and paid, then into a
 * shared answer object; a failure goes into that object directly. update polls it each frame, and
 * setDone changes the button.
 */
#include "services/CGainCoinLayer.h"

#include <cstring>

#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "engine/Director.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "netlib/ICmdManager.h"
#include "services/CShareScene.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "shell/CInputBoxLayerColor.h"
#include "shell/MyUserHelper.h"

namespace ns_common {

namespace {

// The order here is the order on the page, top to bottom.
const IconPathAndTag kTasks[] = {
    {"GainCoinScene/Share.png", CGainCoinLayer::TAG_SHARE},
    {"GainCoinScene/LuckDraw.png", CGainCoinLayer::TAG_LUCK_DRAW},
    {"GainCoinScene/Praise.png", CGainCoinLayer::TAG_PRAISE},
    {"GainCoinScene/VideoReward.png", CGainCoinLayer::TAG_VIDEO},
    {"GainCoinScene/Name.png", CGainCoinLayer::TAG_NAME},
    {"GainCoinScene/Commend.png", CGainCoinLayer::TAG_COMMEND},
};
// Tasks without an entry here keep their normal picture when they are marked finished.
const IconPathAndTag kDonePictures[] = {
    {"GainCoinScene/PraiseDark.png", CGainCoinLayer::TAG_PRAISE},
    {"GainCoinScene/NameDark.png", CGainCoinLayer::TAG_NAME},
    {"GainCoinScene/CommendDark.png", CGainCoinLayer::TAG_COMMEND},
};
const char* const kFinish = "GainCoinScene/Finish.png";
const char* const kFinishName = "finish";
const char* const kNoName = "----";
const float kTopDrop = 110;
const float kFirstTaskDrop = 265;

// A name shown on the leaderboards: "----" until one is set, empty before the player has an id.
bool hasBoardName() {
    const std::string name = CGameBaseInfo::GetGameUserName();
    return !name.empty() && name != kNoName;
}

std::string taskName(int tag) { return "task_" + std::to_string(tag); }

// The zero fill and the size - 1 limit together leave a terminator at the end: a field of 64 bytes
// keeps at most 63 of text. size has to be at least 1, as 0 - 1 would wrap to a huge length.
void copyText(char* field, size_t size, const std::string& text) {
    std::memset(field, 0, size);
    std::strncpy(field, text.c_str(), size - 1);
}

}  // namespace

CGainCoinLayer* CGainCoinLayer::create(const char* background) {
    return engine::createInstance<CGainCoinLayer>(background);
}

bool CGainCoinLayer::init(const char* background) {
    if (!engine::Layer::init()) return false;
    m_background = background ? background : "";
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();

    m_layoutBg = engine::ui::Layout::create();
    m_layoutBg->setBackGroundImage(m_background);
    // The layout takes the size of its picture, so this has to follow setBackGroundImage; the
    // column below is measured from that size.
    m_layoutBg->setContentSize(m_layoutBg->getBackGroundImageTextureSize());
    addChild(m_layoutBg);
    const engine::Size bg = m_layoutBg->getContentSize();

    engine::ui::Button* back = engine::ui::Button::create("Back.png");
    back->setPosition(engine::Vec2(80, visible.height - kTopDrop));
    back->addTouchEventListener([](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type == engine::ui::Widget::TouchEventType::ENDED) engine::Director::getInstance()->popScene();
    });
    addChild(back, 1);
    engine::Sprite* title = engine::Sprite::create("GainCoinScene/Title.png");
    title->setPosition(engine::Vec2(visible.width / 2, visible.height - kTopDrop));
    addChild(title, 1);

    // y is the centre of the next button and drops by the height of the one just placed. With a
    // background 1280 high and buttons 120 high, the centres are 1015, 895, 775 and so on.
    float y = bg.height - kFirstTaskDrop;
    for (const IconPathAndTag& task : kTasks) {
        // A skipped task leaves before y moves, so the column has no gap, and taskButton answers
        // null for its tag.
        if (task.tag == TAG_VIDEO) continue;
        if (task.tag == TAG_PRAISE && quenzil::common::isLimitComment()) continue;
        engine::ui::Button* button = engine::ui::Button::create(task.path);
        button->setTag(task.tag);
        // taskButton finds the button by this name, while CtrlBtn and the press handler read the
        // tag, so both have to be set before CtrlBtn runs.
        button->setName(taskName(task.tag));
        button->setPosition(engine::Vec2(bg.width / 2, y));
        y -= button->getContentSize().height;
        m_layoutBg->addChild(button);
        CtrlBtn(button);
    }
    scheduleUpdate();
    return true;
}

void CGainCoinLayer::onExit() {
    // Answers that come after the page has gone still pay (on the main thread), but show nothing.
    m_renameAnswer.reset();
    // Only the page's share of the answer is dropped. The queued task holds its own shared
    // pointer, so the worker can still write to the object.
    m_referrerAnswer.reset();
    engine::Layer::onExit();
}

engine::ui::Button* CGainCoinLayer::taskButton(int tag) const {
    // The cast of a null child is null too, so a task that was not laid out needs no check of its
    // own here.
    return dynamic_cast<engine::ui::Button*>(m_layoutBg->getChildByName(taskName(tag)));
}

bool CGainCoinLayer::isDone(int tag) const {
    engine::ui::Button* button = taskButton(tag);
    // The finish mark on the button is the only record of a done task on this page; no separate
    // flag has to be kept in step with it.
    return button && button->getChildByName(kFinishName);
}

void CGainCoinLayer::CtrlBtn(engine::ui::Button* button) {
    const int tag = button->getTag();
    // Read once, when the button is built; a task finished while the page is open is marked
    // through setDone instead. Tags not named here are never done and get a listener.
    const bool done = (tag == TAG_PRAISE && quenzil::common::isRewardComment()) ||
                      (tag == TAG_NAME && hasBoardName()) ||
                      (tag == TAG_COMMEND && !CGameBaseInfo::GetRefereeName().empty());
    if (done) {
        AddFinishSprite(button);
        return;
    }
    button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        auto* node = dynamic_cast<engine::Node*>(sender);
        if (type == engine::ui::Widget::TouchEventType::ENDED && node) HandleGroupBtn(node->getTag());
    });
}

void CGainCoinLayer::AddFinishSprite(engine::ui::Button* button) {
    for (const IconPathAndTag& dark : kDonePictures)
        if (dark.tag == button->getTag()) button->loadTextureNormal(dark.path);
    // The size is read after the dark picture is loaded, so the mark fits the picture now shown:
    // at a width of 600 it sits at x 480.
    const engine::Size size = button->getContentSize();
    engine::Sprite* finish = engine::Sprite::create(kFinish);
    finish->setName(kFinishName);
    finish->setPosition(engine::Vec2(size.width * 8 / 10, size.height / 2));
    button->addChild(finish);
}

void CGainCoinLayer::setDone(int tag) {
    engine::ui::Button* button = taskButton(tag);
    // A second call for the same task stops here, so a button carries one mark at most.
    if (!button || isDone(tag)) return;
    button->addTouchEventListener(nullptr);
    AddFinishSprite(button);
}

void CGainCoinLayer::HandleGroupBtn(int tag) {
    switch (tag) {
        case TAG_SHARE:
            engine::Director::getInstance()->pushScene(CShareScene::create(m_background.c_str()));
            break;
        case TAG_PRAISE:
            if (!quenzil::common::isRewardComment()) quenzil::common::showComment();
            break;
        case TAG_NAME:
            // The name is checked again because it can be set after the button was built. A
            // non-null answer means a rename is still under way, and no second box opens until
            // update clears it. The referrer case below works the same way.
            if (!hasBoardName() && !m_renameAnswer)
                openInputBox("rename", &CGainCoinLayer::ModifyNameCb);
            break;
        case TAG_COMMEND:
            if (CGameBaseInfo::GetRefereeName().empty() && !m_referrerAnswer)
                openInputBox("referee", &CGainCoinLayer::FixReferrerCb);
            break;
        default:
            break;
    }
}

void CGainCoinLayer::openInputBox(const char* key,
                                  void (CGainCoinLayer::*callback)(const std::string&, const std::string&)) {
    // The box becomes a sibling one z step above this layer, so a layer without a parent has
    // nowhere to put it.
    if (!getParent()) return;
    // The key also picks the title picture: "rename" gives GainCoinScene/rename.png.
    CInputBoxResource res{"GainCoinScene/InputBox.png", std::string("GainCoinScene/") + key + ".png",
                          "GainCoinScene/InputBg.png", "GainCoinScene/InputCancel.png", "GainCoinScene/InputOk.png"};
    CInputBoxLayerColor* box = CInputBoxLayerColor::create(
        res, key, getLocalZOrder() + 1,
        [this, callback](const std::string& text, const std::string& name) { (this->*callback)(text, name); });
    if (box) getParent()->addChild(box, getLocalZOrder() + 1);
}

bool CGainCoinLayer::IsReferrerId(const std::string& id) {
    if (id.empty()) return false;
    // Signs, spaces and letters are refused: "123" passes, while "-5", " 7" and "12a" do not.
    for (char c : id)
        if (c < '0' || c > '9') return false;
    return true;
}

void CGainCoinLayer::ModifyNameCb(const std::string& name, const std::string&) {
    // The box can be confirmed after another rename has started, so the check made before opening
    // it is repeated here.
    if (m_renameAnswer) return;
    SUserInfo info;
    std::memset(&info, 0, sizeof info);
    info.gameId = CGameBaseInfo::GetGameId();
    copyText(info.deviceId, kDeviceIdSize, quenzil::common::getDevId());
    info.userId = CGameBaseInfo::GetGameFlag();
    copyText(info.userName, sizeof info.userName, name);
    auto answer = std::make_shared<PageAnswer<Reply>>();
    // Set before the task is queued, so from here on further renames are refused and update has
    // something to poll.
    m_renameAnswer = answer;
    CNetOper* oper = CNetOper::GetInstance();
    // The task captures copies and the answer but not the layer, so it can run after the page has
    // been destroyed.
    oper->PushTask([oper, info, answer] {
        ICmdManager* client = oper->GetCmdManager();
        Reply reply;
        // Without a client the request counts as a network error and takes the failure path:
        // nothing is stored or paid.
        reply.rc = client ? client->ModifyUserName(info) : eErrCode_Net;
        if (reply.rc != eErrCode_Success) {
            answer->put(reply);
            return;
        }
        // Taken from the filled field, not from the typed text, so a name that was cut to fit is
        // stored exactly as it was sent.
        const std::string name = info.userName;
        // Paid on the main thread whether or not the page is still open.
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([name, reply, answer] {
            // The task's done mark (the name) and its gold in one commit.
            engine::UserDefault::getInstance()->writeTogether([&] {
                CGameBaseInfo::SaveGameUserName(name.c_str());
                MyUserHelper::getInstance()->changeUserGold(kRenameGold);
            });
            // Put after the commit, so when update marks the task the name and the gold are
            // already in the settings.
            answer->put(reply);
        });
    });
}

void CGainCoinLayer::FixReferrerCb(const std::string& id, const std::string&) {
    // A malformed id ends here without a request, and the task stays open for another try.
    if (!IsReferrerId(id) || m_referrerAnswer) return;
    auto answer = std::make_shared<PageAnswer<Reply>>();
    m_referrerAnswer = answer;
    CNetOper* oper = CNetOper::GetInstance();
    oper->PushTask([oper, id, answer] {
        // Starts at -1 so that a call which leaves the value alone is not taken for the 0 that
        // pays.
        SFixRefereeResult result{-1};
        Reply reply;
        // The name is kept with the gold below, not on its own.
        reply.rc = oper->FixReferee(id.c_str(), result, false);
        reply.code = result.value;
        // Both have to agree: a successful call that brings back a code of, say, 2 pays nothing
        // and leaves the task open.
        if (reply.rc != eErrCode_Success || reply.code != 0) {
            answer->put(reply);
            return;
        }
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([id, reply, answer] {
            engine::UserDefault::getInstance()->writeTogether([&] {
                CNetOper::KeepRefereeName(id.c_str());
                MyUserHelper::getInstance()->changeUserGold(kReferrerGold);
            });
            answer->put(reply);
        });
    });
}

void CGainCoinLayer::update(float) {
    Reply reply;
    // An answer is taken once and then dropped, whatever it says. After a failure the button still
    // has its listener, so the player can try again.
    if (m_renameAnswer && m_renameAnswer->take(&reply)) {
        m_renameAnswer.reset();
        if (reply.rc == eErrCode_Success) setDone(TAG_NAME);
    }
    if (m_referrerAnswer && m_referrerAnswer->take(&reply)) {
        m_referrerAnswer.reset();
        if (reply.rc == eErrCode_Success && reply.code == 0) setDone(TAG_COMMEND);
    }
}

}  // namespace ns_common
