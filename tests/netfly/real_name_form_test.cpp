// The real-name form: the identity-number and name checks against a fixed today, the input
// box's byte limit and filter, and the form's panels and what it keeps in the settings store.
#include <gtest/gtest.h>

#include <string>

#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/IMEDispatcher.h"
#include "engine/Scene.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "netfly/MyInputTextControl.h"
#include "netfly/RealNameRules.h"
#include "netfly/RealNameVerifyLayer.h"
#include "shell/AppDelegate.h"

namespace {

using engine::testing::TestDriver;

// 2024-06-15 12:00 UTC: noon keeps the local date the same in any test time zone near UTC.
const time_t kToday = 1718452800;

// As a base class it sets the clock before a derived fixture builds anything and clears it after
// the derived members are gone, so the whole life of a form sees the same today and later tests
// get the real clock back.
class ClockFixture : public ::testing::Test {
protected:
    ClockFixture() { PUB_SetTestClock(kToday); }
    ~ClockFixture() override { PUB_ClearTestClock(); }
};

using IdNumberCheck = ClockFixture;

// The rows refused for their province or date end in the check character that fits their 17
// digits, so only the rule named in the row can refuse them. For 110105189912310007 the weighted
// sum is 192, which leaves 5 modulo 11 and calls for a 7. A new row needs the same care, or it
// passes for the wrong reason. The rows for 14 and 15 June 2024 pin the limit: a birth date must
// lie before today.
TEST_F(IdNumberCheck, NumbersAreJudgedByLengthCharactersProvinceDateAndCheckCharacter) {
    const struct {
        const char* number;
        bool valid;
        const char* fault;
    } cases[] = {
        {"11010519491231002X", true, "a valid number with check character X refused"},
        {"110105194912310021", false, "a wrong check character taken"},
        {"11010519491231002x", false, "a lower-case x taken as the check character"},
        {"11010519491231002", false, "17 characters taken"},
        {"11010519491231002X1", false, "19 characters taken"},
        {"A1010519491231002X", false, "a letter among the first 17 taken"},
        {"100105194912310028", false, "an unknown province taken"},
        {"110105190002290009", false, "29 February 1900 taken (not a leap year)"},
        {"110105200002290000", false, "29 February 2000 with a wrong check character taken"},
        {"110105200002290013", true, "29 February 2000 refused (a leap year)"},
        {"110105200402290012", true, "29 February 2004 refused"},
        {"110105200104310003", false, "31 April taken"},
        {"110105200113010002", false, "month 13 taken"},
        {"110105189912310007", false, "a year before 1900 taken"},
        {"110105202406150008", false, "a birth date of today taken"},
        {"110105202406140002", true, "a birth date of yesterday refused"},
        {"110105202407010007", false, "a birth date next month taken"},
        {"110105202501010003", false, "a birth date next year taken"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(RealNameRules::judgeNumberLegal(c.number), c.valid) << c.number << ": " << c.fault;
}

// One ASCII character anywhere is enough to refuse a name, be it a letter, a digit or a space. An
// empty name passes this check, so it can't be relied on to find a missing entry.
TEST(NameCheck, OnlyNamesWithoutAsciiPass) {
    const struct {
        const char* name;
        bool valid;
    } cases[] = {
        {"张三", true}, {"", true}, {"张a", false}, {"张3", false}, {"张 三", false},
    };
    for (const auto& c : cases) EXPECT_EQ(RealNameRules::judgeNameLegal(c.name), c.valid) << '"' << c.name << '"';
}

// The frame is both the parent of the control and the area that reacts to taps. It is placed at
// (100, 100) with size 400 by 60, so the tests use (300, 130) as a point inside and (50, 50) as
// one outside.
class InputControl : public ::testing::Test {
protected:
    InputControl() {
        scene = engine::Scene::create();
        frame = engine::Node::create();
        frame->setContentSize(engine::Size(400, 60));
        frame->setPosition(engine::Vec2(100, 100));
        scene->addChild(frame);
        driver.runScene(scene);
    }
    // Nothing takes a control off the frame again, so a test that calls this in a loop piles them
    // up there.
    MyInputTextControl* make(int type, int maxLength) {
        MyInputTextControl* c = MyInputTextControl::createTextField("", "", 24, frame, "cursor.png", type);
        c->setMaxLength(maxLength);
        frame->addChild(c, 4);
        return c;
    }
    TestDriver driver;
    engine::Scene* scene = nullptr;
    engine::Node* frame = nullptr;
};

// The limit counts bytes of the stored text plus the whole insertion, and an insertion that goes
// over is dropped entirely, not cut. Chinese characters take three bytes in UTF-8: 9 + 3 reaches
// 12 and passes, 12 + 3 does not. In the row with "78a", 16 + 3 = 19 exceeds 18, although the
// filter would have removed the letter and left exactly 18.
TEST_F(InputControl, InsertionsAreLimitedInBytesBeforeTheFilter) {
    const struct {
        int type;
        int maxLength;
        std::string start;
        std::string typed;
        std::string after;
        const char* fault;
    } cases[] = {
        {0, 12, "张三李四", "王", "张三李四", "a fifth three-byte character passed a limit of 12"},
        {0, 12, "张三李", "四", "张三李四", "a character reaching the limit exactly refused"},
        {1, 18, "", "12a3X", "123X", "letters other than X kept in an identity number"},
        {1, 18, "", "12x", "12", "a lower-case x kept in an identity number"},
        {1, 18, "1234567890123456", "78a", "1234567890123456", "the limit counted after the filter"},
        {0, 80, "ab", "cd", "abcd", "plain text not appended"},
    };
    for (const auto& c : cases) {
        MyInputTextControl* control = make(c.type, c.maxLength);
        control->setMyString(c.start);
        // Typed text goes through one shared dispatcher, so the control must be attached first and
        // is detached at the end of the row, before the next control opens.
        control->openIME();
        engine::IMEDispatcher::getInstance()->dispatchInsertText(c.typed);
        EXPECT_EQ(control->getMyString(), c.after) << c.fault;
        EXPECT_EQ(control->getString(), c.after) << "the field shows another text than the control keeps";
        control->closeIME();
    }
}

TEST_F(InputControl, DeletingTakesTheLastWholeCharacter) {
    MyInputTextControl* control = make(0, 12);
    control->setMyString("张三");
    control->openIME();
    // One delete removes three bytes here; taking a single byte would leave broken UTF-8 behind.
    engine::IMEDispatcher::getInstance()->dispatchDeleteBackward();
    EXPECT_EQ(control->getMyString(), "张");
}

// A refused limit leaves the former one in force: 0 and 81 keep 12, while 80 is still accepted.
// Unlike typed text, a text set by code that is too long is cut to the limit and not dropped.
TEST_F(InputControl, LimitOutsideOneToEightyIsIgnored) {
    MyInputTextControl* control = make(0, 12);
    control->setMaxLength(0);
    EXPECT_EQ(control->getMaxLength(), 12u);
    control->setMaxLength(81);
    EXPECT_EQ(control->getMaxLength(), 12u);
    control->setMaxLength(80);
    EXPECT_EQ(control->getMaxLength(), 80u);
    control->setMaxLength(5);
    control->setMyString("1234567");
    EXPECT_EQ(control->getMyString(), "12345") << "a longer text not cut to the limit";
}

// Each short move starts from the state it could wrongly change: the one outside runs while the
// input method is open, the one inside while it is closed. Changing the order of the steps would
// make these checks pass without proving anything.
TEST_F(InputControl, TapsOnTheFrameOpenAndElsewhereCloseButMovesDoNeither) {
    MyInputTextControl* control = make(0, 12);
    driver.tap({300, 130});
    EXPECT_TRUE(control->isAttachedWithIME()) << "a tap on the frame did not open the input method";
    driver.drag({50, 50}, {54, 50}, 2);
    EXPECT_TRUE(control->isAttachedWithIME()) << "a move of 4 points closed the input method";
    driver.tap({50, 50});
    EXPECT_FALSE(control->isAttachedWithIME()) << "a tap outside left the input method open";
    driver.drag({300, 130}, {304, 130}, 2);
    EXPECT_FALSE(control->isAttachedWithIME()) << "a move of 4 points opened the input method";
}

class RealNameForm : public ClockFixture {
protected:
    RealNameForm() {
        // The search paths are set before a test can open a layer, so the form is built from the
        // zh resources.
        engine::FileUtils::getInstance()->setSearchPaths(AppDelegate::searchPaths("zh"));
        scene = engine::Scene::create();
        driver.runScene(scene);
    }
    // The returned pointer is of use only while the form is open. After a close the tests ask the
    // driver for the panel by name and leave this pointer alone.
    RealNameVerifyLayer* open(int mode, bool closable) {
        RealNameVerifyLayer* layer = RealNameVerifyLayer::createLayer(mode, closable);
        scene->addChild(layer, 10);
        return layer;
    }
    // The fields are null when the layer was opened on the second panel, hence the checks. The
    // clock then moves on 1.1 seconds before the caller looks at the result.
    void submit(RealNameVerifyLayer* layer, const std::string& name, const std::string& number) {
        if (layer->getNameField()) layer->getNameField()->setMyString(name);
        if (layer->getNumberField()) layer->getNumberField()->setMyString(number);
        press(RealNameVerifyLayer::TAG_SUBMIT);
        driver.advance(1.1f);
    }
    // Calls the button handler directly with ENDED, so neither the button's position nor its
    // visibility matters. A form must be open, because the result of layer() is used without a
    // check. A missing button ends only this helper, and the calling test runs on.
    void press(int tag) {
        engine::Node* button = layer()->getChildren().front()->getChildByTag(tag);
        ASSERT_NE(button, nullptr);
        layer()->touchButton(button, engine::ui::Widget::TouchEventType::ENDED);
    }
    // Finds the form by the name of its root panel and steps up to the parent, so it works without
    // a kept pointer and gives null once the form is gone.
    RealNameVerifyLayer* layer() const {
        engine::Node* root = driver.find("Panel_realName");
        return root ? dynamic_cast<RealNameVerifyLayer*>(root->getParent()) : nullptr;
    }
    // A missing node counts as not shown, so a false result does not tell a hidden panel from one
    // that was never built.
    static bool shown(RealNameVerifyLayer* layer, int tag) {
        engine::Node* root = layer->getChildren().empty() ? nullptr : layer->getChildren().front();
        engine::Node* n = root ? root->getChildByTag(tag) : nullptr;
        return n && n->isVisible();
    }
    TestDriver driver;
    engine::Scene* scene = nullptr;
};

// Follows the form through its modes: form, enter again, form, stored, closed. The same submit
// button drives each step, and its effect depends on the mode it is pressed in.
TEST_F(RealNameForm, FirstValidEntryAsksAgainAndOnlyTheSecondMarksThePlayerRegistered) {
    engine::UserDefault* store = engine::UserDefault::getInstance();
    RealNameVerifyLayer* layer = open(RealNameVerifyLayer::MODE_FORM, false);
    submit(layer, "张三", "11010519491231002X");
    EXPECT_EQ(layer->getMode(), RealNameVerifyLayer::MODE_ENTER_AGAIN);
    EXPECT_TRUE(shown(layer, RealNameVerifyLayer::TAG_SECOND_PANEL));
    EXPECT_FALSE(store->getBoolForKey("plane_is_has_real_name", false)) << "the first valid entry was stored";
    // The default is true, so this passes only if the first valid entry really wrote false.
    EXPECT_FALSE(store->getBoolForKey("plane_is_first_real_name", true));

    press(RealNameVerifyLayer::TAG_SUBMIT);
    EXPECT_EQ(layer->getMode(), RealNameVerifyLayer::MODE_FORM);
    EXPECT_EQ(layer->getNameField()->getMyString(), "") << "the form came back with the old entry";

    submit(layer, "张三", "11010519491231002X");
    EXPECT_EQ(layer->getMode(), RealNameVerifyLayer::MODE_STORED);
    EXPECT_TRUE(shown(layer, RealNameVerifyLayer::TAG_THIRD_PANEL));
    EXPECT_TRUE(store->getBoolForKey("plane_is_has_real_name", false));
    // With 0 as the default, the 1 must have been written by the second entry.
    EXPECT_EQ(store->getIntegerForKey("plane_user_id_audite", 0), 1);
    // The typed identity stays out of the store and out of the log.
    EXPECT_EQ(store->getStringForKey("plane_user_id_name", ""), "");
    EXPECT_EQ(store->getStringForKey("plane_user_id_number", ""), "");
    for (const std::string& line : TestDriver::logLines()) {
        EXPECT_EQ(line.find("11010519491231002X"), std::string::npos) << line;
        EXPECT_EQ(line.find("张三"), std::string::npos) << line;
    }
    press(RealNameVerifyLayer::TAG_SUBMIT);
    EXPECT_EQ(driver.find("Panel_realName"), nullptr) << "the stored panel's button did not close the form";
}

// The number is valid and the name is not, so the name check alone has to cause the refusal.
TEST_F(RealNameForm, InvalidEntryShowsTheHintAndKeepsTheTexts) {
    RealNameVerifyLayer* layer = open(RealNameVerifyLayer::MODE_FORM, false);
    submit(layer, "Zhang", "11010519491231002X");
    EXPECT_EQ(layer->getMode(), RealNameVerifyLayer::MODE_FORM);
    EXPECT_TRUE(shown(layer, RealNameVerifyLayer::TAG_ERROR_HINT));
    EXPECT_EQ(layer->getNameField()->getMyString(), "Zhang");
    // The default is true, so the key may be absent or true; what matters is that the next valid
    // entry still counts as the first.
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey("plane_is_first_real_name", true))
        << "an invalid entry used up the first valid entry";
}

TEST_F(RealNameForm, CloseWorksOnlyWhenClosable) {
    open(RealNameVerifyLayer::MODE_FORM, false);
    press(RealNameVerifyLayer::TAG_CLOSE);
    ASSERT_NE(driver.find("Panel_realName"), nullptr) << "the start menu's form closed without an entry";
    // The form that can't be closed is removed by hand. Otherwise the last search by name could
    // still find its panel after the second form has closed.
    dynamic_cast<RealNameVerifyLayer*>(driver.find("Panel_realName")->getParent())->removeFromParent();
    open(RealNameVerifyLayer::MODE_FORM, true);
    press(RealNameVerifyLayer::TAG_CLOSE);
    EXPECT_EQ(driver.find("Panel_realName"), nullptr);
}

// Opened in this mode the layer has no input fields at all, so going back must create them and not
// just make the form visible.
TEST_F(RealNameForm, OpenedOnTheSecondPanelBuildsTheFieldsWhenGoingBackToTheForm) {
    RealNameVerifyLayer* layer = open(RealNameVerifyLayer::MODE_ENTER_AGAIN, true);
    EXPECT_EQ(layer->getNameField(), nullptr);
    EXPECT_FALSE(shown(layer, RealNameVerifyLayer::TAG_FORM));
    press(RealNameVerifyLayer::TAG_SUBMIT);
    ASSERT_NE(layer->getNameField(), nullptr) << "the form came back without its fields";
    EXPECT_NE(layer->getNumberField(), nullptr);
    EXPECT_TRUE(shown(layer, RealNameVerifyLayer::TAG_FORM));
}

}  // namespace
