// The ad-slot lists: parsing the server's lists, the slot files, the current entry and its open
// mode, and the show-ads button on the start menu's slot.
#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "engine/Director.h"
#include "engine/Layer.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "remote_support.h"
#include "services/InnerWebScene.h"
#include "services/ShowAdsButton.h"
#include "support/FakeHttpServer.h"

using ns_common::VykCommonParamGet;
using remotetest::RemoteTest;
using support::AdListText;

namespace {

using Entries = std::vector<std::vector<std::string>>;

// Hands text to the config the way a server reply arrives: a mutable buffer ending in a NUL that
// the length passed does not count. The tag decides which slot the list goes to.
void give(VykCommonParamGet& config, const std::string& tag, const std::string& text) {
    std::vector<char> data(text.begin(), text.end());
    data.push_back('\0');
    config.handleMoreAds(data.data(), static_cast<int>(text.size()), tag.c_str());
}

void givePicture(VykCommonParamGet& config, int slot, int number) {
    std::string name = "picads" + std::to_string(slot) + "_" + std::to_string(number - 1) + "_s.png";
    char png[] = "PNG";
    config.handleMoreAdsPicture(png, 3, &name[0]);
}

// The number in the tag counts slots from 1, but slotView and the getShowAds calls count from 0,
// so this list is read back at index 0 and the next one at index 10.
const char* const kSlot1 = "adsconfig/1/gameverinfo";
const char* const kSlot11 = "adsconfig-google/11/adsinfo-en";

// Each case feeds one list to an empty config. Items are the 1-based places of the entries that
// were kept, and order is the server's order without the numbers that name no kept entry. With
// three entries and order 3,2,1, dropping the second for its VYK_GAMEID=24 leaves items 1,3 and
// order 3,1; the third entry is not renumbered to 2. A number repeated in the order stays
// repeated: 9,1,0,1 with one entry becomes 1,1.
TEST_F(RemoteTest, AServerListBecomesTheSlotsEntriesAndOrder) {
    const struct {
        const char* name;
        const char* tag;
        std::string list;
        std::vector<int> items, order;
    } cases[] = {
        {"slot 1 takes three fields", kSlot1,
         AdListText("5", "2,1", {{"http://a", "http://a/link", "http://pic/a"}, {"http://b", "http://b/l", "http://pic/b"}}),
         {1, 2}, {2, 1}},
        {"a dropped entry keeps the numbering", kSlot11,
         AdListText("5", "3,2,1",
                    {{"pkg.a", "A", "http://a", "http://pic/a"},
                     {"pkg.b", "B", "http://b?&VYK_GAMEID=24", "http://pic/b"},
                     {"pkg.c", "C", "http://c", "http://pic/c"}}),
         {1, 3}, {3, 1}},
        {"another game's id is kept", kSlot11,
         AdListText("5", "1", {{"pkg.a", "A", "http://a?&VYK_GAMEID=25", "http://pic/a"}}), {1}, {1}},
        {"short entries are dropped", kSlot11,
         AdListText("5", "1,2", {{"pkg.a", "A", "http://a"}, {"pkg.b", "B", "http://b", "http://pic/b"}}), {2}, {2}},
        {"slot 1 needs three fields", kSlot1, AdListText("5", "1,2", {{"http://a", "http://a"}, {"http://b", "l", "p"}}),
         {2}, {2}},
        {"numbers naming no entry are left out", kSlot1, AdListText("5", "9,1,0,1", {{"x", "y", "http://p"}}), {1},
         {1, 1}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A new config for each case, because a list with the version already held is ignored and
        // all the cases use version 5.
        VykCommonParamGet config;
        give(config, c.tag, c.list);
        // The tag is compared as a std::string so that the characters decide, not the pointers.
        const int index = c.tag == std::string(kSlot1) ? 0 : 10;
        const VykCommonParamGet::SlotView view = config.slotView(index);
        EXPECT_EQ(view.version, "5");
        EXPECT_EQ(view.items, c.items);
        EXPECT_EQ(view.order, c.order);
        // Counts the entries kept from this message, not the entries the server sent.
        EXPECT_EQ(view.itemsParsed, static_cast<int>(c.items.size()));
        EXPECT_FALSE(view.ready);  // until its pictures have come
    }
}

// The version alone decides whether a list is read at all. A repeated version is skipped even when
// its entries differ, and version 0 switches the slot off.
TEST_F(RemoteTest, TheSameVersionChangesNothingAndVersionZeroDisablesTheSlot) {
    VykCommonParamGet config;
    give(config, kSlot1, AdListText("4", "1", {{"http://a", "http://a", "http://pic/a"}}));
    givePicture(config, 1, 1);
    // The slot turns ready here: the list has been parsed and its only picture has come, so saving
    // can complete it.
    config.SaveMoreAdsToFile();
    ASSERT_TRUE(config.slotView(0).ready);

    // The same version, with other entries: nothing changes and nothing is written.
    writeFile("adsinfo1.txt", "marker");
    // Version 4 again, now with two entries. Items staying at 1 shows that the old list was kept,
    // and itemsParsed at 0 shows that no entry of the new one was read.
    give(config, kSlot1, AdListText("4", "1,2", {{"http://b", "http://b", "http://pic/b"}, {"c", "c", "http://c"}}));
    EXPECT_EQ(config.slotView(0).items, std::vector<int>{1});
    EXPECT_EQ(config.slotView(0).itemsParsed, 0);
    // The marker put in the slot's file would be overwritten if the skipped list had left anything
    // to save.
    config.SaveMoreAdsToFile();
    EXPECT_EQ(readFile("adsinfo1.txt"), "marker");

    // Switching off works at once in memory, before any save. The save that follows puts it on
    // disk, so the slot stays off after a restart.
    give(config, kSlot1, "version:0;");
    EXPECT_FALSE(config.slotView(0).ready);
    EXPECT_EQ(config.slotView(0).items, std::vector<int>{1});  // kept in memory
    config.SaveMoreAdsToFile();
    EXPECT_EQ(readFile("adsinfo1.txt"), "version:0;");
    std::string path;
    // A slot that is not ready has no picture to show, even though its old items are still held.
    EXPECT_EQ(config.getShowAdsPicPath(0, path), -1);
}

// A round trip through the slot's file: what one config saves, a second one loads with the same
// version, order and entry numbers.
TEST_F(RemoteTest, ACompleteListIsSavedAndLoadsBackAsItWas) {
    VykCommonParamGet config;
    give(config, kSlot11,
         AdListText("v2", "3,1", {{"pkg.a", "A", "http://a?&VYK_OPEN=1", "http://pic/a"},
                                  {"pkg.b", "B", "http://b?&VYK_GAMEID=24", "http://pic/b"},
                                  {"pkg.c", "C", "http://c", "http://pic/c"}}));
    // Pictures are sent for entries 1 and 3 only. Entry 2 was dropped by its game id, so the list
    // counts as complete without a picture for it.
    givePicture(config, 11, 1);
    givePicture(config, 11, 3);
    config.SaveMoreAdsToFile();
    // Each saved item ends with its original number, which is what ties it to its picture file
    // after loading. The picture's address is not saved, and the link keeps its VYK_ part because
    // the open mode is worked out from it later.
    EXPECT_EQ(readFile("adsinfo11.txt"),
              "version:v2;order:3,1;item:pkg.a,A,http://a?&VYK_OPEN=1,1;item:pkg.c,C,http://c,3;");
    EXPECT_TRUE(config.slotView(10).ready);

    // This config has received nothing from a server, so all it reports comes from the file.
    VykCommonParamGet loaded;
    loaded.loadMoreAds();
    const VykCommonParamGet::SlotView view = loaded.slotView(10);
    EXPECT_TRUE(view.ready);
    EXPECT_EQ(view.version, "v2");
    EXPECT_EQ(view.order, (std::vector<int>{3, 1}));
    EXPECT_EQ(view.items, (std::vector<int>{1, 3}));
    std::string path;
    // The current entry after loading is the first in the order, here 3, hence the picture
    // numbered 2.
    ASSERT_EQ(loaded.getShowAdsPicPath(10, path), 0);
    EXPECT_EQ(path, writable() + "picads11_2_s.png");
    std::string url;
    loaded.setShowAdsNext(10);
    EXPECT_EQ(loaded.getShowAdsURLPath(10, url), 1);
    EXPECT_EQ(url, "http://a?");
}

// A list that lacks a picture must not replace a good file on disk, and must not be remembered as
// current either.
TEST_F(RemoteTest, AListMissingAPictureIsNotSavedAndIsFetchedAgain) {
    VykCommonParamGet config;
    // The older version 3 makes the server's version 4 count as new.
    writeFile("adsinfo1.txt", "version:3;order:1;item:http://old,http://old,http://old,1;");
    config.loadMoreAds();
    give(config, kSlot1, AdListText("4", "1,2", {{"http://a", "http://a", "http://pic/a"}, {"b", "b", "http://pic/b"}}));
    givePicture(config, 1, 1);
    // Only the first of two pictures has come, so this save must leave the old file as it is.
    config.SaveMoreAdsToFile();
    EXPECT_EQ(readFile("adsinfo1.txt"), "version:3;order:1;item:http://old,http://old,http://old,1;");
    // The version in memory falls back to "0". If it stayed at "4", the server's next list with
    // version 4 would be skipped as unchanged and the missing picture would never come.
    EXPECT_EQ(config.slotView(0).version, "0");
    EXPECT_FALSE(config.slotView(0).complete);
    EXPECT_FALSE(fileExists("moreadsupdatetime.txt"));
}

// Each case is the content of slot 12's file, read back at index 11. A field counts only once its
// semicolon is there, so "version:2" gives no version. The slot is ready only with a version, an
// order and an item of four fields, the last being its number; three fields are not enough.
TEST_F(RemoteTest, SlotFilesThatDoNotReadGiveASlotThatIsNotReady) {
    const struct {
        const char* content;
        bool ready;
        const char* version;
    } cases[] = {
        {nullptr, false, ""},
        {"", false, ""},
        {"version:0;", false, "0"},
        {"version:2", false, ""},
        {"version:2;", false, "2"},
        {"version:2;order:1;", false, "2"},
        {"version:2;order:1;item:a,b,c;", false, "2"},
        {"version:2;order:1;item:a,b,c,1;", true, "2"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.content ? c.content : "(no file)");
        // Each case writes and reads under its own driver's writable path, so a file from an
        // earlier case cannot stand in for one that is missing.
        engine::testing::TestDriver fresh;
        // A null content leaves the file absent, which is a different case from an empty file. The
        // stream is a temporary, so the file is closed before loadMoreAds reads it.
        if (c.content) std::ofstream(fresh.writablePath() + "adsinfo12.txt", std::ios::binary) << c.content;
        VykCommonParamGet config;
        config.loadMoreAds();
        EXPECT_EQ(config.slotView(11).ready, c.ready);
        EXPECT_EQ(config.slotView(11).version, c.version);
    }
}

// The reset returns 0 when it did its work and 1 when it had been done before. The stored
// CODE_ADSCONFIG value remembers that, so lists saved after the reset survive later calls.
TEST_F(RemoteTest, TheSlotFilesAreResetOnceForThisListFormat) {
    writeFile("adsinfo1.txt", "version:3;order:1;item:a,a,1;");
    VykCommonParamGet config;
    EXPECT_EQ(config.checkResetAdsConfig(), 0);
    // All twenty slot files are written, including those that did not exist before.
    for (int slot = 1; slot <= 20; ++slot) EXPECT_EQ(readFile("adsinfo" + std::to_string(slot) + ".txt"), "version:0;");
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("CODE_ADSCONFIG", 0), 3);
    writeFile("adsinfo1.txt", "version:3;order:1;item:a,a,1;");
    EXPECT_EQ(config.checkResetAdsConfig(), 1);
    EXPECT_EQ(readFile("adsinfo1.txt"), "version:3;order:1;item:a,a,1;");
}

TEST_F(RemoteTest, TheEntrysLinkChoosesHowItOpens) {
    const struct {
        int slot;
        const char* first;
        const char* link;
        int mode;
        const char* url;
    } cases[] = {
        {1, "http://page?a=1&VYK_X=2", "http://page", 1, "http://page?a=1"},
        {11, "pkg.store", "http://l?&VYK_OPEN=0", 0, "pkg.store"},
        {11, "pkg.store", "http://l?q=1&VYK_OPEN=1", 1, "http://l?q=1"},
        {11, "pkg.store", "http://l?q=1&VYK_OPEN=2&VYK_ID=7", 2, "http://l?q=1"},
        {11, "pkg.store", "http://l?q=1&VYK_ID=7&VYK_OPEN=2", 2, "http://l?q=1"},
        {11, "pkg.store", "http://l?q=1", 0, "pkg.store"},
        {11, "pkg.store&VYK_ID=3", "http://l?&VYK_OPEN=3", 0, "pkg.store"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.link);
        engine::testing::TestDriver fresh;
        std::ofstream(fresh.writablePath() + "adsinfo" + std::to_string(c.slot) + ".txt", std::ios::binary)
            << "version:1;order:1;item:" << c.first << ",second," << c.link << ",1;";
        VykCommonParamGet config;
        config.loadMoreAds();
        std::string url;
        EXPECT_EQ(config.getShowAdsURLPath(c.slot - 1, url), c.mode);
        EXPECT_EQ(url, c.url);
    }
    // With no entry to open the call returns -1 and leaves the caller's string as it was.
    VykCommonParamGet empty;
    std::string url = "kept";
    EXPECT_EQ(empty.getShowAdsURLPath(0, url), -1);
    EXPECT_EQ(url, "kept");
}

// ---- the show-ads button ----

class ShowAdsButton : public RemoteTest {
protected:
    // The buttons read the shared config instance, not one a test owns, so the slot's file must be
    // written first and then loaded into that instance. The order 2,1 makes entry 2 the first one
    // shown.
    void SetUp() override {
        RemoteTest::SetUp();
        writeFile("adsinfo1.txt",
                  "version:1;order:2,1;item:http://one,http://one,http://one,1;item:http://two,http://two,http://two,2;");
        VykCommonParamGet::getInstance()->loadMoreAds();
        layer = engine::Layer::create();
        engine::Scene* scene = engine::Scene::create();
        scene->addChild(layer);
        driver.runScene(scene);
    }
    // Drops the shared instance so that the next test does not start with this one's slot and
    // current entry.
    void TearDown() override {
        VykCommonParamGet::destroy();
        RemoteTest::TearDown();
    }
    engine::Layer* layer = nullptr;
};

TEST_F(ShowAdsButton, OnlyTheStartMenusSlotGetsAButtonAndEachNewButtonShowsTheNextEntry) {
    // The last argument is the slot counted from 1. These slots have no file here, and the caller
    // gets null instead of a button.
    for (int slot : {0, 2, 5, 11, 15, 18, 20}) EXPECT_EQ(ns_common::ComShosAdsBtnCreate(layer, {100, 100}, 9, slot), nullptr);
    auto* first = dynamic_cast<engine::ui::Button*>(ns_common::ComShosAdsBtnCreate(layer, {250, 1180}, 9, 1));
    ASSERT_NE(first, nullptr);
    // The first button shows entry 2, the head of the order, so the picture is number 1. Making it
    // moves the slot on, which is why the second button below shows entry 1 with picture 0.
    EXPECT_EQ(first->getNormalFile(), writable() + "picads1_1_s.png");
    EXPECT_EQ(first->getName(), "ShowAdsBtn");
    EXPECT_EQ(first->getTag(), 0);
    EXPECT_EQ(first->getLocalZOrder(), 9);
    EXPECT_EQ(first->getPosition(), engine::Vec2(250, 1180));
    auto* second = dynamic_cast<engine::ui::Button*>(ns_common::ComShosAdsBtnCreate(layer, {250, 1180}, 9, 1));
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(second->getNormalFile(), writable() + "picads1_0_s.png");
}

TEST_F(ShowAdsButton, ATouchOpensTheInAppPageAndTurnsTheButtonToTheNextEntry) {
    auto* button = dynamic_cast<engine::ui::Button*>(ns_common::ComShosAdsBtnCreate(layer, {360, 640}, 9, 1));
    ASSERT_NE(button, nullptr);
    const std::string before = button->getNormalFile();
    // The tap goes to the point where the button was placed, so it passes through real touch
    // handling; the step then lets the new scene take over.
    driver.tap({360, 640});
    driver.step();
    EXPECT_NE(button->getNormalFile(), before);
    auto* page = dynamic_cast<ns_common::InnerWebScene*>(engine::Director::getInstance()->getRunningScene());
    ASSERT_NE(page, nullptr);
    engine::Node* web = page->getChildByName("weblayer");
    ASSERT_NE(web, nullptr);
    EXPECT_EQ(web->getPosition(), engine::Vec2(0, 0));
    EXPECT_FLOAT_EQ(web->getContentSize().width, 720);
    // The page fills the width from the bottom left corner but must leave more than 10 units free
    // at the top.
    EXPECT_LT(web->getContentSize().height, 1280 - 10);
    driver.pressBack();
    driver.step();
    // The page may be gone after the back key, so its pointer is compared here and not read
    // through.
    EXPECT_NE(dynamic_cast<ns_common::InnerWebScene*>(engine::Director::getInstance()->getRunningScene()), page);
}

// The slot is switched off after the button was made, as a server reply may do while the menu is
// open. The touch then has nothing to show and clears away both nodes, the effect being found by
// its name.
TEST_F(ShowAdsButton, ATouchWhenTheSlotIsNoLongerReadyRemovesTheButtonAndItsEffect) {
    engine::ui::Widget* button = ns_common::ComShosAdsBtnCreate(layer, {360, 640}, 9, 1);
    ASSERT_NE(button, nullptr);
    engine::Sprite* effect = engine::Sprite::create("effect.png");
    effect->setName("ads_effect_bg1");
    layer->addChild(effect);
    std::vector<char> off = {'v', 'e', 'r', 's', 'i', 'o', 'n', ':', '0', ';', '\0'};
    // The length 10 covers "version:0;" without its closing NUL.
    VykCommonParamGet::getInstance()->handleMoreAds(off.data(), 10, kSlot1);
    ns_common::ComShosAdsBtnCallBack(button, engine::ui::Widget::TouchEventType::ENDED);
    EXPECT_EQ(layer->getChildByName("ShowAdsBtn"), nullptr);
    EXPECT_EQ(layer->getChildByName("ads_effect_bg1"), nullptr);
    // Runs a frame after the button was removed from inside its own callback, so that a leftover
    // use of it would show.
    driver.step();
}

}  // namespace

