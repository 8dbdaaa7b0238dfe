// The input box, the input-error pop-up and the two text fields with their byte limits, driven
// by touches and by the input method as the player types.
#include <gtest/gtest.h>

#include <ostream>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/IMEDispatcher.h"
#include "engine/Label.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/TextLayout.h"
#include "engine/TextureCache.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "shell/AppPubLangDict.h"
#include "shell/CInputBoxLayerColor.h"
#include "shell/CShowInputInfo.h"
#include "shell/CTextFieldNewTTF.h"
#include "shell/TextFieldTTFWithCursor.h"

namespace {

using ns_common::CInputBoxLayerColor;
using ns_common::CInputBoxResource;
using ns_common::CShowInputInfo;
using ns_common::CTextFieldNewTTF;

// Drives the dialogs and text fields in a running scene and reads the outcome from node state, the
// callback's answers and the engine log. InputBoxTest and InfoPopup build their node in the
// constructor; the field tests build their own. Taps go through the test driver and typed text
// goes through the IME dispatcher to the attached field, so a test taps the field before it types.
// The dispatcher and the log are shared between tests, so the input box fixture resets the first,
// and the log is cleared right before toasts are counted. Constructing a LanguageApp is how a test
// chooses the system language.
class LanguageApp : public engine::Application {
public:
    explicit LanguageApp(engine::LanguageType language) : m_language(language) {}
    bool applicationDidFinishLaunching() override { return true; }
    void applicationDidEnterBackground() override {}
    void applicationWillEnterForeground() override {}
    engine::LanguageType getCurrentLanguage() override { return m_language; }

private:
    engine::LanguageType m_language;
};

// Searching backwards from position 0 can only match at the start, so a line with "showHint="
// further in is not counted. The count covers the log since its last clear.
int toastCount() {
    int n = 0;
    for (const std::string& line : engine::Log::lines())
        if (line.rfind("showHint=", 0) == 0) ++n;
    return n;
}

class InputBoxTest : public ::testing::Test {
protected:
    InputBoxTest() {
        // A field left attached by an earlier test would otherwise still be the target of typed
        // text.
        engine::IMEDispatcher::getInstance()->reset();
        engine::TextureCache* textures = engine::TextureCache::getInstance();
        // The sizes fix the expected layout: the box is 600 by 500, and the position test
        // calculates from those two numbers.
        textures->setPlaceholderSize("box.png", engine::Size(600, 500));
        textures->setPlaceholderSize("title.png", engine::Size(300, 60));
        textures->setPlaceholderSize("input.png", engine::Size(500, 80));
        textures->setPlaceholderSize("cancel.png", engine::Size(160, 80));
        textures->setPlaceholderSize("ok.png", engine::Size(160, 80));
        m_scene = engine::Scene::create();
        m_box = CInputBoxLayerColor::create(CInputBoxResource{"box.png", "title.png", "input.png", "cancel.png", "ok.png"},
                                            "rename", 7, [this](const std::string& text, const std::string& name) {
                                                // Text and box name are joined with a bar, so one
                                                // comparison checks both, and the length of the
                                                // vector tells how often the box answered.
                                                m_results.push_back(text + "|" + name);
                                            });
        // This second reference keeps the box alive when the scene drops it, which boxOpen() needs
        // for its getParent() call.
        m_keepBox = m_box;
        m_scene->addChild(m_box);
        m_driver.runScene(m_scene);
        // Cleared last, so that lines logged while the scene was set up do not count as toasts.
        engine::Log::clear();
    }
    ~InputBoxTest() override { engine::IMEDispatcher::getInstance()->reset(); }

    // Half the content size is the middle in the node's own space; converting it to world space
    // gives the point a tap needs, wherever the parents stand.
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }
    void tapField() { m_driver.tap(centreOf(m_box->getLayoutInput())); }
    // The tag must belong to a child of the box layout, since centreOf() uses the node it gets
    // without checking it.
    void tapButton(int tag) { m_driver.tap(centreOf(m_box->getLayoutBox()->getChildByTag(tag))); }
    static void type(const std::string& text) { engine::IMEDispatcher::getInstance()->dispatchInsertText(text); }
    bool boxOpen() const { return m_box->getParent() != nullptr; }

