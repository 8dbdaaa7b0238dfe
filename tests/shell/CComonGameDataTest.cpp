// The common JSON store: typed values, its record file across store objects, and files that do
// not hold an object.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "common/CFileRD.h"
#include "engine/testing/TestDriver.h"
#include "shell/CCommonDataManager.h"
#include "shell/CComonGameData.h"

namespace {

using ns_common::CComonGameData;
using ns_common::CCommonDataManager;

// The record file's payload as text.
std::string recordOf(const char* name) {
    // A record that can't be read comes back as an empty string, so the comparison in the calling
    // test fails instead of crashing. Whatever buffer Read handed out is given back through
    // ReleaseBuff, even when Read itself reported failure.
    CFileRD file(name);
    char* text = nullptr;
    int length = 0;
    std::string out;
    if (file.Read(text, length)) out.assign(text, static_cast<size_t>(length));
    if (text) CFileRD::ReleaseBuff(text);
    return out;
}

// The ASSERT leaves only this helper: after a failed write the calling test goes on, with the
// failure recorded.
void writeRecord(const char* name, const std::string& payload) {
    CFileRD file(name);
    ASSERT_TRUE(file.Write(payload.data(), static_cast<int>(payload.size()), false));
}

// gtest builds a new fixture for each test, so each gets a driver of its own, and it outlives the
// stores declared in the test body.
class CComonGameDataTest : public ::testing::Test {
protected:
    engine::testing::TestDriver m_driver;
};

TEST_F(CComonGameDataTest, ANewStoreAnswersTheDefaults) {
    CComonGameData store("fresh.json");
    EXPECT_EQ(store.Init("fresh.json"), -1);  // nothing to read yet
    EXPECT_EQ(store.GetIntForkey("x", 7), 7);
    EXPECT_EQ(store.GetDoubleForkey("x", 2.5), 2.5);
    EXPECT_EQ(store.GetStrForKey("x", "none"), "none");
}

// The getters don't convert between kinds. Each default differs from what a conversion would give:
// "i" read as a double must be 1.5, not 3.0, and "d" read as an integer must be -1, not the 0 that
// cutting 0.25 would give.
TEST_F(CComonGameDataTest, AValueIsReadOnlyAsItsOwnKind) {
    CComonGameData store("kinds.json");
    EXPECT_EQ(store.SetIntForKey("i", 3), 0);
    EXPECT_EQ(store.SetDoubleForKey("d", 0.25), 0);
    EXPECT_EQ(store.SetStrForKey("s", "文字"), 0);
    EXPECT_EQ(store.GetIntForkey("i", -1), 3);
    EXPECT_EQ(store.GetDoubleForkey("i", 1.5), 1.5);  // an integer is not a double
    EXPECT_EQ(store.GetStrForKey("i", "no"), "no");
    EXPECT_EQ(store.GetDoubleForkey("d", -1), 0.25);
    EXPECT_EQ(store.GetIntForkey("d", -1), -1);
    EXPECT_EQ(store.GetStrForKey("s", ""), "文字");
    EXPECT_EQ(store.GetIntForkey("s", -1), -1);
}

TEST_F(CComonGameDataTest, SettingAKeyAgainReplacesItsValueAndKind) {
    CComonGameData store("replace.json");
    store.SetIntForKey("k", 1);
    store.SetStrForKey("k", "now a text");
    // The former integer must be gone, not merely shadowed by the text, so the default comes back.
    EXPECT_EQ(store.GetIntForkey("k", -1), -1);
    EXPECT_EQ(store.GetStrForKey("k", ""), "now a text");
    store.SetIntForKey("k", 2);
    EXPECT_EQ(store.GetIntForkey("k", -1), 2);
}

TEST_F(CComonGameDataTest, TheValuesAreInTheFileForTheNextStore) {
    {
        CComonGameData store("kept.json");
        store.SetIntForKey("level", 12);
        store.SetDoubleForKey("ratio", 0.5);
        store.SetStrForKey("name", "a \"quoted\" name");
        // Setting the key again must change its value in place: 13 replaces 12, and "level" stays
        // the first key in the file.
        store.SetIntForKey("level", 13);
    }  // going away writes what is pending
    // The whole text is compared, so this also pins the key order, the absence of blanks and the
    // escaping of the inner quotes.
    EXPECT_EQ(recordOf("kept.json"), R"({"level":13,"ratio":0.5,"name":"a \"quoted\" name"})");
    CComonGameData again("kept.json");
    EXPECT_EQ(again.Init("kept.json"), 0);
    EXPECT_EQ(again.GetIntForkey("level", 0), 13);
    EXPECT_EQ(again.GetDoubleForkey("ratio", 0), 0.5);
    EXPECT_EQ(again.GetStrForKey("name", ""), "a \"quoted\" name");
}

