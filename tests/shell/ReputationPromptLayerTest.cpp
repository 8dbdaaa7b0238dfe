// The rate-the-app prompt's four forms, picked by the resources the app carries, and its buttons.
// The resources are made in a temporary resource root; the pictures are not real pictures, so
// they draw as placeholders of the sizes set here.
#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

#include "common/PUB_Time.h"
#include "common/QuenzilCommon.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextureCache.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Button.h"
#include "engine/ui/Helper.h"
#include "shell/GameReputationLayer.h"
#include "shell/VykReputation.h"
#include "support/TempDir.h"

namespace {

// Checks which look the rating prompt takes from the files found in a temporary resource root,
// from the mode and from the stored rating count, and then where its parts stand and how taps
// close it. A test writes the files first, sets the mode, and then has a prompt made, either
// through the showing rule or directly with create(). The finished prompt is reduced to a short
// text that names its layout root or its pictures, and that text is compared with the expected
// one. The fixture keeps the board layer that holds the prompts, and it undoes the global flags
// and the test clock afterwards.
const char* const kLayoutFiles[] = {"GameReputationLayer.json", "GameReputationLayer_No.json",
                                    "GameReputationLayer_horizontal.json", "GameReputationLayer_No_horizontal.json"};

// A layout whose root is named after its file, with the three image buttons.
std::string layoutNamed(const std::string& name) {
    // The file name becomes the root widget's name, which lets formOf tell one loaded layout from
    // another although their contents are the same.
    return R"({"version": 1, "root": {"class": "Layout", "name": ")" + name + R"(", "size": [720, 1280], "children": [
        {"class": "ImageView", "name": "img_confirm", "position": [360, 700], "size": [300, 100], "image": "ok.png"},
        {"class": "ImageView", "name": "img_cancel", "position": [360, 500], "size": [300, 100], "image": "no.png"},
        {"class": "ImageView", "name": "img_feedback", "position": [360, 300], "size": [300, 100], "image": "fb.png"}]}})";
}

class PromptForms : public ::testing::Test {
protected:
    // The options come in through the constructor because m_driver is built from them before this
    // body runs; a derived fixture could not change the screen size later.
    explicit PromptForms(engine::testing::DriverOptions options = {}) : m_driver(options) {
        PUB_SetTestClock(1767225600);
        engine::FileUtils::getInstance()->setResourceRoot(m_res.path());
        // Search paths belong to a shared instance, so they are emptied here; folders added by an
        // earlier test would otherwise still be searched.
        engine::FileUtils::getInstance()->setSearchPaths({});
        engine::TextureCache* textures = engine::TextureCache::getInstance();
        // The sizes must be known before a prompt is made, since the button positions tested below
        // follow from them.
        for (const char* bg : {"gameover_comment/bg.png", "gameover_comment/bg2.png"})
            textures->setPlaceholderSize(bg, engine::Size(600, 400));
        textures->setPlaceholderSize("gameover_comment/yes.png", engine::Size(200, 80));
        textures->setPlaceholderSize("gameover_comment/no.png", engine::Size(160, 80));
        m_scene = engine::Scene::create();
        m_board = engine::Layer::create();
        m_scene->addChild(m_board);
        m_driver.runScene(m_scene);
    }
    // The clock and both flags are globals that outlive the fixture, so a forced prompt or a
    // changed mode would otherwise carry over into the next test.
    ~PromptForms() override {
        PUB_ClearTestClock();
        g_IsGoogleApp = false;
        s_forceShowReputation = false;
    }

