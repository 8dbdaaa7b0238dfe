// Unpacking a level pack held in memory into a game's folder: what is written, what is left out,
// and packages that must install nothing at all.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/testing/TestDriver.h"
#include "services/CCheckUpdateLevels.h"
#include "support/ZipBuilder.h"

using support::MakeZip;
using support::ZipEntry;

namespace {

using Bytes = std::vector<unsigned char>;

// Offsets of the central directory entries (signature PK\1\2) in archive order.
std::vector<size_t> centralEntries(const Bytes& zip) {
    std::vector<size_t> at;
    // Adding 4 to i, instead of taking 4 from the size, keeps an archive shorter than 4 bytes from
    // wrapping the unsigned size around. Content holding the same four bytes would be counted too,
    // so the entries used here must not contain them.
    for (size_t i = 0; i + 4 <= zip.size(); ++i)
        if (zip[i] == 'P' && zip[i + 1] == 'K' && zip[i + 2] == 1 && zip[i + 3] == 2) at.push_back(i);
    return at;
}

// Writes the low byte first, as zip files store numbers, whatever the machine's own order:
// 0x12345678 becomes 78 56 34 12. The four bytes from at must lie inside the archive.
void putLe32(Bytes& zip, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) zip[at + i] = static_cast<unsigned char>(v >> (8 * i));
}

// The second entry's stored CRC no longer matches its content.
Bytes damagedSecondEntry() {
    Bytes zip = MakeZip({{"lv/one.txt", "first"}, {"lv/two.txt", "second entry"}});
    // The CRC stands 16 bytes into a central directory entry. The first entry stays intact, so the
    // fault shows only after a good one.
    putLe32(zip, centralEntries(zip).at(1) + 16, 0x12345678);
    return zip;
}

// The one entry claims to unpack to nearly 4 GiB.
Bytes claimsHugeSize() {
    Bytes zip = MakeZip({{"lv/one.txt", "small"}});
    // The unpacked size stands 24 bytes into a central directory entry. Only the claim changes;
    // the content is still the five bytes of "small".
    putLe32(zip, centralEntries(zip).at(0) + 24, 0xFFFFFF00u);
    return zip;
}

// Begins with the letters PK, but a space follows where a zip signature has a number, so checking
// two letters would not be enough to refuse it.
Bytes notAZip() {
    const std::string text = "PK this is not an archive";
    return Bytes(text.begin(), text.end());
}