TEST_F(CComonGameDataTest, ANonFiniteNumberIsRefusedAndTheOtherValuesStayInTheFile) {
    // NaN and the two infinities have no JSON form, so writing one would spoil the whole record.
    const double refused[] = {std::nan(""), HUGE_VAL, -HUGE_VAL};
    for (double value : refused) {
        {
            CComonGameData store("finite.json");
            store.SetIntForKey("level", 12);
            // Refusal has two parts: the call answers -1, and the key stays unset, so the read
            // below gets its default 7.0.
            EXPECT_EQ(store.SetDoubleForKey("ratio", value), -1) << value;
            EXPECT_EQ(store.GetDoubleForkey("ratio", 7.0), 7.0) << value;
        }
        // This store gets no Init call and still has to answer 12 from the file that the store
        // above wrote on leaving its scope.
        CComonGameData again("finite.json");
        EXPECT_EQ(again.GetIntForkey("level", 0), 12) << "a cut file lost the other values after " << value;
    }
}

TEST_F(CComonGameDataTest, AFileWithoutAnObjectFailsToLoadAndTheStoreStartsEmpty) {
    struct Case {
        const char* what;
        const char* payload;
    } cases[] = {{"an array", "[1,2,3]"}, {"broken JSON", "{\"a\":"}, {"a number", "5"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // Each round needs its own bad payload written first, because the round before left a
        // proper object in the same file.
        writeRecord("odd.json", c.payload);
        {
            CComonGameData store("odd.json");
            EXPECT_EQ(store.Init("odd.json"), -1);
            // The broken payload does name the key "a", so the default 9 also shows that nothing
            // of a half-parsed text is kept.
            EXPECT_EQ(store.GetIntForkey("a", 9), 9);
            // Still a working store: a change is kept and written as an object.
            EXPECT_EQ(store.SetIntForKey("a", 1), 0);
            EXPECT_EQ(store.GetIntForkey("a", 9), 1);
        }
        EXPECT_EQ(recordOf("odd.json"), R"({"a":1})");
    }
}

TEST_F(CComonGameDataTest, AfterUninitChangesStayInMemoryOnly) {
    CComonGameData store("closed.json");
    store.SetIntForKey("a", 1);
    EXPECT_EQ(store.Uninit(), 0);
    EXPECT_EQ(store.SetIntForKey("a", 2), 0);
    EXPECT_EQ(store.GetIntForkey("a", 0), 2);
    // After Uninit an explicit write fails as well, so the record keeps the 1 that was set before
    // it, although memory already holds 2. The file is read while the store still exists.
    EXPECT_EQ(store.WriteFile(), -1);
    EXPECT_EQ(recordOf("closed.json"), R"({"a":1})");
}

TEST_F(CComonGameDataTest, TheManagerHandsOutOneStorePerFile) {
    CComonGameData* a = CCommonDataManager::GetInstance()->GetCommonData("m1.json");
    CComonGameData* b = CCommonDataManager::GetInstance()->GetCommonData("m2.json");
    ASSERT_NE(a, nullptr);
    ASSERT_NE(b, nullptr);
    EXPECT_NE(a, b);
    // The same name must give the same pointer. The value set through it is then seen by a second
    // lookup, while the other file's store still answers its default.
    EXPECT_EQ(CCommonDataManager::GetInstance()->GetCommonData("m1.json"), a);
    a->SetIntForKey("n", 5);
    EXPECT_EQ(CCommonDataManager::GetInstance()->GetCommonData("m1.json")->GetIntForkey("n", 0), 5);
    EXPECT_EQ(b->GetIntForkey("n", 0), 0);
}

}  // namespace
