#pragma once
// What a TextFieldTTF asks before it acts. Each answer true REFUSES: the field then does not
// attach, detach, insert or delete by itself (a delegate that keeps its own copy of the text
// answers true to insertions and shows the text with setString).
#include <cstddef>

namespace engine {

class TextFieldTTF;

class TextFieldDelegate {
public:
    virtual ~TextFieldDelegate() = default;
    virtual bool onTextFieldAttachWithIME(TextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    virtual bool onTextFieldDetachWithIME(TextFieldTTF* sender) {
        (void)sender;
        return false;
    }
    // `text` is what the keyboard typed (`nLen` bytes); a return key arrives alone as "\n".
    virtual bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t nLen) {
        (void)sender, (void)text, (void)nLen;
        return false;
    }
    // `delText` is the last character of the text (`nLen` bytes, a whole UTF-8 character).
    virtual bool onTextFieldDeleteBackward(TextFieldTTF* sender, const char* delText, size_t nLen) {
        (void)sender, (void)delText, (void)nLen;
        return false;
    }
};

}  // namespace engine
