// The recommended-apps lists against the fake app-list service and a fake picture server: which
// icons are downloaded, how they are shown, where they are stored, and that a page that has been
// left writes nothing.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/ui/ScrollView.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "services/CMoreExcitingLayer.h"
#include "services/CTetrisMoreExcitingLayer.h"
#include "services/CommendAppList.h"
#include "pages_support.h"
#include "support/FakeFramePeer.h"
#include "support/FakeHttpServer.h"

namespace {

// Reads the whole file in binary so that the fake server hands out a real picture. GAME_RES_ROOT
// must be set before the tests run; a file that cannot be opened gives an empty string.
std::string picture() {
    std::ifstream in(std::string(std::getenv("GAME_RES_ROOT")) + "/PublicRes/pub/ico_video.png", std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// Joins two fake servers: appList answers the page's request for the list, and icons serves the
// pictures whose addresses stand in that list. A test changes what either one answers, opens a
// page, steps frames and then looks at the nodes, the stored files and the request count.
class CommendApps : public pagestest::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        // These settings are shared by the whole process, so they are copied before the first
        // change and put back in TearDown.
        savedHosts = GetServiceHostSettings();
        savedLookup = GetHostLookupSettings();
        NetLibSettings net = GetNetLibSettings();
        net.appListPort = appList.Port();
        SetNetLibSettings(net);
        ServiceHostSettings hosts = savedHosts;
        // Together with the port set above, this sends the page's list request to appList on this
        // machine.
        hosts.appListHost = "127.0.0.1";
        SetServiceHostSettings(hosts);
        HostLookupSettings lookup = savedLookup;
        lookup.waitForFileMs = 20;
        SetHostLookupSettings(lookup);
        // The three addresses serve the same bytes, so a new download can only be caused by the
        // address, not by the content.
        files->put("/icon/a.png", picture());
        files->put("/icon/b.png", picture());
        files->put("/icon/b2.png", picture());
        // The quote in the second name would end a string literal if the name were pasted into SQL
        // text as it is. The tests look this app up by name on the page and in the database.
        serve({{"Blocks", "12M", "drop blocks", icons.url("/icon/a.png"), "http://a"},
               {"O'Neil", "3M", "a quote in the name", icons.url("/icon/b.png"), "http://b"}});
        scene = engine::Scene::create();
        driver.runScene(scene);
    }
    void TearDown() override {
        // The client is destroyed while the driver and both servers still exist, since the
        // fixture's members are only destroyed after TearDown.
        engine::HttpClient::destroyInstance();
        // A transfer the client abandoned hands its request back to the main thread to be let go.
        driver.step(2);
        SetServiceHostSettings(savedHosts);
        SetHostLookupSettings(savedLookup);
        PageTest::TearDown();
    }
    void serve(const std::vector<support::AppRecord>& records) { appList.SetHandler(support::AppListHandler(records)); }

    // Opens the page and lets the list arrive.
    CMoreExcitingLayer* open(bool tetris = false, std::function<void()> onBack = nullptr) {
        // Both pages are handled through the base pointer, so one test body can check either of
        // them.
        CMoreExcitingLayer* page = tetris ? CTetrisMoreExcitingLayer::create(onBack) : CMoreExcitingLayer::create(0, onBack);
        if (!page) return nullptr;
        scene->addChild(page);
        // On return the list has been answered, but the icons may still be travelling; tests that
        // need them go on with framesUntil.
        answer();
        return page;
    }
    // Frames until the condition holds: the icons travel over real sockets.
    template <class Pred>
    bool framesUntil(Pred done) {
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        // The condition is tested before the deadline, so one that already holds returns true
        // without a frame being stepped.
        while (!done()) {
            if (std::chrono::steady_clock::now() > deadline) return false;
            driver.step();
            // The short sleep leaves time for the socket threads; without it the loop would spin
            // through frames faster than data can arrive.
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return true;
    }
    // Counts from the start of the test, since gtest builds a new fixture, and with it a new
    // server, for each test.
    size_t iconRequests() const { return icons.requests().size(); }
    static engine::Sprite* icon(CMoreExcitingLayer* page, const char* app) {
        // Rows are found by the app's name. The page must have a scroll view, which it lacks when
        // no apps were listed.
        engine::Node* row = page->getScrollView()->getInnerContainer()->getChildByName(app);
        // The cast gives null both for a missing child and for one that is not a sprite, so
        // callers have a single case to handle.
        return row ? dynamic_cast<engine::Sprite*>(row->getChildByName(CommendAppList::kIconName)) : nullptr;
    }
    // The side as drawn: a picture 100 wide at scale 0.5 gives 50. A missing icon gives -1, so
    // waiting for a value above 0 also waits for the sprite to exist.
    static float shownSide(engine::Sprite* s) { return s ? s->getContentSize().width * s->getScaleX() : -1; }

    support::FakeFramePeer appList;
    // Must stay above icons, whose initialiser uses it. Both share the object, so a later put
    // changes what the running server answers.
    std::shared_ptr<support::ServedFiles> files = std::make_shared<support::ServedFiles>();
    support::FakeHttpServer icons{support::ServeFiles(files)};
    ServiceHostSettings savedHosts;
    HostLookupSettings savedLookup;
    engine::Scene* scene = nullptr;
};

// The openings build on each other: the second finds what the first stored, and the third finds
// one address unchanged and one new. Reordering them would change the expected counts.
TEST_F(CommendApps, IconsAreDownloadedOnceAndAgainOnlyWhenTheirAddressChanges) {
    const struct {
        const char* name;
        std::string bAddress;
        size_t downloads;
        // The drawn side shows where an icon came from, because downloaded and cached icons are
        // given different sizes.
        float aSide, bSide;
    } openings[] = {
        {"first opening: both downloaded", icons.url("/icon/b.png"), 2, CommendAppList::kFreshIconSize,
         CommendAppList::kFreshIconSize},
        {"unchanged: both from the cache", icons.url("/icon/b.png"), 0, CommendAppList::kCachedIconSize,
         CommendAppList::kCachedIconSize},
        {"one address changed", icons.url("/icon/b2.png"), 1, CommendAppList::kCachedIconSize,
         CommendAppList::kFreshIconSize},
    };
    for (const auto& o : openings) {
        SCOPED_TRACE(o.name);
        serve({{"Blocks", "12M", "drop blocks", icons.url("/icon/a.png"), "http://a"},
               {"O'Neil", "3M", "a quote in the name", o.bAddress, "http://b"}});
        // The server's count keeps growing, so each opening is judged by the difference: before
        // the third it is 2, afterwards 3, which makes 1 download.
        const size_t before = iconRequests();
        CMoreExcitingLayer* page = open();
        ASSERT_TRUE(page);
        ASSERT_EQ(page->getAppList().size(), 2u);
        ASSERT_TRUE(page->getScrollView());
        EXPECT_TRUE(framesUntil([&] {
            return shownSide(icon(page, "Blocks")) > 0 && shownSide(icon(page, "O'Neil")) > 0;
        }));
        EXPECT_EQ(iconRequests() - before, o.downloads);
        EXPECT_FLOAT_EQ(shownSide(icon(page, "Blocks")), o.aSide);
        EXPECT_FLOAT_EQ(shownSide(icon(page, "O'Neil")), o.bSide);
        // Takes the page out so that the next opening builds its rows anew from what was stored.
        page->removeFromParent();
    }
}

TEST_F(CommendApps, AnIconIsStoredUnderAHashOfItsAddressInItsOwnFolder) {
    // Addresses whose last part would be a bad file name: a parent step, nothing at all, or the
    // name of a database.
    const char* const addresses[] = {"http://x/a/b.png", "http://x/..", "", "http://x/NetBestValue.db",
                                     "no-slash-at-all", "http://x/", "http://x/../../CommendApp.db"};
    // Collects the names to show that no two of the addresses share one; a repeated name would
    // leave the set smaller than the list.
    std::set<std::string> names;
    for (const char* address : addresses) {
        SCOPED_TRACE(address);
        const std::string name = CommendAppList::IconFileName(address);
        ASSERT_EQ(name.compare(0, std::strlen(CommendAppList::kIconFolder), CommendAppList::kIconFolder), 0);
        const std::string file = name.substr(std::strlen(CommendAppList::kIconFolder));
        EXPECT_EQ(file.size(), 32u);
        // With nothing but lower-case hex digits after the folder, the name cannot hold a slash or
        // a dot and so cannot step out of the folder.
        EXPECT_EQ(file.find_first_not_of("0123456789abcdef"), std::string::npos);
        names.insert(name);
    }
    EXPECT_EQ(names.size(), std::size(addresses));

    // An answer for an address that names the score cache leaves the cache alone.
    std::ofstream(driver.writablePath() + "NetBestValue.db") << "cache";
    // No page is opened in this test, so the database that the answer handler writes to is made
    // here.
    ASSERT_TRUE(CommendAppList::MakeDatabase(CommendAppList::kDatabase));
    app_info app;
    // Clears the fields the test does not set, so they read as empty or zero.
    std::memset(&app, 0, sizeof app);
    std::strcpy(app.name, "Evil");
    std::strcpy(app.pictureUrl, "http://x/NetBestValue.db");
    const std::string body = "not a cache";
    // Calls the handler directly with a successful answer and a flag saying that the page is still
    // there. The body is no picture, yet it is stored, as the checks below show.
    CommendAppList::OnIconAnswer(app, 200, true, std::vector<char>(body.begin(), body.end()), "",
                                 std::make_shared<bool>(true), __FILE__);
    std::ifstream cache(driver.writablePath() + "NetBestValue.db");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(cache), std::istreambuf_iterator<char>()), "cache");
    AppInfoList rows;
    ASSERT_EQ(CommendAppList::ReadRows(CommendAppList::DatabasePath().c_str(), CommendAppList::kTable, rows, __FILE__), 0);
    ASSERT_EQ(rows.size(), 1u);
    // The row must hold the hashed name, since that is how a later opening finds the file.
    EXPECT_STREQ(rows[0]->localPicture, CommendAppList::IconFileName(app.pictureUrl).c_str());
    EXPECT_TRUE(std::filesystem::exists(driver.writablePath() + rows[0]->localPicture));
    // This list is reached through the class, not through a page, so the entry is removed here
    // rather than left for a later test.
    CommendAppList::PendingIcons().clear();
}

