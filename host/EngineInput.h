#pragma once
// Input handed straight to the engine: touches and keys at design points, and the app's trips to
// the background and back. The headless host's script uses it directly; the window turns mouse
// and keyboard events into these calls.
#include <string>

#include "Script.h"

class EngineInput : public ScriptInput {
public:
    void touchDown(const engine::Vec2& world) override;
    void touchMove(const engine::Vec2& world) override;
    void touchUp(const engine::Vec2& world) override;
    void key(engine::EventKeyboard::KeyCode code) override;
    // While a text field holds the input method, backspace deletes in it instead of being a key.
    void keyDown(engine::EventKeyboard::KeyCode code);
    void keyUp(engine::EventKeyboard::KeyCode code);
    // Typed text, for the text field that holds the input method (dropped when none does).
    void insertText(const std::string& text);
    void text(const std::string& typed) override { insertText(typed); }
    // Each only once in a row: a second focus loss does not stop the app twice.
    void background() override;
    void foreground() override;
    bool inBackground() const { return m_background; }

private:
    bool m_touching = false;
    bool m_backspaceIsKey = false;
    bool m_background = false;
};
