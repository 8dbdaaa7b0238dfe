/*
 * Gives a layout node a text box whose text lives in m_text, with the engine's text field showing
 * a copy. Typing and deleting come in through the delegate calls, change m_text, and then go
 * through showText() and moveCursor(), in that order because the cursor's place depends on the
 * width of the text shown. createTextField() builds the box and its cursor, and onEnter() hooks up
 * touches and makes the control its own delegate. Limits are counted in bytes throughout.
 */
#include "netfly/MyInputTextControl.h"

#include <cstdlib>
#include <new>

#include "engine/ActionInterval.h"
#include "engine/EventDispatcher.h"
#include "netfly/RealNameRules.h"

namespace {

const int kLongestLimit = 80;

std::string idNumberCharsOf(const std::string& s) {
    std::string kept;
    for (char c : s)
        if (RealNameRules::isIdNumberChar(c)) kept += c;
    return kept;
}

}  // namespace

MyInputTextControl* MyInputTextControl::createTextField(const std::string& placeHolder, const std::string& fontName,
                                                        float fontSize, engine::Node* frame,
                                                        const std::string& cursorImage, int inputType) {
    auto* control = new (std::nothrow) MyInputTextControl();
    if (!control) return nullptr;
    // The field starts with an empty placeholder; the caller's text is set afterwards, and only
    // when there is one.
    if (!control->initWithPlaceHolder("", fontName, fontSize)) {
        delete control;
        return nullptr;
    }
    control->autorelease();
    if (!placeHolder.empty()) control->setPlaceHolder(placeHolder);
    control->setTextInputType(inputType);
    control->initCursorSprite(cursorImage, frame);
    return control;
}

MyInputTextControl::~MyInputTextControl() = default;

void MyInputTextControl::setMaxLength(int n) {
    // A value outside the range is ignored and the earlier limit stays: 0 or 81 changes nothing.
    if (n >= 1 && n <= kLongestLimit) m_maxLength = static_cast<unsigned>(n);
}

void MyInputTextControl::openIME() {
    if (m_cursor) m_cursor->setVisible(true);
    attachWithIME();
}

void MyInputTextControl::closeIME() {
    if (m_cursor) m_cursor->setVisible(false);
    detachWithIME();
}

void MyInputTextControl::setClear() {
    m_text.clear();
    showText();
    if (m_cursor) m_cursor->setPosition(engine::Vec2(m_homeX, m_homeY));
}

void MyInputTextControl::setMyString(std::string s) {
    m_text.clear();
    // Filtering comes before the cut, so characters that are dropped do not use up the limit here.
    if (m_inputType == INPUT_ID_NUMBER) s = idNumberCharsOf(s);
    if (s.size() >= m_maxLength) s.resize(m_maxLength);
    m_text = s;
    showText();
    moveCursor();
}

void MyInputTextControl::initCursorSprite(const std::string& image, engine::Node* frame) {
    setTextColor(engine::Color4B::BLACK);
    m_frame = frame;
    m_cursor = engine::Sprite::create(image);
    if (!m_cursor || !frame) return;
    const engine::Size box = frame->getContentSize();
    // Home is where the cursor stands for an empty text: the middle of the frame, 3 points to the
    // right. moveCursor() measures from it.
    m_homeX = box.width / 2 + 3;
    m_homeY = box.height / 2;
    m_homeCopyX = m_homeX;
    m_homeCopyY = m_homeY;
    m_cursor->setPosition(engine::Vec2(m_homeX, m_homeY));
    frame->addChild(m_cursor, 10);
    m_cursor->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f), nullptr)));
}

engine::Rect MyInputTextControl::getRect() const {
    if (!m_frame) return engine::Rect();
    return engine::Rect(m_frame->convertToWorldSpace(engine::Vec2(0, 0)), m_frame->getContentSize());
}

void MyInputTextControl::updatCursor(float) {
    if (m_cursor) m_cursor->setVisible(!m_cursor->isVisible());
}

void MyInputTextControl::onEnter() {
    engine::TextFieldTTF::onEnter();
    if (!m_listener) {
        m_listener = engine::EventListenerTouchOneByOne::create();
        m_listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
            m_touchStartX = touch->getLocation().x;
            m_touchStartY = touch->getLocation().y;
            // The touch is claimed but swallowing is not switched on here, so other boxes can
            // judge the same tap and close themselves.
            return true;
        };
        m_listener->onTouchEnded = [this](engine::Touch* touch, engine::Event*) {
            const engine::Vec2 end = touch->getLocation();
            const int dx = std::abs(static_cast<int>(end.x - m_touchStartX));
            const int dy = std::abs(static_cast<int>(end.y - m_touchStartY));
            // Distances are cut to whole points first, so a finger that slid 2.9 points still
            // taps, while 3 points is a drag and changes nothing.
            if (dx <= 2 && dy <= 2) {
                if (getRect().containsPoint(end))
                    openIME();
                else
                    closeIME();
            } else {
                m_touchStartX = -1;
                m_touchStartY = -1;
            }
        };
        getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_listener, this);
    }
    setDelegate(this);
}

void MyInputTextControl::onExit() {
    // The input method is closed while the control is still in the scene, before the base class
    // takes it out.
    closeIME();
    engine::TextFieldTTF::onExit();
}

bool MyInputTextControl::onTextFieldAttachWithIME(engine::TextFieldTTF*) {
    if (!m_text.empty()) moveCursor();
    return false;
}

bool MyInputTextControl::onTextFieldDetachWithIME(engine::TextFieldTTF*) { return false; }

bool MyInputTextControl::onTextFieldInsertText(engine::TextFieldTTF*, const char* text, size_t nLen) {
    // The limit counts the insertion as typed, before the filter.
    if (m_text.size() + nLen <= m_maxLength) {
        const std::string typed(text, nLen);
        if (m_inputType == INPUT_ANY)
            m_text += typed;
        else if (m_inputType == INPUT_ID_NUMBER)
            m_text += idNumberCharsOf(typed);
        showText();
        moveCursor();
    }
    if (m_cursor) m_cursor->setVisible(true);
    return true;
}

bool MyInputTextControl::onTextFieldDeleteBackward(engine::TextFieldTTF*, const char*, size_t nLen) {
    // Deleting as many bytes as there are, or more, empties the text; the comparison keeps the
    // unsigned subtraction from wrapping. Five bytes less 3 leaves 2.
    m_text.resize(nLen < m_text.size() ? m_text.size() - nLen : 0);
    showText();
    moveCursor();
    return false;
}

void MyInputTextControl::showText() { engine::TextFieldTTF::setString(m_text); }

void MyInputTextControl::moveCursor() {
    // Half the text's width right of home is the end of a text centred on the frame: for a text
    // 100 wide the cursor stands 50 right of home.
    if (m_cursor) m_cursor->setPosition(engine::Vec2(m_homeX + getContentSize().width / 2, m_homeY));
}