    void carry(const std::vector<std::string>& files) {
        for (const std::string& f : files) {
            // The length check comes first because size() is unsigned and subtracting 5 from a
            // shorter name would wrap round to a huge offset.
            const bool layout = f.size() > 5 && f.compare(f.size() - 5, 5, ".json") == 0;
            // With no slash, find_last_of gives npos, and npos + 1 wraps to 0, so the whole name
            // is kept. "reputation/GameReputationLayer_No.json" becomes
            // "GameReputationLayer_No.json".
            const std::string name = f.substr(f.find_last_of('/') + 1);
            m_res.write(f, layout ? layoutNamed(name) : "not a picture");
        }
    }
    // The mode is not passed on directly: it is turned into the app flag, which is set before the
    // configuration is initialised. A mode other than REPUTATION_MODE_PROMPT clears the flag.
    static void startWithMode(int mode) {
        g_IsGoogleApp = mode == REPUTATION_MODE_PROMPT;
        VYK_InitReputationConfig();
    }
    // Goes through the showing rule, so null can mean that the rule refused. On success the prompt
    // is taken to be the board's last child; if something else stood there, the cast would give
    // null as well.
    GameReputationLayer* showPrompt() {
        if (!GameReputationLayer::showReputationDialog(m_board, 1, 3)) return nullptr;
        return dynamic_cast<GameReputationLayer*>(m_board->getChildren().back());
    }
    // What the prompt shows: "layout <file>" or the pictures of the background and its buttons.
    static std::string formOf(GameReputationLayer* prompt) {
        // The layout check runs before the picture check. Buttons are widgets too, so they are
        // passed over; otherwise a prompt built from pictures would be reported as a layout.
        if (!prompt) return "no prompt";
        for (engine::Node* child : prompt->getChildren())
            if (auto* root = dynamic_cast<engine::ui::Widget*>(child))
                if (!dynamic_cast<engine::ui::Button*>(root)) return "layout " + root->getName();
        // When the buttons sit inside a menu, no ui::Button is found here and the text is the
        // background's name alone, as the "nothing carried" cases expect.
        auto* bg = dynamic_cast<engine::Sprite*>(prompt->getChildByName("img_bg"));
        std::string out = bg ? bg->getPictureName() : "no background";
        if (auto* yes = dynamic_cast<engine::ui::Button*>(prompt->getChildByName("btn_confirm")))
            out += " " + yes->getNormalFile();
        return out;
    }
    // Half the content size is the centre in the node's own space, and converting it gives a tap
    // point that holds wherever the layout put the node. The node must not be null.
    static engine::Vec2 centreOf(engine::Node* node) {
        return node->convertToWorldSpace(engine::Vec2(node->getContentSize().width / 2, node->getContentSize().height / 2));
    }

    // Declared before the driver, so the folder exists before the driver starts and is removed
    // after the driver is gone.
    support::TempDir m_res{"reputation-res"};
    engine::testing::TestDriver m_driver;
    engine::Scene* m_scene = nullptr;
    engine::Layer* m_board = nullptr;
};

// One row of the table: the files to write, the mode, the stored rating count, the forced flag,
// and the text formOf must return. The wording of what also becomes the test's name, so it has to
// stay distinct between rows.
struct FormCase {
    const char* what;
    std::vector<std::string> files;
    int mode;
    int comments;
    bool forced;
    const char* form;
};
// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormCase; without it a failing case would be printed as raw bytes.
void PrintTo(const FormCase& c, std::ostream* os) { *os << c.what; }

class PromptFormByResources : public PromptForms, public ::testing::WithParamInterface<FormCase> {};

TEST_P(PromptFormByResources, TheResourcesPresentPickTheForm) {
    const FormCase& c = GetParam();
    carry(c.files);
    startWithMode(c.mode);
    // Written even when the count is 0, so a row does not depend on a value stored earlier.
    engine::UserDefault::getInstance()->setIntegerForKey("user_commentCount", c.comments);
    s_forceShowReputation = c.forced;
    if (c.comments > 0) {
        // A player who has rated gets no prompt from the rule; the forced button shows it anyway.
        GameReputationLayer* prompt = GameReputationLayer::create();
        ASSERT_NE(prompt, nullptr);
        m_board->addChild(prompt);
        EXPECT_EQ(formOf(prompt), c.form) << c.what;
        return;
    }
    EXPECT_EQ(formOf(showPrompt()), c.form) << c.what;
}

const std::vector<std::string> kCommentPictures = {"gameover_comment/yes.png", "gameover_comment/no.png",
                                                   "gameover_comment/bg.png", "gameover_comment/bg2.png"};
const std::vector<std::string> kLayouts = {"reputation/GameReputationLayer.json",
                                           "reputation/GameReputationLayer_No.json"};
// One Chinese picture is enough to select the language-folder form, even though the rows using it
// expect names from the English folder.
const std::vector<std::string> kLanguagePictures = {"reputation/zh/pass_barrier_reputation_yes.png"};

