#pragma once
// A one-line text entry: a label that shows the typed text, or the placeholder in its own
// colour while the text is empty, and that receives the input method's text once attached.
//
// Typing (insertText, from the IMEDispatcher or a test): the text up to a return key ("\n") is
// offered to the delegate and, unless refused, appended; a return key is then offered alone
// and, unless refused, detaches the field. deleteBackward removes the last whole UTF-8
// character unless the delegate refuses. Texts are UTF-8 bytes.
#include <string>

#include "engine/IMEDelegate.h"
#include "engine/Label.h"

namespace engine {

class TextFieldDelegate;

class TextFieldTTF : public Label, public IMEDelegate {
public:
    TextFieldTTF();
    ~TextFieldTTF() override;

    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const Size& dimensions,
                                                  TextHAlignment alignment, const std::string& fontName,
                                                  float fontSize);
    static TextFieldTTF* textFieldWithPlaceHolder(const std::string& placeholder, const std::string& fontName,
                                                  float fontSize);
    // A font name ending in .ttf / .otf is a font file, anything else a system font.
    bool initWithPlaceHolder(const std::string& placeholder, const Size& dimensions, TextHAlignment alignment,
                             const std::string& fontName, float fontSize);
    bool initWithPlaceHolder(const std::string& placeholder, const std::string& fontName, float fontSize);

    // Not owned.
    void setDelegate(TextFieldDelegate* delegate) { m_delegate = delegate; }
    TextFieldDelegate* getDelegate() const { return m_delegate; }

    // The typed text (these hide the label's, which answer for the text on show).
    void setString(const std::string& text) override;
    const std::string& getString() const { return m_inputText; }
    // Characters (UTF-8 code points) typed.
    int getCharCount() const { return m_charCount; }
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeHolder; }
    void setColorSpaceHolder(const Color3B& color);
    void setColorSpaceHolder(const Color4B& color);
    const Color4B& getColorSpaceHolder() const { return m_placeHolderColor; }
    // The colour of the typed text.
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_inputColor; }

    // Open / close the keyboard; false when refused.
    bool attachWithIME() override;
    bool detachWithIME() override;
    void insertText(const char* text, size_t length) override;
    void deleteBackward() override;
    const std::string& getContentText() const override { return m_inputText; }

    // input="..." placeholder="..." [ime]
    std::string describe() const override;

protected:
    bool canAttachWithIME() override;
    bool canDetachWithIME() override;
    void refreshDisplay();

    TextFieldDelegate* m_delegate = nullptr;
    std::string m_inputText;
    std::string m_placeHolder;
    int m_charCount = 0;
    Color4B m_inputColor = Color4B::WHITE;
    Color4B m_placeHolderColor = Color4B::GRAY;
};

}  // namespace engine
