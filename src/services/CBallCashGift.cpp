/*
 * Lets the player type a gift code, sends it from a worker task and shows the outcome. HandleItem
 * checks the input and calls SpendGift, which queues the network call and shares a PageAnswer with
 * it; update takes the reply from there on a later frame and opens the message box. m_answer
 * doubles as the busy mark: while it is set, no second code is sent. The task holds the answer
 * object and not the page, so leaving the page drops the page's share without disturbing a
 * redemption under way.
 */
#include "services/CBallCashGift.h"

#include <cstring>

#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "services/CGameBaseInfo.h"
#include "services/CNetOper.h"
#include "services/OwedRewards.h"
#include "shell/CShowInputInfo.h"
#include "shell/TextFieldTTFWithCursor.h"

namespace ns_common {

namespace {
const uint8_t kDimOpacity = 192;
const engine::Color3B kWhite(255, 255, 255);
}  // namespace

CBallCashGift* CBallCashGift::create(int z) { return engine::createInstance<CBallCashGift>(z); }

bool CBallCashGift::init(int z) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(255, 255, 255, kDimOpacity))) return false;
    setName("CBallCashGift");
    setLocalZOrder(z);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_bg = engine::Sprite::create("CashGift/gift_bg.png");
    m_bg->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 + 300));
    addChild(m_bg);
    const engine::Size bg = m_bg->getContentSize();
    const engine::Vec2 centre(bg.width / 2, bg.height / 2);
    const struct {
        const char* picture;
        float dy;
    } pieces[] = {{"CashGift/gift_bg1.png", 90}, {"CashGift/gift_bg3.png", -130}};
    for (const auto& p : pieces) {
        engine::Sprite* s = engine::Sprite::create(p.picture);
        s->setPosition(engine::Vec2(centre.x, centre.y + p.dy));
        m_bg->addChild(s, 1);
    }
    engine::Sprite* title = engine::Sprite::create("CashGift/gift_title.png");
    title->setPosition(engine::Vec2(centre.x, bg.height - title->getContentSize().height / 2 - 25));
    m_bg->addChild(title, 1);

    m_inputLayout = engine::ui::Layout::create();
    m_inputLayout->setBackGroundImage("CashGift/gift_bg2.png");
    m_inputLayout->setContentSize(m_inputLayout->getBackGroundImageTextureSize());
    m_inputLayout->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_inputLayout->setPosition(engine::Vec2(centre.x, centre.y - 60));
    m_bg->addChild(m_inputLayout, 3);
    m_textField = TextFieldTTFWithCursor::createTestFieldTTFWithCursor(m_inputLayout, "CashGift/cursor.png", "", "",
                                                                      40, engine::Color3B(0, 0, 0));
    if (m_textField) m_textField->setMaxStringLength(kMaxTyped);

    const struct {
        const char* picture;
        int tag;
        float x;
    } buttons[] = {{"CashGift/CGLbtok.png", TAG_OK, bg.width / 4}, {"CashGift/CGLbtno.png", TAG_CANCEL, bg.width * 3 / 4}};
    for (const auto& b : buttons) {
        engine::ui::Button* button = engine::ui::Button::create(b.picture);
        button->setTag(b.tag);
        button->setPosition(engine::Vec2(b.x, button->getContentSize().height / 2 + 30));
        button->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            auto* node = dynamic_cast<engine::Node*>(sender);
            if (type == engine::ui::Widget::TouchEventType::ENDED && node) HandleItem(node->getTag());
        });
        m_bg->addChild(button, 1);
    }
    // The answer is polled in update, which runs only once it is scheduled. Without this a reply
    // would never be taken and isRedeeming would stay true until the page is left.
    scheduleUpdate();
    return true;
}

void CBallCashGift::onExit() {
    // A redemption answered after the page has gone is still given (see SpendGift); only its
    // message is not shown.
    m_answer.reset();
    engine::LayerColor::onExit();
}

bool CBallCashGift::onTouchBegan(engine::Touch* touch, engine::Event*) {
    // A touch inside the input box opens the keyboard and one anywhere else closes it. The touch
    // is claimed either way, which keeps it from what lies under the page.
    if (m_textField) {
        if (m_inputLayout->hitTest(touch->getLocation()))
            m_textField->attachWithIME();
        else
            m_textField->detachWithIME();
    }
    return true;
}