class LevelPackUnzip : public ::testing::Test {
protected:
    // Ends in a slash because the tests append file names directly.
    std::string folder() const { return driver.writablePath() + "hex_update/"; }
    bool exists(const std::string& path) const { return std::filesystem::exists(driver.writablePath() + path); }
    // A missing file reads as empty text, so comparing with text that is not empty also proves
    // that the file exists.
    std::string read(const std::string& path) const {
        std::ifstream in(driver.writablePath() + path, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // Gives 1 when the package was installed and 0 when it was refused. An empty package passes
    // size 0.
    int unzip(const Bytes& zip) {
        return ns_common::UnZipFromMemBuf(reinterpret_cast<const char*>(zip.data()), static_cast<int>(zip.size()),
                                          folder());
    }
    engine::testing::TestDriver driver;
};

TEST_F(LevelPackUnzip, SafeEntriesAreWrittenUnderTheGameFolderAndUnsafeOnesNowhere) {
    const struct {
        const char* name;
        std::vector<ZipEntry> entries;
        // Paths start at the writable folder, not the game's, so that a file that escaped can be
        // named: "../x" would land beside hex_update, as "x".
        std::vector<std::pair<std::string, std::string>> written;  // path under the writable folder
        std::vector<std::string> absent;
    } cases[] = {
        {"a folder and two files",
         {{"levels/", ""}, {"levels/l1.txt", "one"}, {"l2.txt", "two"}},
         {{"hex_update/levels/l1.txt", "one"}, {"hex_update/l2.txt", "two"}},
         {}},
        {"a parent step is left out", {{"../x", "evil"}, {"ok.txt", "ok"}}, {{"hex_update/ok.txt", "ok"}}, {"x"}},
        {"an absolute name is left out", {{"/abs", "evil"}, {"ok.txt", "ok"}}, {{"hex_update/ok.txt", "ok"}}, {"abs"}},
        {"a backslash parent step is left out",
         {{"a\\..\\..\\b", "evil"}, {"ok.txt", "ok"}},
         {{"hex_update/ok.txt", "ok"}},
         {"b", "hex_update/b"}},
        {"a folder given with a backslash", {{"deep\\", ""}, {"deep\\l.txt", "d"}}, {{"hex_update/deep/l.txt", "d"}}, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Several cases write ok.txt with the same text, so a file left by an earlier case would
        // hide a failure.
        std::filesystem::remove_all(folder());
        // An unsafe entry is skipped without failing the package: the result is still 1 and the
        // other entries are written.
        ASSERT_EQ(unzip(MakeZip(c.entries)), 1);
        for (const auto& w : c.written) EXPECT_EQ(read(w.first), w.second) << w.first;
        for (const auto& a : c.absent) EXPECT_FALSE(exists(a)) << a;
    }
    // The folder of the last case is still there, since clearing happens at the start of a pass.
    // The name "deep\" must have become a real directory.
    EXPECT_TRUE(std::filesystem::is_directory(folder() + "deep"));
}

TEST_F(LevelPackUnzip, ABadPackageInstallsNothingAndKeepsTheEarlierFiles) {
    const std::string overCap(ns_common::kMaxLevelEntrySize + 1, '\0');
    const std::string justUnderCap(ns_common::kMaxLevelEntrySize, '\0');
    std::vector<ZipEntry> overTotal;
    // Adds entries exactly as large as one may be until their sum passes the limit. With limits of
    // 4 and 10 that would be three entries, 12 in all, so only the total is at fault.
    for (size_t total = 0; total <= ns_common::kMaxLevelPackSize; total += justUnderCap.size())
        overTotal.push_back({"big" + std::to_string(overTotal.size()) + ".bin", justUnderCap});
    const struct {
        const char* name;
        Bytes zip;
    } cases[] = {
        {"a damaged entry after a good one", damagedSecondEntry()},
        {"an entry claiming a huge size", claimsHugeSize()},
        {"an entry over the size an entry may have", MakeZip({{"lv/one.txt", "first"}, {"lv/big.bin", overCap}})},
        {"entries together over the size of a package", MakeZip(overTotal)},
        {"not a zip at all", notAZip()},
        {"nothing", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::remove_all(folder());
        std::filesystem::create_directories(folder() + "lv");
        // This file has the same name as the good first entry of several packages. If entries were
        // written before the whole package was checked, "earlier" would be replaced by "first".
        std::ofstream(folder() + "lv/one.txt") << "earlier";
        EXPECT_EQ(unzip(c.zip), 0);
        EXPECT_EQ(read("hex_update/lv/one.txt"), "earlier");
        EXPECT_FALSE(exists("hex_update/lv/two.txt"));
        EXPECT_FALSE(exists("hex_update/lv/big.bin"));
        // The first entry of the package that is too large as a whole; it is acceptable by itself,
        // yet must not be left behind.
        EXPECT_FALSE(exists("hex_update/big0.bin"));
    }
}

TEST_F(LevelPackUnzip, AZipFileOnDiskUnpacksLikeOneInMemory) {
    const Bytes zip = MakeZip({{"l.txt", "level"}});
    // The stream is a temporary that closes at the end of this statement, so the file is complete
    // before it is unpacked.
    std::ofstream(driver.writablePath() + "pack.zip", std::ios::binary)
        .write(reinterpret_cast<const char*>(zip.data()), static_cast<std::streamsize>(zip.size()));
    EXPECT_EQ(ns_common::UnZipFromFile(driver.writablePath() + "pack.zip", folder()), 1);
    EXPECT_EQ(read("hex_update/l.txt"), "level");
    EXPECT_EQ(ns_common::UnZipFromFile(driver.writablePath() + "missing.zip", folder()), 0);
}

}  // namespace