namespace {

// The parameter thread rebuilds a slot while the main thread reads it for a button (run under
// the thread sanitizer, a field touched outside the lock shows up here).
TEST_F(RemoteTest, TheMainThreadReadsASlotWhileTheParameterThreadRebuildsIt) {
    VykCommonParamGet config;
    std::atomic<bool> done{false};
    std::thread worker([&] {
        // The version is the round number, so it differs each time and every list is parsed anew.
        // A fixed version would be skipped from the second round on, and nothing would be rebuilt.
        for (int round = 1; round <= 200; ++round) {
            give(config, kSlot1,
                 AdListText(std::to_string(round), "2,1", {{"http://a", "http://a", "http://pic/a"}, {"http://b", "b", "http://pic/b"}}));
            givePicture(config, 1, 1);
            givePicture(config, 1, 2);
            config.SaveMoreAdsToFile();
        }
        done = true;
    });
    while (!done) {
        std::string path, url;
        // The slot may be between a new list and its pictures at this moment, so a failure is
        // accepted; only a path that was given has to be one of the two whole names.
        if (config.getShowAdsPicPath(0, path) == 0) {
            EXPECT_TRUE(path == writable() + "picads1_0_s.png" || path == writable() + "picads1_1_s.png") << path;
        }
        config.getShowAdsURLPath(0, url);
        config.setShowAdsNext(0);
    }
    // Joined before the last check, which then sees the finished state: round 200 ended with both
    // pictures and a save, so the slot must be ready.
    worker.join();
    EXPECT_TRUE(config.slotView(0).ready);
}

}  // namespace
