#pragma once
// A one-line text field with a blinking cursor of the caller's picture, for the rank and gift
// pages: at most 30 bytes unless set otherwise (1 to 80); a longer text is refused with the
// toast Ln_Rank_MaxNewName and the field keeps what it had.
#include <string>

#include "engine/Sprite.h"
#include "engine/TextFieldDelegate.h"
#include "engine/TextFieldTTF.h"
#include "engine/Types.h"

class TextFieldTTFWithCursor : public engine::TextFieldTTF, public engine::TextFieldDelegate {
public:
    // Makes the field, centred on parent over one line of its width, with the cursor picture
    // tinted by cursorColour, and adds it to parent (when given).
    static TextFieldTTFWithCursor* createTestFieldTTFWithCursor(engine::Node* parent, const std::string& cursorPicture,
                                                                const std::string& placeholder,
                                                                const std::string& fontName, float fontSize,
                                                                const engine::Color3B& cursorColour);

    // Fills the name texts (initAppPubLangDict).
    TextFieldTTFWithCursor();
    bool initWithCursor(const std::string& cursorPicture, const std::string& placeholder, const std::string& fontName,
                        float fontSize, const engine::Color3B& cursorColour);

    // 1 to 80; other values are ignored.
    void setMaxStringLength(int bytes);
    int getMaxStringLength() const { return m_maxLength; }
    // Shows or hides the cursor.
    void setFlipCursor(bool visible);
    bool getFlipCursor() const;
    void setString(const std::string& text) override;

    engine::Sprite* getCursor() const { return m_cursor; }

private:
    engine::Sprite* m_cursor = nullptr;  // a child
    int m_maxLength = 30;
};
