/*
 * Passes touches, keys, text and app switches to the engine's dispatchers, with flags that keep
 * begin and end calls paired. A move or release without a held touch is dropped, as is a repeated
 * switch to the state the app is already in.
 */
#include "EngineInput.h"

#include "engine/Application.h"
#include "engine/Director.h"
#include "engine/IMEDispatcher.h"

namespace {
// The one touch of a mouse.
constexpr int kTouchId = 0;

engine::EventDispatcher* dispatcher() { return engine::Director::getInstance()->getEventDispatcher(); }
}  // namespace

void EngineInput::touchDown(const engine::Vec2& world) {
    // A second press without a release cancels the held touch first, so listeners never get two
    // begins in a row for the same id.
    if (m_touching) dispatcher()->dispatchTouchCancelled(kTouchId, world);
    m_touching = true;
    dispatcher()->dispatchTouchBegan(kTouchId, world);
}

void EngineInput::touchMove(const engine::Vec2& world) {
    if (m_touching) dispatcher()->dispatchTouchMoved(kTouchId, world);
}

void EngineInput::touchUp(const engine::Vec2& world) {
    if (!m_touching) return;
    m_touching = false;
    dispatcher()->dispatchTouchEnded(kTouchId, world);
}

void EngineInput::key(engine::EventKeyboard::KeyCode code) {
    keyDown(code);
    keyUp(code);
}

void EngineInput::keyDown(engine::EventKeyboard::KeyCode code) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE) {
        engine::IMEDispatcher* ime = engine::IMEDispatcher::getInstance();
        // Decided at the press and remembered for the release, because the text field may attach
        // or detach in between.
        m_backspaceIsKey = !ime->isAnyDelegateAttachedWithIME();
        if (!m_backspaceIsKey) {
            ime->dispatchDeleteBackward();
            return;
        }
    }
    dispatcher()->dispatchKey(code, true);
}

void EngineInput::keyUp(engine::EventKeyboard::KeyCode code) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE) {
        // The press went to the text field, so a release here would have no matching key press.
        if (!m_backspaceIsKey) return;
        m_backspaceIsKey = false;
    }
    dispatcher()->dispatchKey(code, false);
}

void EngineInput::insertText(const std::string& text) {
    if (!text.empty()) engine::IMEDispatcher::getInstance()->dispatchInsertText(text);
}

void EngineInput::background() {
    if (m_background) return;
    // Set before the call, and even when there is no application yet.
    m_background = true;
    if (engine::Application* app = engine::Application::getInstance()) app->applicationDidEnterBackground();
}

void EngineInput::foreground() {
    if (!m_background) return;
    m_background = false;
    if (engine::Application* app = engine::Application::getInstance()) app->applicationWillEnterForeground();
}
