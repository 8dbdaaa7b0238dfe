#include <gtest/gtest.h>

#include <zip.h>

#include "engine/ZipUtils.h"

using engine::ZipFile;

namespace {

struct Entry {
    std::string name;
    std::string content;  // ignored for folder entries (names ending in '/')
};

// Builds a zip archive in memory with libzip.
std::vector<unsigned char> makeZip(const std::vector<Entry>& entries) {
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* src = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_t* za = zip_open_from_source(src, ZIP_TRUNCATE, &error);
    zip_source_keep(src);
    for (const auto& e : entries) {
        if (!e.name.empty() && e.name.back() == '/') {
            zip_dir_add(za, e.name.substr(0, e.name.size() - 1).c_str(), ZIP_FL_ENC_UTF_8);
            continue;
        }
        zip_source_t* data = zip_source_buffer(za, e.content.data(), e.content.size(), 0);
        zip_file_add(za, e.name.c_str(), data, ZIP_FL_ENC_UTF_8 | ZIP_FL_OVERWRITE);
    }
    zip_close(za);
    std::vector<unsigned char> bytes;
    zip_source_open(src);
    zip_source_seek(src, 0, SEEK_END);
    bytes.resize(static_cast<size_t>(zip_source_tell(src)));
    zip_source_seek(src, 0, SEEK_SET);
    zip_source_read(src, bytes.data(), bytes.size());
    zip_source_close(src);
    zip_source_free(src);
    zip_error_fini(&error);
    return bytes;
}

TEST(ZipFile, EntriesAreListedInArchiveOrderAndReadWhole) {
    const std::string big(200000, 'q');  // longer than one read chunk
    auto bytes = makeZip({{"hex_update/", ""}, {"hex_update/level1.tmx", "<map/>"}, {"hex_update/big.bin", big}});
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);
    EXPECT_EQ(zip->listFiles(),
              (std::vector<std::string>{"hex_update/", "hex_update/level1.tmx", "hex_update/big.bin"}));
    std::vector<unsigned char> out;
    ASSERT_TRUE(zip->getFileData("hex_update/level1.tmx", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "<map/>");
    ASSERT_TRUE(zip->getFileData("hex_update/big.bin", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), big);
    EXPECT_FALSE(zip->getFileData("hex_update/missing.tmx", &out));
}

TEST(ZipFile, BufferMayGoAwayOnceTheArchiveIsOpen) {
    auto bytes = makeZip({{"a.txt", "alpha"}});
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);
    std::fill(bytes.begin(), bytes.end(), 0);
    bytes.clear();
    bytes.shrink_to_fit();
    std::vector<unsigned char> out;
    ASSERT_TRUE(zip->getFileData("a.txt", &out));
    EXPECT_EQ(std::string(out.begin(), out.end()), "alpha");
}

TEST(ZipFile, EntryNamesThatLeaveTheFolderAreRefused) {
    auto bytes = makeZip({{"../evil.txt", "x"}, {"/etc/evil", "x"}, {"ok/../../evil", "x"}, {"ok/a..b.txt", "fine"}});
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);
    std::vector<unsigned char> out;
    EXPECT_FALSE(zip->getFileData("../evil.txt", &out));
    EXPECT_FALSE(zip->getFileData("/etc/evil", &out));
    EXPECT_FALSE(zip->getFileData("ok/../../evil", &out));
    EXPECT_TRUE(zip->getFileData("ok/a..b.txt", &out));
}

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
    EXPECT_FALSE(ZipFile::createWithBuffer(nullptr, 10));
    EXPECT_FALSE(ZipFile::createWithBuffer(junk.data(), 0));
}

TEST(ZipFile, DamagedEntryDataIsNotReturnedAsGood) {
    const std::string content(5000, 'z');
    auto bytes = makeZip({{"stored.txt", content}});
    // Flip bytes in the middle of the compressed data (after the 30-byte local header and name).
    ASSERT_GT(bytes.size(), 100u);
    for (size_t i = 45; i < 60; ++i) bytes[i] ^= 0x5a;
    auto zip = ZipFile::createWithBuffer(bytes.data(), bytes.size());
    ASSERT_TRUE(zip);  // the central directory is intact
    std::vector<unsigned char> out{1};
    EXPECT_FALSE(zip->getFileData("stored.txt", &out));
    EXPECT_EQ(out, std::vector<unsigned char>{1});
}

}  // namespace
