// The JSON layout reader: the sample file loads and writes back as itself, lookups reach deep
// widgets, unknown keys and missing pictures don't stop a load, broken files give null and one
// log line.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <rapidjson/document.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/Texture2D.h"
#include "engine/ui/Button.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ListView.h"
#include "engine/ui/PageView.h"
#include "engine/ui/ScrollView.h"
#include "engine/ui/Text.h"
#include "ui_support.h"

namespace {

using namespace engine;
using namespace engine::ui;

// The result ends in a slash so that a file name can be put straight after it. With the variable
// unset the path is relative, "./tests/engine/data/", so the tests then have to be started from
// the source root.
std::string dataFolder() {
    const char* root = std::getenv("GAME_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/engine/data/";
}

// Each test gets a fresh fixture, and its constructor sets the search paths again. FileUtils is
// shared by the whole process, so this also undoes the other list that
// LayoutIsFoundThroughTheSearchPaths leaves behind.
class LayoutReaderTest : public uitest::UiTest {
protected:
    LayoutReaderTest() { FileUtils::getInstance()->setSearchPaths({dataFolder()}); }

    // "test.json" is no real file. It is the label the reader puts in its log line, and
    // BrokenLayoutGivesNullAndOneLogLine looks for it there.
    Widget* load(const std::string& json) { return GUIReader::getInstance()->widgetFromJsonString(json, "test.json"); }

    // Counts lines, not occurrences: a line holding the text twice adds one. It looks at all that
    // the log holds at that moment, so a test with several cases must clear the log between them
    // to count per case.
    size_t logLinesWith(const std::string& text) const {
        size_t n = 0;
        for (const std::string& line : Log::lines())
            if (line.find(text) != std::string::npos) ++n;
        return n;
    }
};

// The file and the dump are compared as parsed documents, so spacing and the order of keys may
// differ, while the order of array elements may not.
TEST_F(LayoutReaderTest, SampleLayoutLoadsAndItsDumpIsTheFile) {
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("ui_sample.json");
    ASSERT_NE(root, nullptr);
    std::string dump = GUIReader::dumpToJson(root);
    rapidjson::Document file, written;
    file.Parse(FileUtils::getInstance()->getStringFromFile("ui_sample.json").c_str());
    written.Parse(dump.c_str());
    // Both parses are checked before the comparison because a document that failed to parse stays
    // null, and two nulls would compare equal.
    ASSERT_FALSE(file.HasParseError());
    ASSERT_FALSE(written.HasParseError());
    EXPECT_TRUE(file == written) << dump;
}

TEST_F(LayoutReaderTest, SampleLayoutBuildsTheWidgetsItNames) {
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("ui_sample.json");
    ASSERT_NE(root, nullptr);
    // The tree has to be in the scene before the tap at the end can reach it. The lookups below
    // start from the root itself and do not need this.
    scene()->addChild(root);
    EXPECT_EQ(scene()->getChildByTag(70), root);
    auto* ok = dynamic_cast<Button*>(Helper::seekWidgetByName(root, "btn_ok"));
    ASSERT_NE(ok, nullptr);
    EXPECT_EQ(ok->getTitleText(), "OK");
    EXPECT_TRUE(ok->isPressedActionEnabled());
    // A missing picture gives a placeholder of its stated size, not a failure.
    EXPECT_EQ(ok->getContentSize(), Size(100, 60));
    auto* picture = static_cast<Sprite*>(ok->getVirtualRenderer());
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->getTexture()->isPlaceholder());
    // This one is looked up by tag, the button above by name, so both kinds of search are used on
    // the same loaded tree.
    auto* cancel = dynamic_cast<Button*>(Helper::seekWidgetByTag(root, 2));
    ASSERT_NE(cancel, nullptr);
    EXPECT_FALSE(cancel->isEnabled());
    auto* box = dynamic_cast<CheckBox*>(Helper::seekWidgetByName(root, "CheckBox_choose"));
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isSelected());
    auto* info = dynamic_cast<Text*>(Helper::seekWidgetByName(root, "txt_item_info"));
    ASSERT_NE(info, nullptr);
    EXPECT_EQ(info->getContentSize(), Size(500, 180));
    auto* list = dynamic_cast<ListView*>(Helper::seekWidgetByName(root, "ListView_rows"));
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getItems().size(), 2u);
    auto* pages = dynamic_cast<PageView*>(Helper::seekWidgetByName(root, "PageView_help"));
    ASSERT_NE(pages, nullptr);
    EXPECT_EQ(pages->getPageCount(), 2u);
    // The modal root takes the taps that no widget on it takes.
    EXPECT_TRUE(driver.tap(Vec2(700, 20)));
}