    engine::testing::TestDriver m_driver;
    engine::Scene* m_scene = nullptr;
    CInputBoxLayerColor* m_box = nullptr;
    engine::RefPtr<CInputBoxLayerColor> m_keepBox;  // to look at it after it closed
    std::vector<std::string> m_results;
};

TEST_F(InputBoxTest, TheBoxStandsAtTwoThirdsWithItsFieldAndButtonsInPlace) {
    EXPECT_EQ(m_box->getName(), "rename");
    EXPECT_EQ(m_box->getLocalZOrder(), 7);
    EXPECT_EQ(m_box->getOpacity(), 192);
    // 1280 * 2 / 3 is about 853.33; the float literal keeps the fraction that integer division
    // would drop.
    EXPECT_EQ(m_box->getLayoutBox()->getPosition(), engine::Vec2(360, 1280.f * 2 / 3));
    // Heights are given downwards from the top edge of the box, so 86 below 500 is y = 414 and 260
    // below is y = 240. The x of 300 is half the box width.
    EXPECT_EQ(m_box->getSpriteTitle()->getPosition(), engine::Vec2(300, 500 - 86));
    EXPECT_EQ(m_box->getLayoutInput()->getPosition(), engine::Vec2(300, 500 - 260));
    // The two buttons stand at one third and two thirds of the box width, 200 and 400 of 600.
    EXPECT_EQ(m_box->getLayoutBox()->getChildByTag(0)->getPosition(), engine::Vec2(200, 100));
    EXPECT_EQ(m_box->getLayoutBox()->getChildByTag(1)->getPosition(), engine::Vec2(400, 100));
    EXPECT_EQ(m_box->getTextFieldTTF()->getMaxStringLength(), 20);
}

TEST_F(InputBoxTest, ATouchOnTheFieldOpensTheKeyboardAndOneElsewhereClosesIt) {
    tapField();
    EXPECT_TRUE(m_box->getTextFieldTTF()->isAttachedWithIME());
    // A point near the corner of the screen, away from the field. Only the keyboard may close; the
    // box has to stay.
    m_driver.tap(engine::Vec2(30, 30));
    EXPECT_FALSE(engine::IMEDispatcher::getInstance()->isKeyboardShown());
    EXPECT_TRUE(boxOpen());
}

TEST_F(InputBoxTest, TwentyOneBytesAreRefusedWithOneToastAndTheFieldKeepsItsText) {
    tapField();
    type("abc");
    type(std::string(18, 'x'));  // 21 bytes in all
    // The insert is refused as a whole. Cutting it to fit would have left "abc" and 17 of the x's.
    EXPECT_EQ(m_box->getTextFieldTTF()->getString(), "abc");
    EXPECT_EQ(toastCount(), 1);
    EXPECT_TRUE(engine::Log::contains("showHint=Username is too long，please re-enter"));
    // 3 + 17 = 20, so the limit itself is still allowed, and the toast count stays at 1.
    type(std::string(17, 'y'));  // exactly 20
    EXPECT_EQ(m_box->getTextFieldTTF()->getString(), "abc" + std::string(17, 'y'));
    EXPECT_EQ(toastCount(), 1);
}

TEST_F(InputBoxTest, OkWithoutATextKeepsTheBoxAndOkWithOneAnswersWithTheTextAndTheBoxName) {
    tapButton(CInputBoxLayerColor::BTN_OK);
    EXPECT_TRUE(boxOpen());
    EXPECT_TRUE(m_results.empty());
    tapField();
    type("Lily");
    tapButton(CInputBoxLayerColor::BTN_OK);
    EXPECT_FALSE(boxOpen());
    EXPECT_EQ(m_results, std::vector<std::string>{"Lily|rename"});
    // The field was still attached when OK was tapped, so closing the box has to close the
    // keyboard as well.
    EXPECT_FALSE(engine::IMEDispatcher::getInstance()->isKeyboardShown());
}

TEST_F(InputBoxTest, CancelClosesTheKeyboardAndTheBoxWithoutAnAnswer) {
    tapField();
    // With a text in the field, the missing answer can only come from Cancel, not from the rule
    // that OK ignores an empty field.
    type("Lily");
    tapButton(CInputBoxLayerColor::BTN_CANCEL);
    EXPECT_FALSE(boxOpen());
    EXPECT_TRUE(m_results.empty());
    EXPECT_FALSE(engine::IMEDispatcher::getInstance()->isKeyboardShown());
}

