/*
 * Builds zip archives in memory, opens them with createWithBuffer and reads single entries with
 * getFileData. Failure comes at two levels: data that is no archive gives no ZipFile at all, while
 * an archive with a bad name or damaged content still opens and refuses only the entry concerned.
 */
#include <gtest/gtest.h>

#include "engine/ZipUtils.h"
#include "support/ZipBuilder.h"

using engine::ZipFile;

namespace {

using support::MakeZip;

TEST(ZipFile, EntriesAreListedInArchiveOrderAndReadWhole) {
    const std::string big(200000, 'q');  // longer than one read chunk
    auto bytes = MakeZip({{"hex_update/", ""}, {"hex_update/level1.tmx", "<map/>"}, {"hex_update/big.bin", big}});
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->listFiles(),
              (std::vector<std::string>{"hex_update/", "hex_update/level1.tmx", "hex_update/big.bin"}));
    std::vector<unsigned char> out;
    ASSERT_TRUE(zip->getFileData("hex_update/level1.tmx", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "<map/>");
    // The same vector is used again: it must hold exactly the 200000 bytes of this entry, with
    // nothing left of the "<map/>" read before.
    ASSERT_TRUE(zip->getFileData("hex_update/big.bin", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), big);
    EXPECT_FALSE(zip->getFileData("hex_update/missing.tmx", &out));
}

TEST(ZipFile, BufferMayGoAwayOnceTheArchiveIsOpen) {
    auto bytes = MakeZip({{"a.txt", "alpha"}});
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);
    // The bytes are first zeroed and then freed, so an archive that still read from the caller's
    // buffer would not find "alpha".
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    std::vector<unsigned char> out;
    ASSERT_TRUE(zip->getFileData("a.txt", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "alpha");
}

TEST(ZipFile, EntryNamesThatLeaveTheFolderAreRefused) {
    // The third name enters a folder but climbs out by two; the last has two dots inside a file
    // name, which is no step upward.
    auto bytes = MakeZip({{"../evil.txt", "x"}, {"/etc/evil", "x"}, {"ok/../../evil", "x"}, {"ok/a..b.txt", "fine"}});
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);
    std::vector<unsigned char> out;
    EXPECT_FALSE(zip->getFileData("../evil.txt", &out));
    EXPECT_FALSE(zip->getFileData("/etc/evil", &out));
    EXPECT_FALSE(zip->getFileData("ok/../../evil", &out));
    EXPECT_TRUE(zip->getFileData("ok/a..b.txt", &out));
}

// A ".." between separators is refused even where the path would stay inside, as in "a/../b".
// Backslashes count as separators, and absolute paths, drive prefixes and the empty name are
// refused too.
TEST(ZipFile, SafeNameRules) {
    const struct {
        const char* name;
        bool safe;
    } cases[] = {
        {"level.json", true},   {"dir/", true},          {"a..b", true},       {"..", false},
        {"../x", false},        {"a/../b", false},       {"a\\..\\b", false},  {"a/..", false},
        {"/abs", false},        {"\\abs", false},        {"C:/win", false},    {"", false},
    };
    for (const auto& c : cases) EXPECT_EQ(ZipFile::isSafeEntryName(c.name), c.safe) << c.name;
}

TEST(ZipFile, DataThatIsNotAZipIsRefused) {
    const std::string junk = "not a zip archive at all, just some text";
    EXPECT_FALSE(ZipFile::createWithBuffer(junk.data(), junk.size()));
    // A null buffer is refused even with a length, and a real buffer is refused when its length is
    // 0.
    EXPECT_FALSE(ZipFile::createWithBuffer(nullptr, 10));
    EXPECT_FALSE(ZipFile::createWithBuffer(junk.data(), 0));
}

TEST(ZipFile, DamagedEntryDataIsNotReturnedAsGood) {
    const std::string content(5000, 'z');
    auto bytes = MakeZip({{"stored.txt", content}});
    // Flip bytes in the middle of the compressed data (after the 30-byte local header and name).
    ASSERT_GT(bytes.size(), 100u);
    // The header's 30 bytes and the 10 of "stored.txt" make 40, so index 45 lies past both and the
    // entry is still found by name.
    for (size_t i = 45; i < 60; ++i) bytes[i] ^= 0x5a;
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);  // the central directory is intact
    std::vector<unsigned char> out{1};
    EXPECT_FALSE(zip->getFileData("stored.txt", &out));
    // The vector started with a single 1 and must still hold it: a failed read leaves the caller's
    // data alone.
    EXPECT_EQ(out, std::vector<unsigned char>{1});
}

}  // namespace
