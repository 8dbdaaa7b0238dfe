/*
 * Routes keyboard input to a single attached delegate and counts how often the keyboard opens and
 * closes. IMEDelegate's methods forward to the one dispatcher, whose m_attached pointer decides
 * who gets text and backspaces. The pointer is not owning, so a delegate's destructor clears it.
 */
#include "engine/IMEDispatcher.h"

#include "engine/IMEDelegate.h"

namespace engine {

IMEDispatcher* IMEDispatcher::getInstance() {
    static IMEDispatcher instance;
    return &instance;
}

void IMEDispatcher::dispatchInsertText(const char* text, size_t length) {
    if (!m_attached || !text || length == 0) return;
    m_attached->insertText(text, length);
}

void IMEDispatcher::dispatchDeleteBackward() {
    if (m_attached) m_attached->deleteBackward();
}

// The newcomer is asked first, then the holder; a refusal by either changes nothing. A handover
// leaves both counts alone: after A attaches and B takes over, opens is 1 and closes 0.
bool IMEDispatcher::attachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate) return false;
    if (delegate == m_attached) return true;
    if (!delegate->canAttachWithIME()) return false;
    if (m_attached) {
        // The keyboard moves to the new field: the old one must let go first.
        if (!m_attached->canDetachWithIME()) return false;
        IMEDelegate* old = m_attached;
        m_attached = nullptr;
        old->didDetachWithIME();
    } else {
        ++m_openCount;
    }
    m_attached = delegate;
    delegate->didAttachWithIME();
    return true;
}

bool IMEDispatcher::detachDelegateWithIME(IMEDelegate* delegate) {
    if (!delegate || delegate != m_attached) return false;
    if (!delegate->canDetachWithIME()) return false;
    // Cleared before the hook runs, so the delegate already sees itself detached there.
    m_attached = nullptr;
    ++m_closeCount;
    delegate->didDetachWithIME();
    return true;
}

// Runs from the base destructor, when the derived part is gone, so no hook is called.
void IMEDispatcher::removeDelegate(IMEDelegate* delegate) {
    if (delegate && delegate == m_attached) {
        m_attached = nullptr;
        ++m_closeCount;
    }
}

void IMEDispatcher::reset() {
    m_attached = nullptr;
    m_openCount = 0;
    m_closeCount = 0;
}

// ---------------------------------------------------------------- IMEDelegate

IMEDelegate::~IMEDelegate() { IMEDispatcher::getInstance()->removeDelegate(this); }

bool IMEDelegate::attachWithIME() { return IMEDispatcher::getInstance()->attachDelegateWithIME(this); }

bool IMEDelegate::detachWithIME() { return IMEDispatcher::getInstance()->detachDelegateWithIME(this); }

bool IMEDelegate::isAttachedWithIME() const {
    return IMEDispatcher::getInstance()->getAttachedDelegate() == this;
}

}  // namespace engine