TEST_F(CommendApps, LeavingThePageDropsTheIconsStillOnTheirWay) {
    // The icons come one after the other; the second is still on its way when the page is left.
    files->put("/icon/b.png", support::HttpAnswer::SlowBody(picture(), 10, 3000));
    int backs = 0;
    CMoreExcitingLayer* page = open(false, [&] { ++backs; });
    ASSERT_TRUE(page);
    // Two requests mean that the second icon has been asked for, while its slow body keeps it from
    // being complete.
    ASSERT_TRUE(framesUntil([&] { return iconRequests() >= 2; }));
    ASSERT_FALSE(std::filesystem::exists(driver.writablePath() + CommendAppList::IconFileName(icons.url("/icon/b.png"))));
    page->HandleBack();
    EXPECT_EQ(backs, 1);
    // Gives anything still queued for the main thread 30 frames in which it could wrongly be
    // written.
    for (int i = 0; i < 30; ++i) driver.step();
    EXPECT_FALSE(std::filesystem::exists(driver.writablePath() + CommendAppList::IconFileName(icons.url("/icon/b.png"))));
    EXPECT_EQ(CommendAppList::PendingIcons().count("O'Neil"), 0u);
    AppInfoList rows;
    CommendAppList::ReadRows(CommendAppList::DatabasePath().c_str(), CommendAppList::kTable, rows, __FILE__);
    EXPECT_EQ(CommendAppList::FindByName(rows, "O'Neil"), nullptr);
    // However late it comes, an answer for a page that has gone writes nothing.
    const std::string body = picture();
    // Entry 1 is O'Neil, the second record served. Status and body are those of a good answer, so
    // the false flag is the one reason to write nothing.
    CommendAppList::OnIconAnswer(*page->getAppList()[1], 200, true, std::vector<char>(body.begin(), body.end()), "",
                                 std::make_shared<bool>(false), __FILE__);
    EXPECT_FALSE(std::filesystem::exists(driver.writablePath() + CommendAppList::IconFileName(icons.url("/icon/b.png"))));
}

