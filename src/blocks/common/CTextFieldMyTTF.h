#pragma once
// The leaderboard's nickname field: a text field on the input method with a blinking cursor that
// stands in the field's parent just right of the text, and a byte limit on the text.
#include <string>

#include "engine/TextFieldTTF.h"
#include "engine/Types.h"

namespace engine {
class Sprite;
}

class CTextFieldMyTTF : public engine::TextFieldTTF {
public:
    // An empty field in the font (the placeholder when not empty); the cursor "rank/ico_cursor.png"
    // in cursorColour is added to parent at z-order 10 at its centre. The caller adds the field.
    static CTextFieldMyTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                     float fontSize, engine::Node* parent,
                                                     const engine::Color3B& cursorColour);

    // 1 to 80 bytes; other values leave the limit as it is.
    void setMaxStringLength(int n);
    int getMaxStringLength() const { return m_maxLength; }
    // A text longer than the limit is refused with the Ln_MaxNewName toast.
    void setString(const std::string& text) override;

    engine::Sprite* getCursor() const { return m_cursor; }

private:
    int m_maxLength = 30;
    engine::Sprite* m_cursor = nullptr;  // a child of m_cursorParent
    engine::Node* m_cursorParent = nullptr;
};
