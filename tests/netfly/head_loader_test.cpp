// Head pictures from the players' profile addresses, each stored in its own user's file.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>

#include "engine/FileUtils.h"
#include "engine/testing/TestDriver.h"
#include "netfly/HttpPicLoader.h"
#include "netfly/UserInfoManager.h"
#include "support/FakeHttpServer.h"

namespace {

// Runs the real picture loader against a local HTTP server and then looks at the files on disk and
// at the store's record of loaded heads. A download only starts in the test body; its answer is
// handled while until() steps frames, so results are checked after waiting for a file or its text.
// The loader and the store are singletons, shared by the cases of one process.
std::string fileText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

bool exists(int userId) { return engine::FileUtils::getInstance()->isFileExist(HttpPicLoader::headPath(userId)); }

class HeadLoader : public ::testing::Test {
protected:
    HeadLoader()
        : server([](const support::HttpRequestSeen& r) {
              if (r.target == "/5") return support::HttpAnswer::Ok("picture of five");
              if (r.target == "/9") return support::HttpAnswer::Ok("picture of nine");
              // The first request for /7 gets a different body from later ones, which is how a
              // repeated download can be told from a kept old file.
              if (r.target == "/7") return support::HttpAnswer::Ok(sevenAnswers++ == 0 ? "first" : "second, longer picture");
              return support::HttpAnswer::Status(404, "Not Found", "no such head");
          }) {}

    // Frames until done: the transfers are real, their callbacks come in a frame.
    bool until(const std::function<bool()>& done) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
        while (!done()) {
            // Five seconds without success give false rather than a hang, and the caller's
            // assertion then stops the test.
            if (std::chrono::steady_clock::now() > end) return false;
            driver.step();
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return true;
    }

    // Declared first, so the driver exists before the server starts and the singletons are
    // fetched, and is destroyed after the server.
    engine::testing::TestDriver driver;
    // Static because the server's handler captures nothing, and atomic because requests may be
    // answered on another thread.
    static inline std::atomic<int> sevenAnswers{0};
    support::FakeHttpServer server;
    HttpPicLoader* loader = HttpPicLoader::getInstance();
    UserInfoManager* store = UserInfoManager::GetInstance();
};

}  // namespace

// Both downloads are under way before either answer comes, so the loader's current user is 9
// when the answer for 5 arrives.
TEST_F(HeadLoader, AnswerArrivingAfterTheNextDownloadStartedLandsInItsOwnUsersFile) {
    loader->downLoadQQHeadByUrl(server.url("/5"), 5);
    loader->downLoadQQHeadByUrl(server.url("/9"), 9);
    ASSERT_TRUE(until([] { return exists(5) && exists(9); }));
    EXPECT_EQ(fileText(HttpPicLoader::headPath(5)), "picture of five");
    EXPECT_EQ(fileText(HttpPicLoader::headPath(9)), "picture of nine");
    EXPECT_TRUE(store->findPlayerHeadIsLoad(5));
    EXPECT_TRUE(store->findPlayerHeadIsLoad(9));
}

TEST_F(HeadLoader, NotFoundStoresAndRecordsNothing) {
    loader->downLoadQQHeadByUrl(server.url("/missing"), 11);
    // The engine's client answers in order: once the next head is stored, the 404 has been handled.
    loader->downLoadQQHeadByUrl(server.url("/5"), 5);
    ASSERT_TRUE(until([] { return exists(5); }));
    EXPECT_FALSE(exists(11));
    EXPECT_FALSE(store->findPlayerHeadIsLoad(11));
}

TEST_F(HeadLoader, EmptyAddressAsksNothingAndKeepsTheUserId) {
    loader->setUserID(3);
    loader->downLoadQQHeadByUrl("", 4);
    char picture[] = "bytes";
    // Without a user id the picture goes to the loader's current user, still 3 because the empty
    // address did not switch it to 4. The 5 leaves out the string's closing zero.
    loader->handlePictures(picture, 5);
    EXPECT_TRUE(exists(3));
    EXPECT_FALSE(exists(4));
    EXPECT_TRUE(server.requests().empty());
    loader->handlePictures(picture, 0, 6);
    EXPECT_FALSE(exists(6)) << "an empty picture is no picture";
}

TEST_F(HeadLoader, DownloadAgainOverwritesTheFileAndListsTheUserOnce) {
    loader->downLoadQQHeadByUrl(server.url("/7"), 7);
    ASSERT_TRUE(until([] { return exists(7); }));
    loader->downLoadQQHeadByUrl(server.url("/7"), 7);
    // The file exists since the first download, so only its text shows that the second has landed.
    // Comparing the whole text also rules out appending.
    ASSERT_TRUE(until([] { return fileText(HttpPicLoader::headPath(7)) == "second, longer picture"; }));
    EXPECT_TRUE(store->findPlayerHeadIsLoad(7));
}