TEST_F(CommendApps, ASilentServiceLeavesBothPagesOnTheirTitleAndBackButtonAfterTheTimeOut) {
    // The service takes the request and never replies, so only the time-out can end the wait.
    appList.SetHandler([](const support::Bytes&) { return support::PeerAction::Silence(); });
    for (bool tetris : {false, true}) {
        SCOPED_TRACE(tetris ? "block games' page" : "recommended-apps page");
        // Without this, the line logged by the first page would satisfy the check for the second.
        engine::Log::clear();
        CMoreExcitingLayer* page = open(tetris);  // the request waits out the client's reply time-out
        ASSERT_TRUE(page);
        EXPECT_TRUE(engine::Log::contains("CMoreExcitingLayer: 0 apps listed")) << "the page still waits";
        EXPECT_EQ(page->getScrollView(), nullptr);
        EXPECT_NE(page->getChildByName("title"), nullptr);
        EXPECT_NE(page->getChildByName("btn_back"), nullptr);
        EXPECT_EQ(iconRequests(), 0u);
        page->removeFromParent();
    }
}

TEST_F(CommendApps, BothPagesCallTheirBackCallbackFromTheKeyAndTheButton) {
    for (bool tetris : {false, true}) {
        SCOPED_TRACE(tetris ? "block games' page" : "recommended-apps page");
        int backs = 0;
        CMoreExcitingLayer* page = open(tetris, [&] { ++backs; });
        ASSERT_TRUE(page);
        // The callback only counts, so the page stays in the scene after the key and the button
        // can be tried on the same page.
        driver.pressBack();
        page->touchEventBack(nullptr, engine::ui::Widget::TouchEventType::ENDED);
        EXPECT_EQ(backs, 2);
        // Where to go next is left to the callback: the page itself must not have changed the
        // running scene.
        EXPECT_EQ(driver.runningScene(), scene);
        page->removeFromParent();
    }
}

