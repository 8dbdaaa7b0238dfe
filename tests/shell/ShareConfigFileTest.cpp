// The share configuration across runs of the app: what one run stores, the next one reads, and
// a damaged file never takes the store down.
#include <gtest/gtest.h>

#include <string>

#include "common/CFileRD.h"
#include "common/PUB_Time.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "engine/testing/TestDriver.h"
#include "fresh_process.h"
#include "shell/MyUserHelper.h"
#include "shell_files.h"

namespace {

using ns_common::MyUserHelper;
using shell_test::runAsOneAppRun;

// Every case plays separate app runs against one file: a run hands a JSON text to
// setCheckShareConfig, and a later run asks the same store what it read back. The runs share
// nothing in memory that the cases rely on, so a right answer in a later run has to come from the
// file. The last case writes the file itself, in several damaged forms, to see that the store
// starts without share texts and can still replace the file.
const char kFile[] = "vyk-shareconfig.data";
// Eight days after 1 January is the 9th, which is the 9 that the first case expects from
// getCheckShareConfigTime, so the two must change together.
const time_t kNow = 1767225600 + 8 * 86400;  // 2026-01-09

class ShareConfigFileTest : public ::testing::Test {
protected:
    ShareConfigFileTest() { PUB_SetTestClock(kNow); }
    ~ShareConfigFileTest() override { PUB_ClearTestClock(); }
    engine::testing::TestDriver m_driver;
};

TEST_F(ShareConfigFileTest, AStoredShareConfigurationSurvivesTheAppClosing) {
    // The length passed on is text.size(), a count of bytes. The Chinese characters take several
    // bytes each, so a character count would cut the JSON short.
    const std::string text = R"({"vyk_shareurl1":"http://a/1","vyk_sharecontent1":"来玩飞行棋"})";
    EXPECT_EQ(runAsOneAppRun([&] {
                  MyUserHelper::getInstance()->setCheckShareConfig(text.c_str(), static_cast<int>(text.size()));
                  // The app closes straight away: the deferred write must not be lost.
              }),
              "");
    EXPECT_EQ(runAsOneAppRun([] {
                  EXPECT_EQ(MyUserHelper::getInstance()->getShareUrl(1), "http://a/1");
                  EXPECT_EQ(MyUserHelper::getInstance()->getShareContent(1), "来玩飞行棋");
                  EXPECT_EQ(MyUserHelper::getInstance()->getCheckShareConfigTime(), 9);
              }),
              "");
}

TEST_F(ShareConfigFileTest, TheLatestOfSeveralConfigurationsIsTheOneReadNextTime) {
    EXPECT_EQ(runAsOneAppRun([] {
                  // Twenty stores in one run, with no pause between them. If a write were dropped
                  // or landed out of order, the next run would read a number below 20.
                  for (int i = 1; i <= 20; ++i) {
                      std::string text = "{\"vyk_shareurl1\":\"http://a/" + std::to_string(i) + "\"}";
                      MyUserHelper::getInstance()->setCheckShareConfig(text.c_str(), static_cast<int>(text.size()));
                  }
              }),
              "");
    EXPECT_EQ(runAsOneAppRun([] { EXPECT_EQ(MyUserHelper::getInstance()->getShareUrl(1), "http://a/20"); }), "");
}

TEST_F(ShareConfigFileTest, AMalformedConfigurationIsNotStoredForTheNextRun) {
    const std::string good = R"({"vyk_shareurl1":"http://good"})";
    EXPECT_EQ(runAsOneAppRun([&] {
                  MyUserHelper::getInstance()->setCheckShareConfig(good.c_str(), static_cast<int>(good.size()));
              }),
              "");
    EXPECT_EQ(runAsOneAppRun([] {
                  // The object breaks off after the colon. It arrives in a run of its own, after
                  // the good text was stored, so the third run shows whether the bad text replaced
                  // it.
                  const std::string bad = "{\"vyk_shareurl1\":";
                  MyUserHelper::getInstance()->setCheckShareConfig(bad.c_str(), static_cast<int>(bad.size()));
              }),
              "");
    EXPECT_EQ(runAsOneAppRun([] { EXPECT_EQ(MyUserHelper::getInstance()->getShareUrl(1), "http://good"); }), "");
}

TEST_F(ShareConfigFileTest, ADamagedFileLeavesTheStoreWorkingWithoutShareTexts) {
    struct Case {
        const char* what;
        std::string record;  // written as a whole record
        // When this is not empty it wins over the record. The first four bytes are a little-endian
        // length: 16 in the case without an end mark, which matches the 16 bytes of text after it.
        // The byte count given to std::string is needed because the zero bytes would otherwise end
        // the text early.
        std::string raw;     // or these bytes as the whole file
    } cases[] = {
        {"a JSON array", "[\"vyk_shareurl1\"]", ""},
        {"broken JSON", "{\"vyk_shareurl1\":\"x", ""},
        {"a bare text", "\"vyk_shareurl1\"", ""},
        {"no end mark", "", std::string("\x10\0\0\0{\"vyk_shareurl1\"", 20)},
        {"a length beyond the file", "", std::string("\xff\xff\xff\x7f{}over", 10)},
        {"a negative length", "", std::string("\xf0\xff\xff\xff{}over", 10)},
        {"garbage", "", "\x01\x02\x03"},
    };
    // writeFile gets the full path, while CFileRD below is given the bare name; both have to reach
    // the same file.
    const std::string path = engine::FileUtils::getInstance()->getWritablePath() + kFile;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (!c.raw.empty()) {
            shell_test::writeFile(path, c.raw);
        } else {
            // The object lives only in this block, so it is destroyed before the next run opens
            // the file.
            CFileRD file(kFile);
            ASSERT_TRUE(file.Write(c.record.data(), static_cast<int>(c.record.size()), false));
        }
        EXPECT_EQ(runAsOneAppRun([] {
                      MyUserHelper* store = MyUserHelper::getInstance();
                      EXPECT_EQ(store->getShareUrl(1), "");
                      EXPECT_EQ(store->getShareContent(1), "");
                      // A fresh configuration still takes the damaged file's place.
                      const std::string good = R"({"vyk_shareurl1":"http://new"})";
                      store->setCheckShareConfig(good.c_str(), static_cast<int>(good.size()));
                      // The new text must be readable in the same run already, not just after a
                      // restart.
                      EXPECT_EQ(store->getShareUrl(1), "http://new");
                  }),
                  "");
        EXPECT_EQ(runAsOneAppRun([] { EXPECT_EQ(MyUserHelper::getInstance()->getShareUrl(1), "http://new"); }), "");
    }
}

}  // namespace
