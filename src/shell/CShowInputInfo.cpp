/*
 * Shows a modal notice with one line of text and a button that removes it. init builds the dimmed
 * layer, the background and the button; the text comes afterwards from setInfoType, which takes a
 * ready message from the table, or from setInfoString, which takes any text. Both end in showText,
 * which needs the background and so must not run before init.
 */
#include "shell/CShowInputInfo.h"

#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/ui/Button.h"

namespace ns_common {
namespace {

struct InfoText {
    const char* chinese;
    const char* other;
};

// The text for a type stands at index type - 1, so the rows must keep the order of the enum;
// INPUT_INFO_FAILURE is both the highest type accepted and the size of the table.
const InfoText kInfoTexts[INPUT_INFO_FAILURE] = {
    {"输入不能为空", "Content is null"},
    {"输入内容过长", "Content too long"},
    {"输入内容太短", "Content too short"},
    {"只能输入数字", "Just No."},
    {"只能输入是字母", "Just letters"},
    {"只能输入数字和字母", "Just letters and numbers"},
    {"操作失败", "Operation failure"},
};

const char* const kTextName = "InfoText";

}  // namespace

CShowInputInfo* CShowInputInfo::create(int z, bool flag) { return engine::createInstance<CShowInputInfo>(z, flag); }

CShowInputInfo::CShowInputInfo() = default;

bool CShowInputInfo::init(int z, bool flag) {
    if (!engine::LayerColor::init()) return false;
    m_flag = flag;
    setLocalZOrder(z);
    setColor(engine::Color3B(0, 0, 0));
    setOpacity(192);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    touches->setSwallowTouches(true);
    // Answering true claims each touch that arrives here, and with swallowing on it goes no
    // further down.
    touches->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);

    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_background = engine::Sprite::create("ShowInputInfo/SIIbg.png");
    m_background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(m_background);
    const engine::Size bg = m_background->getContentSize();

    engine::ui::Button* back = engine::ui::Button::create("ShowInputInfo/SIIrt.png");
    back->setName("btn_return");
    back->setPosition(engine::Vec2(bg.width / 2, bg.height / 4));
    back->addTouchEventListener([this](engine::Ref*, engine::ui::Widget::TouchEventType type) {
        if (type != engine::ui::Widget::TouchEventType::ENDED) return;
        // Removal may drop the last reference while the button's listener is still running, so the
        // layer is held until it returns.
        engine::RefPtr<CShowInputInfo> keep(this);
        removeFromParent();
    });
    m_background->addChild(back, 3);
    return true;
}

int CShowInputInfo::setInfoType(INPUT_INFO_TYPE type, const engine::Color3B& colour) {
    if (type < INPUT_INFO_EMPTY || type > INPUT_INFO_FAILURE) return -1;
    // The first type stays: a later call answers 0 but changes neither text nor colour.
    if (m_infoType != 0) return 0;
    m_infoType = type;
    // infoText checks the same range as above, so it cannot give null here, which a std::string
    // must not be made from.
    showText(infoText(type), colour);
    return 0;
}

const char* CShowInputInfo::infoText(INPUT_INFO_TYPE type) {
    if (type < INPUT_INFO_EMPTY || type > INPUT_INFO_FAILURE) return nullptr;
    const InfoText& text = kInfoTexts[type - 1];
    return quenzil::common::getSystemLanguage() == 1 ? text.chinese : text.other;
}

// m_infoType is left alone, so this can replace the text at any time, and a first setInfoType
// after it still takes effect.
void CShowInputInfo::setInfoString(const std::string& text, const engine::Color3B& colour) { showText(text, colour); }

void CShowInputInfo::showText(const std::string& text, const engine::Color3B& colour) {
    // The label is made on the first call and found by its name on later ones, so texts replace
    // each other instead of piling up.
    auto* label = dynamic_cast<engine::Label*>(m_background->getChildByName(kTextName));
    if (!label) {
        label = engine::Label::createWithSystemFont(text, "Arial", 20);
        label->setName(kTextName);
        // Size 20 scaled by 2.5 looks as large as size 50.
        label->setScale(2.5f);
        const engine::Size bg = m_background->getContentSize();
        label->setPosition(engine::Vec2(bg.width / 2, bg.height * 2 / 3));
        m_background->addChild(label, 3);
    } else {
        label->setString(text);
    }
    // Set on both paths, so a reused label takes the new colour too.
    label->setTextColor(engine::Color4B(colour, 255));
}

}  // namespace ns_common