// Each row names a widget in a different kind of container. The search has to go through the inner
// containers and list items as well as through plain children.
TEST_F(LayoutReaderTest, LookupFindsWidgetsNestedDeepAndInsideScrolledContainers) {
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("ui_sample.json");
    ASSERT_NE(root, nullptr);
    struct Case {
        const char* name;
        int tag;
    } cases[] = {
        {"btn_ok", 1},        // three panels deep
        {"img_goods_0", 100}, // in a scroll view's inner container
        {"row_1", -1},        // a list item
    };
    for (const Case& c : cases) {
        Widget* byName = Helper::seekWidgetByName(root, c.name);
        ASSERT_NE(byName, nullptr) << c.name;
        EXPECT_EQ(byName->getName(), c.name);
        // A negative tag in the table means the row has no tag to look up, so only its name is
        // checked. Where there is a tag, both searches must give the very same widget, not just
        // one with equal values.
        if (c.tag >= 0) {
            EXPECT_EQ(Helper::seekWidgetByTag(root, c.tag), byName) << c.name;
        }
    }
    EXPECT_EQ(Helper::seekWidgetByName(root, "Panel_Root"), root) << "the root itself counts";
    EXPECT_EQ(Helper::seekWidgetByName(root, "no_such_widget"), nullptr);
    EXPECT_EQ(Helper::seekWidgetByTag(root, 4242), nullptr);
    EXPECT_EQ(Helper::seekWidgetByName(nullptr, "btn_ok"), nullptr);
    // Only below the root given.
    Widget* inner = Helper::seekWidgetByName(root, "Panel_Inner");
    EXPECT_EQ(Helper::seekWidgetByName(inner, "txt_item_title"), nullptr);
}

// Each case has a widget named "b", either the root itself or a child written after the odd key or
// picture. Finding it shows that the reader carried on past that point instead of returning an
// empty tree.
TEST_F(LayoutReaderTest, UnknownKeysAndMissingPicturesDoNotStopALoad) {
    struct Case {
        const char* what;
        const char* json;
    } cases[] = {
        {"an unknown key", R"({"root": {"class": "Layout", "designer": {"x": 1}, "children": [
             {"class": "Button", "name": "b", "normal": "b.png", "comment": "later"}]}})"},
        {"unknown keys at the top", R"({"version": 7, "tool": "hand", "root": {"class": "Button", "name": "b"}})"},
        {"a missing picture", R"({"root": {"class": "Layout", "backgroundImage": "nowhere/bg.png", "children": [
             {"class": "Button", "name": "b", "normal": "nowhere/b.png", "pressed": "nowhere/p.png"}]}})"},
        {"a missing sprite frame", R"({"root": {"class": "ImageView", "name": "b", "textureType": "plist",
             "image": "frame_not_loaded.png"}})"},
    };
    for (const Case& c : cases) {
        Widget* root = load(c.json);
        ASSERT_NE(root, nullptr) << c.what;
        EXPECT_NE(Helper::seekWidgetByName(root, "b"), nullptr) << c.what;
    }
    // The log is not cleared between the cases, so this one check covers them all. It counts lines
    // that mention GUIReader and leaves other log lines out of account.
    EXPECT_EQ(logLinesWith("GUIReader"), 0u);
}

TEST_F(LayoutReaderTest, BrokenLayoutGivesNullAndOneLogLine) {
    // The brackets balance, so this is well-formed JSON, and it is still expected to be refused as
    // "not JSON" because of its depth. The string needs a name of its own since the table keeps
    // just a pointer to its characters.
    const std::string deep = R"({"root": )" + std::string(200000, '[') + std::string(200000, ']') + "}";
    // The last column is a piece of the log line: the path to the faulty value and, in most rows,
    // the reason. Paths count children from 0, so "root.children[1].position" is the second child,
    // after a first one that is fine.
    struct Case {
        const char* what;
        const char* json;
        const char* logged;
    } cases[] = {
        {"not JSON", "{\"root\": {\"class\": ", "not JSON"},
        {"nested 200,000 deep", deep.c_str(), "not JSON"},
        {"not an object", "[1, 2]", "not an object"},
        {"no root", R"({"widget": {"class": "Layout"}})", "no root"},
        {"no class", R"({"root": {"name": "x"}})", "root.class: missing"},
        {"an unknown class", R"({"root": {"class": "Gadget"}})", "root.class: not a widget class"},
        {"a tag that is not a number", R"({"root": {"class": "Layout", "tag": "7"}})", "root.tag: not an integer"},
        {"an opacity out of range", R"({"root": {"class": "Layout", "opacity": 300}})", "root.opacity: out of range"},
        {"a colour of two channels", R"({"root": {"class": "Layout", "color": [1, 2]}})", "root.color"},
        {"a negative size", R"({"root": {"class": "Layout", "size": [-1, 10]}})", "root.size: out of range"},
        {"a broken child", R"({"root": {"class": "Layout", "children": [{"class": "Layout"}, {"class": "Button",
             "position": "middle"}]}})", "root.children[1].position: not a pair of numbers"},
        {"children that are not a list", R"({"root": {"class": "Layout", "children": {}}})", "root.children"},
        {"a page that is not a panel", R"({"root": {"class": "PageView", "children": [{"class": "Button"}]}})",
         "root.children[0]: a page is a Layout"},
        {"an unknown alignment", R"({"root": {"class": "Text", "hAlign": "middle"}})", "root.hAlign"},
    };
    for (const Case& c : cases) {
        // Without this, the lines of earlier cases would add to the counts of 1 below.
        Log::clear();
        EXPECT_EQ(load(c.json), nullptr) << c.what;
        EXPECT_EQ(logLinesWith("GUIReader: malformed layout \"test.json\""), 1u) << c.what;
        EXPECT_EQ(logLinesWith(c.logged), 1u) << c.what << ": " << (Log::lines().empty() ? "" : Log::lines().back());
    }
}

