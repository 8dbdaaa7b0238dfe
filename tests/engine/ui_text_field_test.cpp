// The TTF text field and the input method: what the delegate may refuse, UTF-8 deletion, the
// return key, and which field the keyboard types into.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/IMEDispatcher.h"
#include "engine/TextFieldDelegate.h"
#include "engine/TextFieldTTF.h"
#include "ui_support.h"

namespace {

using namespace engine;

// Answers each question as set, and remembers what it was asked.
struct ScriptedDelegate : TextFieldDelegate {
    // The flags are handed straight back as answers, so true means "refuse". With all four left
    // false the delegate lets the field do what it was about to do.
    bool refuseAttach = false, refuseDetach = false, refuseInsert = false, refuseDelete = false;
    std::vector<std::string> inserted, deleted;
    int attaches = 0, detaches = 0;

    bool onTextFieldAttachWithIME(TextFieldTTF*) override {
        ++attaches;
        return refuseAttach;
    }
    bool onTextFieldDetachWithIME(TextFieldTTF*) override {
        ++detaches;
        return refuseDetach;
    }
    // The text comes with a length, so the copy is made from both. It is stored before the answer
    // is given, so a refused insertion is in the list too.
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, size_t len) override {
        inserted.emplace_back(text, len);
        return refuseInsert;
    }
    bool onTextFieldDeleteBackward(TextFieldTTF*, const char* text, size_t len) override {
        deleted.emplace_back(text, len);
        return refuseDelete;
    }
};

class TextFieldTest : public uitest::UiTest {
protected:
    // The scene keeps the field alive, and the pointer here holds no reference of its own. Once
    // the field is removed from the scene and a step has run, the pointer must not be used.
    TextFieldTest() {
        field = TextFieldTTF::textFieldWithPlaceHolder("name", "", 30);
        scene()->addChild(field);
        field->setDelegate(&delegate);
    }
    IMEDispatcher* ime() const { return IMEDispatcher::getInstance(); }
    TextFieldTTF* field = nullptr;
    ScriptedDelegate delegate;
};

TEST_F(TextFieldTest, InsertionTheDelegateRefusedIsNotMade) {
    delegate.refuseInsert = true;
    field->insertText("abc", 3);
    EXPECT_EQ(field->getString(), "");
    // One entry shows that the delegate was asked, so the empty string above comes from its
    // refusal and not from a lost call.
    EXPECT_EQ(delegate.inserted, (std::vector<std::string>{"abc"}));
    delegate.refuseInsert = false;
    field->insertText("abc", 3);
    EXPECT_EQ(field->getString(), "abc");
}

TEST_F(TextFieldTest, DelegateThatRefusesAndSetsItsOwnTextIsWhatShows) {
    // A delegate that filters the typed text and shows its own copy, refusing the field's insertion.
    struct Filtering : TextFieldDelegate {
        std::string own;
        // From "12a3" the loop keeps 1, 2 and 3, and setString shows "123" from inside the
        // callback. Returning true then stops the field from adding the raw "12a3" as well.
        bool onTextFieldInsertText(TextFieldTTF* sender, const char* text, size_t len) override {
            for (size_t i = 0; i < len; ++i)
                if (text[i] >= '0' && text[i] <= '9') own += text[i];
            sender->setString(own);
            return true;
        }
    } filtering;
    field->setDelegate(&filtering);
    field->insertText("12a3", 4);
    EXPECT_EQ(field->getString(), "123");
}

TEST_F(TextFieldTest, DeleteBackwardTakesOneWholeCharacterUnlessRefused) {
    // In UTF-8 this is five bytes, two for "ab" and three for the last character. Taking off a
    // single byte would leave a broken sequence behind.
    field->setString("ab中");
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    ASSERT_EQ(delegate.deleted.size(), 1u);
    EXPECT_EQ(delegate.deleted[0], "中") << "the delegate is told the whole three-byte character";
    delegate.refuseDelete = true;
    field->deleteBackward();
    EXPECT_EQ(field->getString(), "ab");
    delegate.refuseDelete = false;
    field->deleteBackward();
    field->deleteBackward();
    field->deleteBackward();  // nothing left: the delegate is not asked
    EXPECT_EQ(field->getString(), "");
    // The four questions are the three-byte character, the refused "b", the accepted "b" and "a".
    // The fifth call finds an empty field and adds none.
    EXPECT_EQ(delegate.deleted.size(), 4u);
}

