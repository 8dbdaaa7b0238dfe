#pragma once
// A one-line text field with a blinking cursor ("NewTTF/cursor.png") and a limit in bytes: a
// text longer than the limit, typed or set, is refused with a toast and the field keeps what it
// had.
#include <string>

#include "engine/Sprite.h"
#include "engine/TextFieldDelegate.h"
#include "engine/TextFieldTTF.h"

namespace ns_common {

class CTextFieldNewTTF : public engine::TextFieldTTF, public engine::TextFieldDelegate {
public:
    static CTextFieldNewTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                      float fontSize);

    CTextFieldNewTTF();
    bool initWithField(const std::string& placeholder, const std::string& fontName, float fontSize);

    void setMaxStringLength(int bytes) { m_maxLength = bytes; }
    int getMaxStringLength() const { return m_maxLength; }
    void setString(const std::string& text) override;

    engine::Sprite* getCursor() const { return m_cursor; }

private:
    engine::Sprite* m_cursor = nullptr;  // a child
    int m_maxLength = 30;
};

}  // namespace ns_common