// Forty panels, each the single child of the one before, hold one more at the centre, which makes
// 41 levels. That is little for the JSON parser, so the refusal comes with a message of its own,
// "nested too deep", and not with "not JSON".
TEST_F(LayoutReaderTest, LayoutNestedWithoutEndIsRefused) {
    std::string json = R"({"root": )";
    for (int i = 0; i < 40; ++i) json += R"({"class": "Layout", "children": [)";
    json += R"({"class": "Layout"})";
    for (int i = 0; i < 40; ++i) json += "]}";
    json += "}";
    EXPECT_EQ(load(json), nullptr);
    EXPECT_EQ(logLinesWith("nested too deep"), 1u);
}

TEST_F(LayoutReaderTest, MissingLayoutFileGivesNullAndOneLogLine) {
    EXPECT_EQ(GUIReader::getInstance()->widgetFromJsonFile("no_such_layout.json"), nullptr);
    EXPECT_EQ(logLinesWith("GUIReader: missing layout \"no_such_layout.json\""), 1u);
    // The whole log is counted here, so no other code may add a second complaint about the same
    // file. It also means the log must be empty when the test starts.
    EXPECT_EQ(Log::lines().size(), 1u);
}

TEST_F(LayoutReaderTest, LayoutIsFoundThroughTheSearchPaths) {
    // The slash at the end matters: the file name is added to the folder as it is, both when
    // writing here and when searching.
    std::string folder = driver.writablePath() + "layouts/";
    ASSERT_TRUE(FileUtils::getInstance()->createDirectory(folder));
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(
        R"({"root": {"class": "Layout", "name": "from_first"}})", folder + "Screen.json"));
    // This replaces the list set by the fixture, so the data folder has to be named again. The new
    // folder comes first, and the name "from_first" shows which file was read.
    FileUtils::getInstance()->setSearchPaths({folder, dataFolder()});
    Widget* root = GUIReader::getInstance()->widgetFromJsonFile("Screen.json");
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->getName(), "from_first");
}

// A tree built by calls is dumped, loaded and dumped again. Both dumps must be the same text, key
// order and number format included, which is stricter than the document comparison used for the
// sample file.
TEST_F(LayoutReaderTest, WidgetsMadeInCodeWriteBackAsTheyRead) {
    Layout* root = Layout::create();
    root->setContentSize(Size(300, 200));
    root->setBackGroundColorType(Layout::BackGroundColorType::SOLID);
    root->setBackGroundColor(Color3B(10, 20, 30));
    Button* b = Button::create("a.png", "", "", Widget::TextureResType::PLIST);
    // 0.1f has no exact binary form, so the dump must write enough digits for the same float to
    // come back; the check below is for exact equality. 33.25 is exact.
    b->setPosition(0.1f, 33.25f);
    b->setScale(1.5f, 0.75f);
    // Bright and enabled are separate states. The button is dimmed but left enabled, and the
    // checks below make sure that loading does not derive one from the other.
    b->setBright(false);
    root->addChild(b);
    Widget* again = load(GUIReader::dumpToJson(root));
    ASSERT_NE(again, nullptr);
    EXPECT_EQ(GUIReader::dumpToJson(again), GUIReader::dumpToJson(root));
    auto* b2 = dynamic_cast<Button*>(again->getChildren().at(0));
    ASSERT_NE(b2, nullptr);
    EXPECT_EQ(b2->getPosition(), Vec2(0.1f, 33.25f));
    EXPECT_FALSE(b2->isBright());
    EXPECT_TRUE(b2->isEnabled());
    EXPECT_EQ(b2->getNormalResType(), Widget::TextureResType::PLIST);
}

}  // namespace
