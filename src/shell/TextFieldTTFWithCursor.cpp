/*
 * Builds a centred text field that is its own delegate and owns a cursor picture as a child. The
 * factory initialises the field, then fits it to the parent; after that each accepted setString
 * moves the cursor along with the text.
 */
#include "shell/TextFieldTTFWithCursor.h"

#include <new>

#include "common/QuenzilCommon.h"
#include "shell/AppPubLangDict.h"
#include "shell/TextFieldCursor.h"

namespace {

const int kLongestLimit = 80;

}  // namespace

TextFieldTTFWithCursor* TextFieldTTFWithCursor::createTestFieldTTFWithCursor(
    engine::Node* parent, const std::string& cursorPicture, const std::string& placeholder,
    const std::string& fontName, float fontSize, const engine::Color3B& cursorColour) {
    auto* field = new (std::nothrow) TextFieldTTFWithCursor();
    if (!field || !field->initWithCursor(cursorPicture, placeholder, fontName, fontSize, cursorColour)) {
        delete field;
        return nullptr;
    }
    field->autorelease();
    if (parent) {
        const engine::Size box = parent->getContentSize();
        field->setMaxLineWidth(box.width);
        field->setPosition(engine::Vec2(box.width / 2, box.height / 2));
        parent->addChild(field);
        // The cursor was first placed inside initWithCursor, before the line width was set, so it
        // is placed again here.
        placeTextFieldCursor(field, field->m_cursor);
    }
    return field;
}

TextFieldTTFWithCursor::TextFieldTTFWithCursor() { initAppPubLangDict(); }

bool TextFieldTTFWithCursor::initWithCursor(const std::string& cursorPicture, const std::string& placeholder,
                                            const std::string& fontName, float fontSize,
                                            const engine::Color3B& cursorColour) {
    if (!initWithPlaceHolder(placeholder, fontName, fontSize)) return false;
    setHorizontalAlignment(engine::TextHAlignment::CENTER);
    setDelegate(this);
    // A picture that cannot be loaded does not fail the field: m_cursor stays null, and the
    // methods that use it allow for that.
    m_cursor = addTextFieldCursor(this, cursorPicture);
    if (m_cursor) m_cursor->setColor(cursorColour);
    return true;
}

// Affects later setString calls only; a longer text already in the field stays.
void TextFieldTTFWithCursor::setMaxStringLength(int bytes) {
    if (bytes >= 1 && bytes <= kLongestLimit) m_maxLength = bytes;
}

void TextFieldTTFWithCursor::setFlipCursor(bool visible) {
    if (m_cursor) m_cursor->setVisible(visible);
}

bool TextFieldTTFWithCursor::getFlipCursor() const { return m_cursor && m_cursor->isVisible(); }

void TextFieldTTFWithCursor::setString(const std::string& text) {
    // The limit counts bytes, not characters: at 30, ten Chinese characters of three UTF-8 bytes
    // each just fit and an eleventh is refused.
    if (static_cast<long long>(text.size()) > m_maxLength) {
        quenzil::common::showToast(Ln_Rank_MaxNewName);
        return;
    }
    engine::TextFieldTTF::setString(text);
    placeTextFieldCursor(this, m_cursor);
}