void CBallCashGift::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code != engine::EventKeyboard::KeyCode::KEY_BACK && code != engine::EventKeyboard::KeyCode::KEY_BACKSPACE) return;
    // Back and backspace share one rule: while there is text they shorten it by one, and only an
    // empty field leaves the page. With "AB" typed, two presses empty the field and the third pops
    // the scene. Without a text field the text counts as empty, so the null pointer is not used
    // below.
    const std::string text = m_textField ? m_textField->getString() : "";
    if (!text.empty()) {
        m_textField->setString(text.substr(0, text.size() - 1));
        return;
    }
    engine::Director::getInstance()->popScene();
}

void CBallCashGift::showInfo(int type, const std::string& message) {
    CShowInputInfo* info = CShowInputInfo::create(getLocalZOrder() + 1, false);
    if (!info) return;
    // A type other than 0 selects one of the box's own messages and the message argument is
    // ignored; 0 shows the given text. Callers therefore pass either a type or a text, not both.
    if (type)
        info->setInfoType(static_cast<INPUT_INFO_TYPE>(type), kWhite);
    else
        info->setInfoString(message, kWhite);
    // The box goes beside this layer, one step higher in z order, so that it is drawn over the
    // page. With no parent it becomes a child of the page instead.
    if (getParent())
        getParent()->addChild(info, getLocalZOrder() + 1);
    else
        addChild(info, 10);
}

void CBallCashGift::HandleItem(int tag) {
    if (m_textField) m_textField->detachWithIME();
    if (tag == TAG_CANCEL) {
        engine::Director::getInstance()->popScene();
        return;
    }
    // A second tap on OK while a code is under way is dropped here without a message; the check in
    // SpendGift covers callers that do not come through the button.
    if (tag != TAG_OK || isRedeeming()) return;
    const std::string code = m_textField ? m_textField->getString() : "";
    if (code.empty()) {
        showInfo(INPUT_INFO_EMPTY, "");
        return;
    }
    SpendGift(code);
}

int CBallCashGift::SpendGift(const std::string& code) {
    if (isRedeeming()) return -1;
    _spend_gift gift;
    std::memset(&gift, 0, sizeof gift);
    gift.gameId = CGameBaseInfo::GetGameId();
    gift.userId = CGameBaseInfo::GetGameFlag();
    // At most 15 characters are copied into the zeroed struct: of a code typed with 20, the last 5
    // are not sent.
    std::strncpy(gift.code, code.c_str(), kMaxSent);
    auto answer = std::make_shared<PageAnswer<Reply>>();
    m_answer = answer;
    CNetOper* oper = CNetOper::GetInstance();
    // The task captures the struct and the shared answer by value and does not capture this. It
    // may therefore run, and finish, after the page has been destroyed.
    oper->PushTask([oper, gift, answer] {
        char text[256];
        std::memset(text, 0, sizeof text);
        int length = 0;
        Reply reply;
        reply.rc = oper->SpendGift(gift, text, &length);
        // A refused or failed call is answered straight from the worker, since nothing has to be
        // paid. The successful path goes on to the main thread and answers there.
        if (reply.rc != 0) {
            answer->put(reply);
            return;
        }
        // The server has taken the code and the gift is owed in the settings store: it is given
        // from there on the main thread whether or not the page is still open (or at the next
        // start after a kill), and the page shows its message when it is.
        const std::string code(gift.code, strnlen(gift.code, sizeof gift.code));
        engine::Director::getInstance()->getScheduler()->performFunctionInMainThread([code, answer] {
            Reply done;
            // The page is told of success only if PayGift also succeeds; a code the server took
            // but whose payment returns false reaches update as -1 and shows the failure message.
            done.rc = OwedRewards::PayGift(code, done.text) ? 0 : -1;
            answer->put(done);
        });
    });
    return 0;
}

void CBallCashGift::update(float) {
    Reply reply;
    if (!m_answer || !m_answer->take(&reply)) return;
    // The answer is released before any message is shown, so isRedeeming is false again and
    // another code can be entered, whether this one was taken or refused.
    m_answer.reset();
    if (reply.rc != 0) {
        engine::log("CBallCashGift: the code was refused (%d)", reply.rc);
        showInfo(INPUT_INFO_FAILURE, "");
        return;
    }
    engine::log("CBallCashGift: the code was taken");
    showInfo(0, reply.text);
}

}  // namespace ns_common
