// A refresh of the ad-slot lists and the share configuration over HTTP through the Java part,
// against the fake ad-list server on loopback.
#include <future>
#include <string>
#include <vector>

#include "android/launcher/JvmLauncher.h"
#include "common/PUB_AppInfo.h"
#include "remote_support.h"
#include "shell/MyUserHelper.h"
#include "support/FakeHttpServer.h"
#include "support/JvmEnvironment.h"

using ns_common::VykCommonParamGet;
using remotetest::RemoteTest;
using remotetest::utc;
using support::AdListText;
using support::HttpAnswer;

namespace {

// Initialising this at namespace scope makes the call before main runs, so the choice of the Java
// side is settled before the first test.
static const bool kJvm = support::useJvm();

// Binary mode keeps the carriage returns that the expected texts contain. A file that does not
// exist reads as an empty string, which the tests use to mean that nothing was written.
std::string readFileIn(const engine::testing::TestDriver& driver, const std::string& name) {
    std::ifstream in(driver.writablePath() + name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class AdRefresh : public RemoteTest {
protected:
    void SetUp() override {
        RemoteTest::SetUp();
        jvm::setConfig("channel", "google");
        // The settings are read, changed and written back whole, so the fields not named here keep
        // their values.
        RemoteConfigSettings remote = GetRemoteConfigSettings();
        remote.adListServerUrl = server.url("");
        remote.shareServerUrl = server.url("");
        SetRemoteConfigSettings(remote);
        // The language has to be known before the loop below, because it is part of the path of
        // each list for slots 11 to 18. Those get empty lists so that a refresh can find
        // everything it asks for.
        language = PUB_GetSysLanguageStr();
        files->put("/vyk/adsinfo1.txt",
                   AdListText("2", "2,1", {{"http://one", "http://one/l", server.url("/pic/1.png")},
                                           {"http://two", "http://two/l", server.url("/pic/2.png")}}));
        for (int slot = 11; slot <= 18; ++slot) files->put(listPath(slot, language), "version:0;");
        files->put("/pic/1.png", "PNG-ONE");
        files->put("/pic/2.png", "PNG-TWO");
    }

    std::string listPath(int slot, const std::string& last) const {
        return "/vyk/adsconfig-google/" + std::to_string(slot) + "/adsinfo-" + last + ".txt";
    }
    // Compares the path without its query. When there is no question mark, find returns npos and
    // substr keeps the whole target.
    bool asked(const std::string& path) {
        for (const auto& r : server.requests())
            if (r.target.substr(0, r.target.find('?')) == path) return true;
        return false;
    }

    // Members are destroyed in reverse order, so the Java scope declared first outlives the
    // server. The file table must come before the server, whose initialiser uses it, and sharing
    // the pointer lets a test change what is served while the server runs.
    support::JvmScope scope;
    std::shared_ptr<support::ServedFiles> files = std::make_shared<support::ServedFiles>();
    support::FakeHttpServer server{support::ServeFiles(files)};
    std::string language;
};

TEST_F(AdRefresh, ARefreshIsCompleteOnlyWhenEveryListAndPictureArrived) {
    const struct {
        const char* name;
        bool slot11Missing;
        bool pictureMissing;
        bool complete;
    } cases[] = {
        {"everything there", false, false, true},
        {"a list falls back to the common list", true, false, false},
        {"a picture is missing", false, true, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each row makes its own driver, because the later rows expect no stored date although the
        // first row has written one.
        engine::testing::TestDriver fresh;
        if (c.slot11Missing) {
            files->remove(listPath(11, language));
            files->put(listPath(11, "common"),
                       AdListText("c1", "1", {{"pkg.c", "C", "http://c", server.url("/pic/c.png")}}));
            files->put("/pic/c.png", "PNG-C");
        }
        if (c.pictureMissing) files->remove("/pic/2.png");
        VykCommonParamGet config;
        config.checkMoreAds();
        const std::string date = readFileIn(fresh, "moreadsupdatetime.txt");
        // The date is stored only after a complete refresh. A list taken from the common fallback
        // or a missing picture leaves it unwritten, so the next refresh is not skipped.
        EXPECT_EQ(date, c.complete ? "\r\nUpdateAdsTime=10\r\n" : "");
        EXPECT_EQ(config.slotView(0).ready, !c.pictureMissing);
        if (!c.pictureMissing) {
            EXPECT_EQ(readFileIn(fresh, "adsinfo1.txt"),
                      "version:2;order:2,1;item:http://one,http://one/l,http://one/l,1;"
                      "item:http://two,http://two/l,http://two/l,2;");
            // Views and picture names count from zero: slotView(0) is slot 1, and picads1_1 is the
            // second item of the list. The picture number follows the item's place in the list,
            // not the order field "2,1".
            EXPECT_EQ(readFileIn(fresh, "picads1_1_s.png"), "PNG-TWO");
        } else {
            // One missing picture holds back the whole list: no file is written and the version
            // stays "0". The next refresh therefore sees the list as new and fetches it again.
            EXPECT_EQ(readFileIn(fresh, "adsinfo1.txt"), "");
            EXPECT_EQ(config.slotView(0).version, "0");
            // The next refresh fetches the list again and, with the picture back, completes.
            files->put("/pic/2.png", "PNG-TWO");
            config.checkMoreAds();
            EXPECT_TRUE(config.slotView(0).ready);
            EXPECT_EQ(readFileIn(fresh, "moreadsupdatetime.txt"), "\r\nUpdateAdsTime=10\r\n");
        }
        if (c.slot11Missing) {
            EXPECT_TRUE(asked(listPath(11, "common")));
            // The common list is usable, since its version c1 is taken over, but the slot is not
            // marked complete, which is what keeps the date from being stored in this row.
            EXPECT_EQ(config.slotView(10).version, "c1");
            EXPECT_FALSE(config.slotView(10).complete);
        }
        // Slot 1 is asked for with the app's package and platform.
        bool sawQuery = false;
        for (const auto& r : server.requests())
            sawQuery = sawQuery || r.target == "/vyk/adsinfo1.txt?key=com.quenzil.flychess&platform=android";
        EXPECT_TRUE(sawQuery);
        // The server's files are shared by all rows, so the language list is put back here;
        // otherwise the next row would fall back to the common list as well.
        files->put(listPath(11, language), "version:0;");
    }
}

TEST_F(AdRefresh, OnlyWebAddressesAreFetchedAsPictures) {
    // The address points at a file that really exists, so the missing picture shows that the
    // address was refused and not that the read failed.
    const std::string secret = writable() + "secret.txt";
    writeFile("secret.txt", "not a picture");
    files->put("/vyk/adsinfo1.txt", AdListText("3", "1", {{"http://one", "http://one/l", "file://" + secret}}));
    VykCommonParamGet config;
    config.checkMoreAds();
    EXPECT_FALSE(fileExists("picads1_0_s.png"));
    EXPECT_FALSE(config.slotView(0).ready);
}

// One work pass of the parameter thread at the test clock's date.
void oneWorkPass(VykCommonParamGet& config) {
    // The pause callback signals that the work pass is over, so it must be set before the thread
    // starts. It holds the promise by reference and a promise can be fulfilled only once, so the
    // thread is stopped before this function returns.
    std::promise<void> ended;
    config.setPause([&ended](unsigned int) {
        ended.set_value();
        return false;
    });
    ASSERT_TRUE(config.startThread());
    ended.get_future().wait();
    config.stopThread();
}

TEST_F(AdRefresh, TheShareConfigurationAndTheListsAreFetchedOncePerDayOfTheMonth) {
    files->put("/ShareServer/getShare.do", "{\"vyk_sharecontent1\":\"come and play\"}");
    const struct {
        int day;
        bool shareAsked, listsAsked;
    } passes[] = {
        {10, true, true},
        {10, false, false},
        {11, true, true},
    };
    for (const auto& p : passes) {
        SCOPED_TRACE(p.day);
        PUB_SetTestClock(utc(2024, 3, p.day, 12));
        // The server keeps the requests of earlier passes, so their number is noted first and only
        // the later ones are looked at.
        const size_t before = server.requests().size();
        // A new object is made for each pass, so the second pass on day 10 can stay silent only if
        // the day was remembered outside the object.
        VykCommonParamGet config;
        oneWorkPass(config);
        bool share = false, lists = false;
        const auto seen = server.requests();
        for (size_t i = before; i < seen.size(); ++i) {
            // Searching backwards from position 0 can match only at the start, so this is a prefix
            // test.
            share = share || seen[i].target.rfind("/ShareServer/getShare.do?", 0) == 0;
            lists = lists || seen[i].target.rfind("/vyk/", 0) == 0;
        }
        EXPECT_EQ(share, p.shareAsked);
        EXPECT_EQ(lists, p.listsAsked);
    }
    EXPECT_EQ(ns_common::MyUserHelper::getInstance()->getShareContent(1), "come and play");
    bool sawQuery = false;
    for (const auto& r : server.requests())
        sawQuery = sawQuery || r.target == "/ShareServer/getShare.do?type=1&gameid=24&pkg=com.quenzil.flychess&chnl=google&lang=" +
                                               language + "&iosid=0&appver=1.0.0&vykver=1.0";
    EXPECT_TRUE(sawQuery);
}

}  // namespace
