#pragma once
// A receiver of the input method (the system keyboard). At most one delegate is attached at a
// time; what the player types goes to it through the IMEDispatcher. A delegate detaches itself
// when it goes away.
#include <cstddef>
#include <string>

namespace engine {

class IMEDispatcher;

class IMEDelegate {
public:
    virtual ~IMEDelegate();
    IMEDelegate(const IMEDelegate&) = delete;
    IMEDelegate& operator=(const IMEDelegate&) = delete;

    // Takes the keyboard (detaching the delegate that had it); false when refused.
    virtual bool attachWithIME();
    // Gives the keyboard back; false when refused or not attached.
    virtual bool detachWithIME();
    bool isAttachedWithIME() const;

    // What the keyboard delivers (the dispatcher calls these for the attached delegate).
    virtual void insertText(const char* text, size_t length) = 0;
    virtual void deleteBackward() = 0;
    virtual const std::string& getContentText() const = 0;

protected:
    IMEDelegate() = default;
    friend class IMEDispatcher;
    virtual bool canAttachWithIME() { return true; }
    virtual void didAttachWithIME() {}
    virtual bool canDetachWithIME() { return true; }
    virtual void didDetachWithIME() {}
};

}  // namespace engine