TEST_F(InputBoxTest, TheCursorFollowsTheEndOfTheText) {
    CTextFieldNewTTF* field = m_box->getTextFieldTTF();
    ASSERT_NE(field->getCursor(), nullptr);
    EXPECT_EQ(field->getCursor()->getPictureName(), "NewTTF/cursor.png");
    tapField();
    type("Lily");
    const float width = engine::TextLayout::measureText("Lily", field->getTextStyle()).width;
    // With a width of zero, a cursor that never moves would pass the position check below.
    EXPECT_GT(width, 0);
    // The text is centred on the anchor point, so its end lies half a width to the right, and the
    // cursor stands 2 further. A text 80 wide puts it at 42.
    EXPECT_EQ(field->getCursor()->getPosition(), field->getAnchorPointInPoints() + engine::Vec2(width / 2 + 2, 0));
    engine::IMEDispatcher::getInstance()->dispatchDeleteBackward();
    EXPECT_EQ(field->getString(), "Lil");
    const float shorter = engine::TextLayout::measureText("Lil", field->getTextStyle()).width;
    EXPECT_EQ(field->getCursor()->getPosition(), field->getAnchorPointInPoints() + engine::Vec2(shorter / 2 + 2, 0));
}

struct TooLongToast {
    const char* name;
    engine::LanguageType language;
    const char* toast;
};
// GoogleTest calls this to print a parameter; otherwise it would dump the bytes of the struct,
// pointers included.
void PrintTo(const TooLongToast& c, std::ostream* os) { *os << c.name; }

class NewFieldToast : public ::testing::TestWithParam<TooLongToast> {};

TEST_P(NewFieldToast, ATooLongNameIsToldInTheSystemLanguage) {
    engine::testing::TestDriver driver;
    // Has to exist before the refused setString(), because the toast text is picked by the current
    // language.
    LanguageApp app(GetParam().language);
    CTextFieldNewTTF* field = CTextFieldNewTTF::textFieldWithPlaceHolder("", "Arial", 40);
    ASSERT_NE(field, nullptr);
    field->setMaxStringLength(4);
    // Four bytes exactly fill the limit, which gives the field a known text that the refusal must
    // leave alone.
    field->setString("abcd");
    engine::Log::clear();
    field->setString("abcde");
    EXPECT_EQ(field->getString(), "abcd");
    EXPECT_EQ(toastCount(), 1);
    EXPECT_TRUE(engine::Log::contains(std::string("showHint=") + GetParam().toast));
}

INSTANTIATE_TEST_SUITE_P(Languages, NewFieldToast,
                         ::testing::Values(TooLongToast{"Chinese", engine::LanguageType::CHINESE, "新名字过长，请重新出入"},
                                           TooLongToast{"TraditionalChinese", engine::LanguageType::TRADITIONAL_CHINESE,
                                                        "新名字過長，請重新出入"},
                                           TooLongToast{"Japanese", engine::LanguageType::JAPANESE,
                                                        "新しい名前が名が長すぎるので、再入力してください"},
                                           TooLongToast{"English", engine::LanguageType::ENGLISH,
                                                        "Username is too long，please re-enter"}),
                         [](const ::testing::TestParamInfo<TooLongToast>& info) { return std::string(info.param.name); });

