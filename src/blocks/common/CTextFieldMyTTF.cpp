/*
 * Makes a text field with a blinking cursor and keeps the cursor at the end of the text. The
 * factory hangs the cursor on the given parent, and setString() moves it after each accepted text;
 * without a parent there is no cursor and only the length limit applies.
 */
#include "blocks/common/CTextFieldMyTTF.h"

#include <new>

#include "blocks/common/TetrisTexts.h"
#include "common/QuenzilCommon.h"
#include "engine/ActionInterval.h"
#include "engine/Sprite.h"
#include "engine/TextLayout.h"

namespace {
constexpr int kLongestLimit = 80;
}

CTextFieldMyTTF* CTextFieldMyTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                           const std::string& fontName, float fontSize,
                                                           engine::Node* parent,
                                                           const engine::Color3B& cursorColour) {
    auto* field = new (std::nothrow) CTextFieldMyTTF();
    if (!field || !field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    field->m_cursorParent = parent;
    if (parent) {
        engine::Sprite* cursor = engine::Sprite::create("rank/ico_cursor.png");
        cursor->setColor(cursorColour);
        const engine::Size box = parent->getContentSize();
        cursor->setPosition(engine::Vec2(box.width / 2, box.height / 2));
        cursor->runAction(engine::RepeatForever::create(
            engine::Sequence::create(engine::FadeOut::create(0.5f), engine::FadeIn::create(0.5f), nullptr)));
        parent->addChild(cursor, 10);
        // A plain pointer: the parent owns the cursor and must keep it for as long as setString()
        // may be called.
        field->m_cursor = cursor;
    }
    return field;
}

void CTextFieldMyTTF::setMaxStringLength(int n) {
    // A lower limit does not shorten a text already in the field.
    if (n >= 1 && n <= kLongestLimit) m_maxLength = n;
}

void CTextFieldMyTTF::setString(const std::string& text) {
    // Counts bytes, not characters. At the default limit of 30, a text of 31 bytes is refused and
    // the old text stays.
    if (static_cast<long long>(text.size()) > m_maxLength) {
        quenzil::common::showToast(Ln_MaxNewName);
        return;
    }
    engine::TextFieldTTF::setString(text);
    if (!m_cursor) return;
    const float width = engine::TextLayout::measureText(getString(), getTextStyle()).width;
    // Half the width from the field's position, plus a gap of 2: a text 100 wide at x 300 puts the
    // cursor at 352.
    m_cursor->setPosition(getPosition() + engine::Vec2(width / 2 + 2, 0));
}