TEST_F(TextFieldTest, PlaceholderShowsOnlyWhileEmptyAndIsNeverTheText) {
    EXPECT_EQ(field->getString(), "");
    // The qualified call reads what the label draws, while the field's own getString gives the
    // typed text. The two differ just while the placeholder is up.
    EXPECT_EQ(field->Label::getString(), "name");
    EXPECT_EQ(field->Label::getTextColor(), field->getColorSpaceHolder());
    field->insertText("x", 1);
    EXPECT_EQ(field->Label::getString(), "x");
    EXPECT_EQ(field->Label::getTextColor(), field->getTextColor());
    field->deleteBackward();
    EXPECT_EQ(field->Label::getString(), "name");
    EXPECT_EQ(field->getCharCount(), 0);
    field->setString("中文");
    // Two characters, though they take six bytes in UTF-8.
    EXPECT_EQ(field->getCharCount(), 2);
}

TEST_F(TextFieldTest, ReturnKeyEndsTheTextAndClosesTheKeyboardUnlessTheDelegateTakesIt) {
    ASSERT_TRUE(field->attachWithIME());
    // The text is cut at the line break. The delegate hears "ok" and then "\n", the field lets go
    // of the keyboard, and "more" is dropped.
    ime()->dispatchInsertText(std::string("ok\nmore"));
    EXPECT_EQ(field->getString(), "ok");
    EXPECT_EQ(delegate.inserted, (std::vector<std::string>{"ok", "\n"}));
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_FALSE(ime()->isKeyboardShown());

    delegate.refuseInsert = true;  // now the delegate takes the return key itself
    ASSERT_TRUE(field->attachWithIME());
    // The same refusal flag covers the return key: answered with true, the key no longer detaches
    // the field.
    ime()->dispatchInsertText(std::string("\n"));
    EXPECT_TRUE(field->isAttachedWithIME());
}

TEST_F(TextFieldTest, KeyboardTypesIntoTheAttachedFieldOnly) {
    TextFieldTTF* other = TextFieldTTF::textFieldWithPlaceHolder("", "", 24);
    scene()->addChild(other);
    ime()->dispatchInsertText(std::string("lost"));  // no field attached
    EXPECT_EQ(field->getString(), "");
    ASSERT_TRUE(field->attachWithIME());
    EXPECT_EQ(ime()->getKeyboardOpenCount(), 1);
    ime()->dispatchInsertText(std::string("a"));
    ASSERT_TRUE(other->attachWithIME());  // the keyboard moves; it stays open
    EXPECT_FALSE(field->isAttachedWithIME());
    EXPECT_EQ(ime()->getKeyboardOpenCount(), 1);
    // "b" is typed and deleted again before "c", so the deletion is also shown to go to the
    // attached field. Had it gone to the first one, its "a" would be missing.
    ime()->dispatchInsertText(std::string("b"));
    ime()->dispatchDeleteBackward();
    ime()->dispatchInsertText(std::string("c"));
    EXPECT_EQ(field->getString(), "a");
    EXPECT_EQ(other->getString(), "c");
    EXPECT_TRUE(other->detachWithIME());
    EXPECT_FALSE(ime()->isKeyboardShown());
    EXPECT_EQ(ime()->getKeyboardCloseCount(), 1);
    EXPECT_FALSE(other->detachWithIME()) << "not attached";
}

TEST_F(TextFieldTest, DelegateMayRefuseToAttachOrDetach) {
    delegate.refuseAttach = true;
    EXPECT_FALSE(field->attachWithIME());
    // A refused attach must leave the dispatcher with no delegate at all, not with a half-attached
    // field.
    EXPECT_FALSE(ime()->isAnyDelegateAttachedWithIME());
    delegate.refuseAttach = false;
    ASSERT_TRUE(field->attachWithIME());
    delegate.refuseDetach = true;
    EXPECT_FALSE(field->detachWithIME());
    EXPECT_TRUE(field->isAttachedWithIME());
}

TEST_F(TextFieldTest, FieldThatGoesAwayWhileAttachedFreesTheKeyboard) {
    ASSERT_TRUE(field->attachWithIME());
    field->removeFromParent();
    driver.step(1);  // the pool lets go of the field
    // From here on the test asks the dispatcher and not the field, whose pointer is no longer
    // valid.
    EXPECT_FALSE(ime()->isAnyDelegateAttachedWithIME());
    ime()->dispatchInsertText(std::string("x"));  // must not reach the dead field
}

}  // namespace
