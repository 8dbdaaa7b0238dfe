/*
 * Keeps the typed text and the placeholder apart from the string the label draws, and copies one
 * of them, with its colour, to the Label base whenever either changes. Typing and deleting both
 * end in setString, which updates the bytes and the character count together and then calls
 * refreshDisplay. The delegate is asked before the keyboard changes the text or the attachment;
 * without a delegate everything is allowed. Text set by the program through setString goes in
 * without asking.
 */
#include "engine/TextFieldTTF.h"

#include <new>

#include "engine/TextFieldDelegate.h"

namespace engine {
namespace {

// Only ASCII capitals are lowered, so "Arial.TTF" matches whatever the locale; "Arial" has the
// tail "rial" and is taken as a system font.
bool isFontFileName(const std::string& name) {
    if (name.size() < 4) return false;
    std::string ext = name.substr(name.size() - 4);
    for (char& c : ext) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    return ext == ".ttf" || ext == ".otf";
}

// Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx): 61 E9 87 91 is four bytes but
// two characters.
int countCharacters(const std::string& text) {
    int n = 0;
    for (unsigned char c : text)
        if ((c & 0xC0) != 0x80) ++n;
    return n;
}

// Bytes of the last UTF-8 character (a broken tail counts byte by byte).
size_t lastCharacterLength(const std::string& text) {
    // On an empty text, size() - 1 below would wrap around.
    if (text.empty()) return 0;
    size_t i = text.size() - 1;
    size_t n = 1;
    // Steps back over at most three continuation bytes to the lead byte. For 61 E9 87 91 it stops
    // at E9 with n = 3, which is the length E9 announces, so 3 is returned. A cut-off E9 87 gives
    // n = 2 against 3, so just one byte goes.
    while (i > 0 && (static_cast<unsigned char>(text[i]) & 0xC0) == 0x80 && n < 4) {
        --i;
        ++n;
    }
    unsigned char lead = static_cast<unsigned char>(text[i]);
    size_t expected = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
    return expected == n ? n : 1;
}

}  // namespace

TextFieldTTF::TextFieldTTF() = default;
TextFieldTTF::~TextFieldTTF() = default;

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                     TextHAlignment alignment, const std::string& fontName,
                                                     float fontSize) {
    auto* field = new (std::nothrow) TextFieldTTF();
    if (field && field->initWithPlaceHolder(placeholder, dimensions, alignment, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    // Reached with null or with a field whose init failed; neither was autoreleased, so deleting
    // here is the only release.
    delete field;
    return nullptr;
}

TextFieldTTF* TextFieldTTF::textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize) {
    auto* field = new (std::nothrow) TextFieldTTF();
    if (field && field->initWithPlaceHolder(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                       TextHAlignment alignment, const std::string& fontName, float fontSize) {
    // The shorter init runs Label::init, so it must succeed before the size and alignment are set.
    if (!initWithPlaceHolder(placeholder, fontName, fontSize)) return false;
    setDimensions(dimensions.width, dimensions.height);
    setHorizontalAlignment(alignment);
    return true;
}

bool TextFieldTTF::initWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                       float fontSize) {
    if (!Label::init()) return false;
    if (isFontFileName(fontName))
        setTTFConfig(TTFConfig(fontName, fontSize));
    else {
        setSystemFontName(fontName);
        setSystemFontSize(fontSize);
    }
    m_placeHolder = placeholder;
    refreshDisplay();
    return true;
}

void TextFieldTTF::refreshDisplay() {
    if (m_inputText.empty()) {
        // The Label:: prefix matters: this class's own setters would overwrite the typed text or
        // colour and call refreshDisplay again without end.
        Label::setTextColor(m_placeHolderColor);
        Label::setString(m_placeHolder);
    } else {
        Label::setTextColor(m_inputColor);
        Label::setString(m_inputText);
    }
}

void TextFieldTTF::setString(const std::string& text) {
    m_inputText = text;
    m_charCount = countCharacters(text);
    refreshDisplay();
}

void TextFieldTTF::setPlaceHolder(const std::string& text) {
    m_placeHolder = text;
    refreshDisplay();
}

void TextFieldTTF::setColorSpaceHolder(const Color3B& color) { setColorSpaceHolder(Color4B(color, 255)); }

void TextFieldTTF::setColorSpaceHolder(const Color4B& color) {
    m_placeHolderColor = color;
    refreshDisplay();
}

void TextFieldTTF::setTextColor(const Color4B& color) {
    m_inputColor = color;
    refreshDisplay();
}

bool TextFieldTTF::attachWithIME() { return IMEDelegate::attachWithIME(); }

bool TextFieldTTF::detachWithIME() { return IMEDelegate::detachWithIME(); }

bool TextFieldTTF::canAttachWithIME() { return !(m_delegate && m_delegate->onTextFieldAttachWithIME(this)); }

bool TextFieldTTF::canDetachWithIME() { return !(m_delegate && m_delegate->onTextFieldDetachWithIME(this)); }

void TextFieldTTF::insertText(const char* text, size_t length) {
    if (!text || length == 0) return;
    RefPtr<TextFieldTTF> keep(this);  // a delegate may remove the field
    std::string insert(text, length);
    // Only the first return counts: "ab\ncd" offers "ab", then "\n", and drops "cd".
    size_t returnAt = insert.find('\n');
    if (returnAt != std::string::npos) insert.erase(returnAt);
    if (!insert.empty()) {
        if (m_delegate && m_delegate->onTextFieldInsertText(this, insert.c_str(), insert.size())) return;
        setString(m_inputText + insert);
    }
    if (returnAt == std::string::npos) return;
    // m_delegate is read again because the first callback may have replaced or cleared it.
    if (m_delegate && m_delegate->onTextFieldInsertText(this, "\n", 1)) return;
    // The return key closes the keyboard unless the delegate took it.
    detachWithIME();
}

void TextFieldTTF::deleteBackward() {
    if (m_inputText.empty()) return;
    RefPtr<TextFieldTTF> keep(this);
    size_t deleteLength = lastCharacterLength(m_inputText);
    const size_t keepLength = m_inputText.size() - deleteLength;
    // The pointer is into m_inputText itself, so it holds only until the text changes. With 61 E9
    // 87 91 the delegate sees the last three bytes, and keepLength is 1.
    if (m_delegate && m_delegate->onTextFieldDeleteBackward(this, m_inputText.c_str() + keepLength, deleteLength))
        return;
    setString(m_inputText.substr(0, keepLength));
}

// Reads the stored texts, not the label's string, so both appear whichever is on show.
std::string TextFieldTTF::describe() const {
    std::string out = "input=\"" + m_inputText + "\" placeholder=\"" + m_placeHolder + "\"";
    if (isAttachedWithIME()) out += " ime";
    return out;
}

}  // namespace engine