TEST(CursorField, TheLimitTakesOnly1To80AndATooLongTextIsToldWithTheNameText) {
    engine::testing::TestDriver driver;
    engine::Scene* scene = engine::Scene::create();
    engine::Node* panel = engine::Node::create();
    panel->setContentSize(engine::Size(400, 60));
    scene->addChild(panel);
    driver.runScene(scene);
    TextFieldTTFWithCursor* field = TextFieldTTFWithCursor::createTestFieldTTFWithCursor(
        panel, "ranking/ico_cursor.png", "", "Arial", 40, engine::Color3B(255, 0, 0));
    ASSERT_NE(field, nullptr);
    EXPECT_EQ(field->getParent(), panel);
    // The field is placed in the middle of its panel, half of 400 by 60.
    EXPECT_EQ(field->getPosition(), engine::Vec2(200, 30));
    EXPECT_EQ(field->getCursor()->getPictureName(), "ranking/ico_cursor.png");
    EXPECT_EQ(field->getCursor()->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_EQ(field->getMaxStringLength(), 30);
    // 0 and 81 lie just outside the two ends of the range. Such values are ignored, not clamped,
    // so the 30 from creation remains.
    for (int ignored : {0, 81, -3}) {
        field->setMaxStringLength(ignored);
        EXPECT_EQ(field->getMaxStringLength(), 30) << ignored;
    }
    field->setMaxStringLength(80);
    EXPECT_EQ(field->getMaxStringLength(), 80);
    // A limit of 5 makes "12345" fit exactly and "123456" one byte too long.
    field->setMaxStringLength(5);

    engine::Log::clear();
    field->setString("12345");
    field->setString("123456");
    EXPECT_EQ(field->getString(), "12345");
    EXPECT_EQ(toastCount(), 1);
    EXPECT_TRUE(engine::Log::contains(std::string("showHint=") + Ln_Rank_MaxNewName));

    field->setFlipCursor(false);
    EXPECT_FALSE(field->getFlipCursor());
    // Switching the flip off also hides the cursor, so it cannot be left standing in a visible
    // phase.
    EXPECT_FALSE(field->getCursor()->isVisible());
    field->setFlipCursor(true);
    EXPECT_TRUE(field->getFlipCursor());
}

class InfoPopup : public ::testing::Test {
protected:
    InfoPopup() {
        engine::Scene* scene = engine::Scene::create();
        m_popup = CShowInputInfo::create(4, true);
        m_keep = m_popup;
        scene->addChild(m_popup);
        m_driver.runScene(scene);
    }
    // Looks through the popup's direct children for the one that holds "InfoText". No such child
    // means that no text has been set up yet. The cast relies on that node being a Label.
    std::string shownText() const {
        engine::Node* bg = nullptr;
        for (engine::Node* child : m_popup->getChildren())
            if (child->getChildByName("InfoText")) bg = child;
        if (!bg) return "";
        return static_cast<engine::Label*>(bg->getChildByName("InfoText"))->getString();
    }
    engine::testing::TestDriver m_driver;
    CShowInputInfo* m_popup = nullptr;
    engine::RefPtr<CShowInputInfo> m_keep;
};

TEST_F(InfoPopup, AnUnknownTypeShowsNothingAndTheFirstTypeStays) {
    EXPECT_EQ(m_popup->getLocalZOrder(), 4);
    EXPECT_EQ(m_popup->setInfoType(static_cast<ns_common::INPUT_INFO_TYPE>(8), engine::Color3B(255, 255, 255)), -1);
    EXPECT_EQ(m_popup->setInfoType(static_cast<ns_common::INPUT_INFO_TYPE>(0), engine::Color3B(255, 255, 255)), -1);
    EXPECT_EQ(shownText(), "");
    EXPECT_EQ(m_popup->getInfoType(), 0);
    EXPECT_EQ(m_popup->setInfoType(ns_common::INPUT_INFO_EMPTY, engine::Color3B(255, 255, 255)), 0);
    // The second call also returns 0 but changes nothing, so a 0 does not prove that the given
    // type is the one shown.
    EXPECT_EQ(m_popup->setInfoType(ns_common::INPUT_INFO_FAILURE, engine::Color3B(255, 255, 255)), 0);
    EXPECT_EQ(shownText(), "Content is null");
    EXPECT_EQ(m_popup->getInfoType(), ns_common::INPUT_INFO_EMPTY);
}

TEST_F(InfoPopup, AChineseSystemReadsTheChineseTextAndTheReturnButtonCloses) {
    // Created before setInfoType(), which picks the text by language; the test above has no such
    // app and reads English.
    LanguageApp app(engine::LanguageType::CHINESE);
    m_popup->setInfoType(ns_common::INPUT_INFO_FAILURE, engine::Color3B(255, 255, 255));
    EXPECT_EQ(shownText(), "操作失败");
    // Unlike a second setInfoType(), this replaces a text that is already shown.
    m_popup->setInfoString("成功兑换10金币", engine::Color3B(255, 255, 255));
    EXPECT_EQ(shownText(), "成功兑换10金币");
    engine::Node* back = m_driver.find("btn_return");
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(m_driver.tap(back->convertToWorldSpace(
        engine::Vec2(back->getContentSize().width / 2, back->getContentSize().height / 2))));
    EXPECT_EQ(m_popup->getParent(), nullptr);
}

}  // namespace
