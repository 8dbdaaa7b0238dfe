#pragma once
// The input method stand-in: it knows the attached IMEDelegate and whether the system keyboard
// is up, and the host (or a test) feeds typed text and backspaces into it. Main thread only.
#include <cstddef>
#include <string>

namespace engine {

class IMEDelegate;

class IMEDispatcher {
public:
    static IMEDispatcher* getInstance();

    // Typed text goes to the attached delegate; nothing happens when none is attached.
    void dispatchInsertText(const char* text, size_t length);
    void dispatchInsertText(const std::string& text) { dispatchInsertText(text.data(), text.size()); }
    void dispatchDeleteBackward();

    bool isAnyDelegateAttachedWithIME() const { return m_attached != nullptr; }
    IMEDelegate* getAttachedDelegate() const { return m_attached; }
    // The keyboard is shown while a delegate is attached.
    bool isKeyboardShown() const { return m_attached != nullptr; }
    // How many times the keyboard was opened / closed since start or the last reset.
    int getKeyboardOpenCount() const { return m_openCount; }
    int getKeyboardCloseCount() const { return m_closeCount; }
    // Detaches whatever is attached (without asking it) and clears the counts (tests).
    void reset();

private:
    friend class IMEDelegate;
    IMEDispatcher() = default;
    bool attachDelegateWithIME(IMEDelegate* delegate);
    bool detachDelegateWithIME(IMEDelegate* delegate);
    void removeDelegate(IMEDelegate* delegate);

    IMEDelegate* m_attached = nullptr;
    int m_openCount = 0;
    int m_closeCount = 0;
};

}  // namespace engine
