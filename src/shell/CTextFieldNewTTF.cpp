/*
 * Builds a centred text field that is its own delegate, and checks each new text in setString
 * before the base class sees it. A refused text changes neither the content nor the cursor.
 */
#include "shell/CTextFieldNewTTF.h"

#include <new>

#include "common/QuenzilCommon.h"
#include "shell/TextFieldCursor.h"

namespace ns_common {
namespace {

// By the engine's language code.
const char* tooLongText() {
    switch (quenzil::common::getSystemLanguage()) {
        case 1: return "新名字过长，请重新出入";
        case 2: return "新名字過長，請重新出入";
        case 10: return "新しい名前が名が長すぎるので、再入力してください";
        default: return "Username is too long，please re-enter";
    }
}

}  // namespace

CTextFieldNewTTF* CTextFieldNewTTF::textFieldWithPlaceHolder(const std::string& placeholder,
                                                             const std::string& fontName, float fontSize) {
    auto* field = new (std::nothrow) CTextFieldNewTTF();
    if (field && field->initWithField(placeholder, fontName, fontSize)) {
        field->autorelease();
        return field;
    }
    delete field;
    return nullptr;
}

CTextFieldNewTTF::CTextFieldNewTTF() = default;

bool CTextFieldNewTTF::initWithField(const std::string& placeholder, const std::string& fontName, float fontSize) {
    if (!initWithPlaceHolder(placeholder, fontName, fontSize)) return false;
    setHorizontalAlignment(engine::TextHAlignment::CENTER);
    setDelegate(this);
    m_cursor = addTextFieldCursor(this, "NewTTF/cursor.png");
    return true;
}

void CTextFieldNewTTF::setString(const std::string& text) {
    // The size is in bytes, not characters. With the default limit of 30, ten Chinese characters
    // of 3 bytes in UTF-8 still fit, while eleven make 33 and are refused.
    if (static_cast<long long>(text.size()) > m_maxLength) {
        quenzil::common::showToast(tooLongText());
        return;
    }
    engine::TextFieldTTF::setString(text);
    // Placed after the base class has taken the text, so that the cursor follows the new content.
    placeTextFieldCursor(this, m_cursor);
}

}  // namespace ns_common
