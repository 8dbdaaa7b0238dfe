#pragma once
// A one-line input box on a layout node (its frame): keeps its own copy of the text, limits it
// in bytes (a Chinese character of UTF-8 counts 3) and, for identity numbers, lets only the ten
// digits and the capital X through. A tap on the frame opens the input method, a tap elsewhere
// closes it, so tapping one box closes the others'.
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/TextFieldDelegate.h"
#include "engine/TextFieldTTF.h"

class MyInputTextControl : public engine::TextFieldTTF, public engine::TextFieldDelegate {
public:
    enum { INPUT_ANY = 0, INPUT_ID_NUMBER = 1 };

    // The caller positions the control and adds it to frame.
    static MyInputTextControl* createTextField(const std::string& placeHolder, const std::string& fontName,
                                               float fontSize, engine::Node* frame, const std::string& cursorImage,
                                               int inputType);
    ~MyInputTextControl() override;

    // Taken only within 1 to 80.
    void setMaxLength(int n);
    unsigned getMaxLength() const { return m_maxLength; }
    void setTextInputType(int type) { m_inputType = type; }
    void openIME();
    void closeIME();
    void setClear();
    void setMyString(std::string s);
    const std::string& getMyString() const { return m_text; }
    void initCursorSprite(const std::string& image, engine::Node* frame);
    engine::Rect getRect() const;
    void updatCursor(float dt);
    engine::Sprite* getCursorSprite() const { return m_cursor; }

    void onEnter() override;
    void onExit() override;

    bool onTextFieldAttachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldDetachWithIME(engine::TextFieldTTF* sender) override;
    bool onTextFieldInsertText(engine::TextFieldTTF* sender, const char* text, size_t nLen) override;
    bool onTextFieldDeleteBackward(engine::TextFieldTTF* sender, const char* delText, size_t nLen) override;

private:
    void showText();
    void moveCursor();

    engine::Node* m_frame = nullptr;
    engine::Sprite* m_cursor = nullptr;
    std::string m_text;
    float m_homeX = 0, m_homeY = 0;
    float m_homeCopyX = 0, m_homeCopyY = 0;
    float m_touchStartX = -1, m_touchStartY = -1;
    // Never set: room for a long line.
    unsigned m_maxLength = 80;
    int m_inputType = INPUT_ANY;
    engine::EventListenerTouchOneByOne* m_listener = nullptr;
};