TEST_F(CommendApps, OnA720WideScreenTheBlockGamesRowsMatchTheOtherPage) {
    // Holding both answers back keeps the icons from arriving, so the two rows are compared in the
    // same state.
    files->put("/icon/a.png", support::HttpAnswer::Hold());
    files->put("/icon/b.png", support::HttpAnswer::Hold());
    CMoreExcitingLayer* plain = open(false);
    CMoreExcitingLayer* tetris = open(true);
    ASSERT_TRUE(plain && tetris && plain->getScrollView() && tetris->getScrollView());
    engine::Node* a = plain->getScrollView()->getInnerContainer()->getChildByName("Blocks");
    engine::Node* b = tetris->getScrollView()->getInnerContainer()->getChildByName("Blocks");
    ASSERT_TRUE(a && b);
    // The loop below indexes both lists by the length of the first, so unequal lengths must stop
    // the test here.
    ASSERT_EQ(a->getChildren().size(), b->getChildren().size());
    for (size_t i = 0; i < a->getChildren().size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FLOAT_EQ(a->getChildren()[i]->getPositionX(), b->getChildren()[i]->getPositionX());
        EXPECT_FLOAT_EQ(a->getChildren()[i]->getPositionY(), b->getChildren()[i]->getPositionY());
    }
}

}  // namespace