// "layout, plain prompt" -> "layout_plain_prompt"
std::string caseName(const char* what) {
    std::string out;
    for (const char* p = what; *p; ++p) {
        const char c = *p;
        // GoogleTest allows only letters, digits and underscores in these names. A run of other
        // characters gives one underscore, and leading ones give none, so texts that differ just
        // in punctuation would collide.
        if ((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) out += c;
        else if (!out.empty() && out.back() != '_') out += '_';
    }
    return out;
}

// The first list is taken by value, so the append changes a copy and the shared constants stay as
// they are.
std::vector<std::string> both(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

// The rows fix an order of preference: comment pictures, then layouts, then language folders, then
// pictures with a language suffix. Within a form, mode 2 with no rating and no forcing gives bg or
// the plain layout name; mode 1, a stored rating or forcing gives bg2 or the _No layout where a
// row tests it. The expected picture need not be among the carried files, because it is the chosen
// name that is compared.
INSTANTIATE_TEST_SUITE_P(
    Resources, PromptFormByResources,
    ::testing::Values(
        FormCase{"comment pictures, rate to unlock", kCommentPictures, 2, 0, false,
                 "gameover_comment/bg.png gameover_comment/yes.png"},
        FormCase{"comment pictures, plain prompt", kCommentPictures, 1, 0, false,
                 "gameover_comment/bg2.png gameover_comment/yes.png"},
        FormCase{"comment pictures, rated before", kCommentPictures, 2, 1, false,
                 "gameover_comment/bg2.png gameover_comment/yes.png"},
        FormCase{"comment pictures win over the layout", both(kCommentPictures, kLayouts), 2, 0, false,
                 "gameover_comment/bg.png gameover_comment/yes.png"},
        FormCase{"layout, rate to unlock", both(kLayouts, kLanguagePictures), 2, 0, false,
                 "layout GameReputationLayer.json"},
        FormCase{"layout, plain prompt", kLayouts, 1, 0, false, "layout GameReputationLayer_No.json"},
        FormCase{"layout, forced", kLayouts, 2, 0, true, "layout GameReputationLayer_No.json"},
        FormCase{"layout, rated before", kLayouts, 2, 1, false, "layout GameReputationLayer_No.json"},
        FormCase{"layout without its horizontal form on a tall screen",
                 both(kLayouts, {"reputation/GameReputationLayer_horizontal.json"}), 2, 0, false,
                 "layout GameReputationLayer.json"},
        FormCase{"language folders, English system", kLanguagePictures, 2, 0, false,
                 "reputation/en/pass_barrier_reputation_bg.png reputation/en/pass_barrier_reputation_yes.png"},
        FormCase{"language folders, plain prompt", kLanguagePictures, 1, 0, false,
                 "reputation/en/pass_barrier_reputation_bg2.png reputation/en/pass_barrier_reputation_yes.png"},
        FormCase{"nothing carried", {}, 2, 0, false, "reputation/pass_barrier_reputation_bg_en.png"},
        FormCase{"nothing carried, plain prompt", {}, 1, 0, false, "reputation/pass_barrier_reputation_bg2_en.png"}),
    [](const ::testing::TestParamInfo<FormCase>& info) { return caseName(info.param.what); });

TEST_F(PromptForms, TheCommentButtonsStandRightAndLeftUnderTheBackground) {
    carry(kCommentPictures);
    startWithMode(REPUTATION_MODE_UNLOCK);
    GameReputationLayer* prompt = showPrompt();
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getOpacity(), 192);
    // The positions fit centre anchors and the placeholder sizes. The 600 by 400 background spans
    // x 60 to 660 and its bottom is at 688 - 200 = 488. The confirm button is 200 by 80, so 660 -
    // 100 = 560 and 488 - 40 = 448; the cancel button is 160 wide, so 60 + 80 = 140.
    EXPECT_EQ(prompt->getChildByName("img_bg")->getPosition(), engine::Vec2(360, 688));
    EXPECT_EQ(prompt->getChildByName("btn_confirm")->getPosition(), engine::Vec2(560, 448));
    EXPECT_EQ(prompt->getChildByName("btn_cancel")->getPosition(), engine::Vec2(140, 448));
}

TEST_F(PromptForms, TheLayoutsFolderAndItsLanguageFoldersAreSearchedOnce) {
    carry(kLayouts);
    startWithMode(REPUTATION_MODE_UNLOCK);
    ASSERT_NE(GameReputationLayer::create(), nullptr);
    // The second creation must find the folders already listed; appending them again would make
    // the list six entries long instead of three.
    ASSERT_NE(GameReputationLayer::create(), nullptr);
    const std::string folder = m_res.path() + "reputation/";
    EXPECT_EQ(engine::FileUtils::getInstance()->getSearchPaths(),
              (std::vector<std::string>{folder, folder + "en/", folder + "zh/"}));
}

TEST_F(PromptForms, NothingCarriedGivesAShadedMenuOfTwoPictures) {
    startWithMode(REPUTATION_MODE_UNLOCK);
    GameReputationLayer* prompt = showPrompt();
    ASSERT_NE(prompt, nullptr);
    engine::Menu* menu = nullptr;
    engine::LayerColor* shade = nullptr;
    for (engine::Node* child : prompt->getChildren()) {
        if (auto* m = dynamic_cast<engine::Menu*>(child)) menu = m;
        else if (auto* l = dynamic_cast<engine::LayerColor*>(child)) shade = l;
    }
    ASSERT_NE(shade, nullptr);
    // A negative order draws the shade behind siblings of order 0 or more.
    EXPECT_EQ(shade->getLocalZOrder(), -1);
    EXPECT_EQ(shade->getOpacity(), 160);
    EXPECT_EQ(shade->getColor(), engine::Color3B(10, 10, 10));
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(menu->getChildByName("btn_cancel")->getPosition(), engine::Vec2(360, 604));
    EXPECT_EQ(menu->getChildByName("btn_confirm")->getPosition(), engine::Vec2(360, 504));
    // The cancel button's position inside the menu is used as a screen point, which works as long
    // as the menu and its parents stand at the origin.
    ASSERT_TRUE(m_driver.tap(engine::Vec2(360, 604)));
    EXPECT_TRUE(m_board->getChildren().empty()) << "no closes the prompt";
}

class LandscapePromptForms : public PromptForms {
protected:
    // Static because it is called to build the base's argument, before the object exists. Frame
    // and design sizes are equal, so no scaling comes into play.
    static engine::testing::DriverOptions landscape() {
        engine::testing::DriverOptions o;
        o.frameSize = engine::Size(1280, 720);
        o.designSize = engine::Size(1280, 720);
        return o;
    }
    LandscapePromptForms() : PromptForms(landscape()) {}
};

TEST_F(LandscapePromptForms, AWideScreenTakesTheHorizontalLayoutWhenThereIsOne) {
    carry({"reputation/GameReputationLayer.json", "reputation/GameReputationLayer_horizontal.json",
           "reputation/GameReputationLayer_No.json"});
    startWithMode(REPUTATION_MODE_UNLOCK);
    EXPECT_EQ(formOf(showPrompt()), "layout GameReputationLayer_horizontal.json");
    // The plain prompt has no horizontal form here.
    s_forceShowReputation = true;
    // Made directly and added beside the first prompt, which is still on the board; formOf reads
    // the one it is given, so the two do not mix.
    GameReputationLayer* forced = GameReputationLayer::create();
    m_board->addChild(forced);
    EXPECT_EQ(formOf(forced), "layout GameReputationLayer_No.json");
}

TEST_F(PromptForms, ThePromptTakesEveryTouchAndItsButtonsCloseIt) {
    carry(kLayouts);
    startWithMode(REPUTATION_MODE_UNLOCK);
    // The listener below holds a reference to this local, so no touch may be sent once the test
    // body has ended.
    int touchesBelow = 0;
    auto* below = engine::EventListenerTouchOneByOne::create();
    below->onTouchBegan = [&touchesBelow](engine::Touch*, engine::Event*) {
        ++touchesBelow;
        return true;
    };
    m_board->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, m_board);

    GameReputationLayer* prompt = showPrompt();
    ASSERT_NE(prompt, nullptr);
    // The point lies outside the three buttons, which cover x 210 to 510 and y 250 to 750, so it
    // tests the prompt's own blocking of touches.
    m_driver.tap(engine::Vec2(40, 1200));
    EXPECT_EQ(touchesBelow, 0);
    EXPECT_EQ(prompt->getParent(), m_board);

    ASSERT_TRUE(m_driver.tap(centreOf(engine::ui::Helper::seekWidgetByName(prompt, "img_feedback"))));
    EXPECT_TRUE(m_board->getChildren().empty());
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("VYK_COMMENT_FEEDBACK", 0), 1);

    for (const char* button : {"img_confirm", "img_cancel"}) {
        SCOPED_TRACE(button);
        // Uses create() rather than the showing rule, because the feedback tap above has stored
        // its mark and the rule may now refuse.
        GameReputationLayer* again = GameReputationLayer::create();
        m_board->addChild(again, 999);
        ASSERT_TRUE(m_driver.tap(centreOf(engine::ui::Helper::seekWidgetByName(again, button))));
        EXPECT_TRUE(m_board->getChildren().empty());
    }
    // With the prompts gone the same point reaches the listener. A total of exactly 1 shows both
    // that the listener works and that none of the button taps leaked through.
    m_driver.tap(engine::Vec2(40, 1200));
    EXPECT_EQ(touchesBelow, 1);
}

}  // namespace
