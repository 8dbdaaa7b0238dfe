/*
 * Checks how FileUtils finds, reads, writes, lists and removes files. Lookups go through the
 * ordered search paths and then the resource root, while calls that write, rename, list or remove
 * take a relative name as lying in the writable folder. FileUtils is a singleton, so the tests
 * point it at temporary folders and put its root, search paths and writable path back when they
 * end. The last test stands outside the fixture and covers the cache of found names, with new
 * folders for each kind of change.
 */
#include <gtest/gtest.h>

#include "engine/FileUtils.h"
#include "support/TempDir.h"

using engine::FileUtils;
using support::TempDir;

namespace {

// Points the file utilities at a temporary resource root and writable folder, and puts the
// singleton's state back afterwards.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        fu = FileUtils::getInstance();
        // The old values must be read before the setters below overwrite them, since TearDown
        // restores from these copies.
        savedRoot = fu->getResourceRoot();
        savedPaths = fu->getSearchPaths();
        savedWritable = fu->getWritablePath();
        fu->setResourceRoot(res.path());
        fu->setSearchPaths({});
        fu->setWritablePath(writable.path());
    }
    void TearDown() override {
        fu->setResourceRoot(savedRoot);
        fu->setSearchPaths(savedPaths);
        fu->setWritablePath(savedWritable);
    }
    FileUtils* fu = nullptr;
    // res serves as the resource root, writable takes the written files, and outside is neither,
    // for absolute paths. As members they outlive TearDown, which points the singleton away from
    // them first. Their path() ends with a slash, so names are appended directly.
    TempDir res, writable, outside;
    std::string savedRoot, savedWritable;
    std::vector<std::string> savedPaths;
};

TEST_F(FileUtilsTest, FileInTwoSearchPathsResolvesToTheEarlierOne) {
    // Each copy holds the name of its place as content, so reading bg.png tells which copy won.
    res.write("free_skin1/pub/bg.png", "pub");
    res.write("free_skin1/en/bg.png", "en");
    res.write("bg.png", "root");
    fu->setSearchPaths({"free_skin1/pub", "free_skin1/en"});
    EXPECT_EQ(fu->fullPathForFilename("bg.png"), res.path() + "free_skin1/pub/bg.png");
    EXPECT_EQ(fu->getStringFromFile("bg.png"), "pub");

    // Reordering the paths changes the winner; the root is the last resort.
    fu->setSearchPaths({"free_skin1/en", "free_skin1/pub"});
    EXPECT_EQ(fu->getStringFromFile("bg.png"), "en");
    // A search path with no folder behind it is passed over without an error, and the lookup falls
    // through to the copy in the root.
    fu->setSearchPaths({"nothing_here"});
    EXPECT_EQ(fu->getStringFromFile("bg.png"), "root");
}

TEST_F(FileUtilsTest, FileMissingFromTheFirstPathIsFoundInALaterOne) {
    res.write("PublicRes/zh/only_zh.xml", "zh");
    // The first two paths do not exist under the root, so the lookup has to go on after a miss
    // until it reaches the third.
    fu->setSearchPaths({"PublicRes/pub", "PublicRes/en", "PublicRes/zh"});
    EXPECT_EQ(fu->getStringFromFile("only_zh.xml"), "zh");
}

TEST_F(FileUtilsTest, SearchPathsAreKeptWithATrailingSlashAndAddedInPlace) {
    fu->setSearchPaths({"a", "b/"});
    fu->addSearchPath("c");
    // The second argument puts the path in front; without it the path goes to the end. The stored
    // form of a gains a slash, while b/ keeps its single one.
    fu->addSearchPath("first", true);
    EXPECT_EQ(fu->getSearchPaths(), (std::vector<std::string>{"first/", "a/", "b/", "c/"}));
}

TEST_F(FileUtilsTest, AbsoluteSearchPathAndAbsoluteFileNameAreUsedAsTheyStand) {
    // write() returns the full path of the file it made. That path is expected both for the short
    // name and for the absolute name itself, so neither may get the resource root in front.
    std::string abs = outside.write("dl/picads1_0_s.png", "picture");
    fu->setSearchPaths({outside.path() + "dl"});
    EXPECT_EQ(fu->fullPathForFilename("picads1_0_s.png"), abs);
    EXPECT_EQ(fu->fullPathForFilename(abs), abs);
    EXPECT_TRUE(fu->isFileExist(abs));
    // An absolute name is still checked on disk: a missing file gives an empty path, not the name
    // handed back.
    EXPECT_EQ(fu->fullPathForFilename(outside.path() + "dl/missing.png"), "");
}

TEST_F(FileUtilsTest, MissingFileGivesEmptyPathAndEmptyData) {
    fu->setSearchPaths({"a", "b"});
    EXPECT_EQ(fu->fullPathForFilename("nope.png"), "");
    EXPECT_FALSE(fu->isFileExist("nope.png"));
    // Missing files read as empty without an error, so the content alone cannot tell a missing
    // file from an empty one.
    EXPECT_TRUE(fu->getDataFromFile("nope.png").empty());
    EXPECT_EQ(fu->getStringFromFile("nope.png"), "");
    EXPECT_EQ(fu->fullPathForFilename(""), "");
}

TEST_F(FileUtilsTest, FolderIsNotTakenForAFileOfTheSameName) {
    res.write("first/level1/inner.txt", "x");  // "level1" is a folder in the first path
    res.write("second/level1", "file");
    fu->setSearchPaths({"first", "second"});
    // The lookup must insist on a file: stopping at first/level1, which exists as a folder, would
    // never reach second/level1.
    EXPECT_EQ(fu->getStringFromFile("level1"), "file");
    EXPECT_TRUE(fu->isDirectoryExist("level1"));
    EXPECT_FALSE(fu->isDirectoryExist("inner.txt"));
}

TEST_F(FileUtilsTest, BinaryDataReadsBackByteForByte) {
    // The zero bytes would cut the data short if it passed through a C string, and 255 checks a
    // value beyond the signed char range.
    std::vector<unsigned char> bytes{0, 1, 2, 255, 0, 'o', 'v', 'e', 'r'};
    ASSERT_TRUE(fu->writeDataToFile(bytes, "rec.dat"));
    fu->setSearchPaths({writable.path()});
    EXPECT_EQ(fu->getDataFromFile("rec.dat"), bytes);
    EXPECT_EQ(fu->getFileSize("rec.dat"), static_cast<long>(bytes.size()));
}

TEST_F(FileUtilsTest, WriteReplacesTheWholeFileAndLeavesNoTemporaryBehind) {
    ASSERT_TRUE(fu->writeStringToFile("a long first content", "adsinfo1.txt"));
    // The second text is shorter, so anything left of the first would show up after it.
    ASSERT_TRUE(fu->writeStringToFile("short", "adsinfo1.txt"));
    EXPECT_EQ(fu->getStringFromFile(writable.path() + "adsinfo1.txt"), "short");
    // A temporary file left over from the write would appear as a second name in this listing.
    EXPECT_EQ(fu->listFiles(""), (std::vector<std::string>{"adsinfo1.txt"}));
}

TEST_F(FileUtilsTest, WriteIntoAMissingFolderFails) {
    // Writing does not create the parent folder; createDirectory has to come first. The size of a
    // file that does not exist is -1, which keeps it apart from an empty one.
    EXPECT_FALSE(fu->writeStringToFile("x", "no_such_dir/file.txt"));
    EXPECT_EQ(fu->getFileSize("no_such_dir/file.txt"), -1);
}

TEST_F(FileUtilsTest, FoldersAreMadeWithParentsListedSortedAndRemovedWithContents) {
    ASSERT_TRUE(fu->createDirectory("hex_update/maps/deep"));
    EXPECT_TRUE(fu->isDirectoryExist(writable.path() + "hex_update/maps/deep"));
    ASSERT_TRUE(fu->writeStringToFile("b", "hex_update/b.tmx"));
    ASSERT_TRUE(fu->writeStringToFile("a", "hex_update/a.tmx"));
    // b.tmx was written before a.tmx, so this order comes from sorting by name. The subfolder maps
    // is listed among the files, but the folder deep inside it is not.
    EXPECT_EQ(fu->listFiles("hex_update"), (std::vector<std::string>{"a.tmx", "b.tmx", "maps"}));
    ASSERT_TRUE(fu->removeDirectory("hex_update"));
    EXPECT_FALSE(fu->isDirectoryExist(writable.path() + "hex_update"));
    // A second removal answers false, and listing a folder that is gone gives an empty list.
    EXPECT_FALSE(fu->removeDirectory("hex_update"));
    EXPECT_TRUE(fu->listFiles("hex_update").empty());
}

TEST_F(FileUtilsTest, RemoveAndRenameWorkInTheWritableFolder) {
    ASSERT_TRUE(fu->writeStringToFile("data", "old.dat"));
    ASSERT_TRUE(fu->renameFile("old.dat", "new.dat"));
    EXPECT_EQ(fu->getFileSize("old.dat"), -1);
    // The 4 bytes are those of "data", so the content moved along with the name.
    EXPECT_EQ(fu->getFileSize("new.dat"), 4);
    EXPECT_TRUE(fu->removeFile("new.dat"));
    EXPECT_FALSE(fu->removeFile("new.dat"));
    EXPECT_FALSE(fu->renameFile("missing.dat", "other.dat"));
}

TEST_F(FileUtilsTest, WritablePathIsCreatedAndKeptWithATrailingSlash) {
    std::string dir = outside.path() + "made/by/set";
    fu->setWritablePath(dir);
    // The added slash matters to callers that append a file name directly to getWritablePath().
    EXPECT_EQ(fu->getWritablePath(), dir + "/");
    EXPECT_TRUE(fu->isDirectoryExist(dir));
}

}  // namespace

// Found names are cached: a file the app writes, removes or renames in a searched folder of the
// writable folder, or a folder put in front of the search paths, must change the answer at once.
TEST(FileUtilsCache, FileChangedThroughTheUtilitiesInASearchedFolderIsSeenAtOnce) {
    // Each value is one way the right answer for pic.png changes after it was cached: an earlier
    // match appears, the found file goes away, or a new folder takes precedence.
    enum class Change { WriteEarlier, RemoveFound, RenameIntoEarlier, RenameFolderIntoEarlier, FolderInFront };
    const struct {
        Change change;
        const char* want;  // under the writable folder; "" for the packaged copy
    } cases[] = {{Change::WriteEarlier, "dl/pic.png"},
                 {Change::RemoveFound, ""},
                 {Change::RenameIntoEarlier, "dl/pic.png"},
                 {Change::RenameFolderIntoEarlier, "dl/pic.png"},
                 {Change::FolderInFront, "front/pic.png"}};
    FileUtils* fu = FileUtils::getInstance();
    const std::string savedRoot = fu->getResourceRoot(), savedWritable = fu->getWritablePath();
    const std::vector<std::string> savedPaths = fu->getSearchPaths();
    for (const auto& c : cases) {
        // New folders for each case, so files from one case cannot answer a lookup in the next.
        TempDir res, writable;
        fu->setResourceRoot(res.path());
        fu->setWritablePath(writable.path());
        // The order decides the cases: dl wins over old, and old wins over the packaged pub. Both
        // dl and old begin empty, so the packaged copy is found unless a case adds one.
        fu->setSearchPaths({writable.path() + "dl", writable.path() + "old", "pub"});
        const std::string packaged = res.write("pub/pic.png", "packaged");
        ASSERT_TRUE(fu->createDirectory("dl"));
        ASSERT_TRUE(fu->createDirectory("old"));
        if (c.change == Change::RemoveFound) {
            ASSERT_TRUE(fu->writeStringToFile("old", "old/pic.png"));
        }
        // staged.png lies outside the searched folders and has another name, so the first lookup
        // cannot see it; only the rename brings it into dl as pic.png.
        if (c.change == Change::RenameIntoEarlier) {
            ASSERT_TRUE(fu->writeStringToFile("new", "staged.png"));
        }
        if (c.change == Change::RenameFolderIntoEarlier) {
            ASSERT_TRUE(fu->createDirectory("staged"));
            ASSERT_TRUE(fu->writeStringToFile("new", "staged/pic.png"));
        }
        // front is not a search path yet, so its copy stays unseen until addSearchPath puts the
        // folder first.
        if (c.change == Change::FolderInFront) {
            ASSERT_TRUE(fu->createDirectory("front"));
            ASSERT_TRUE(fu->writeStringToFile("new", "front/pic.png"));
        }
        const std::string before = fu->fullPathForFilename("pic.png");
        // Pins the answer before the change: the copy in old for RemoveFound, the packaged one
        // otherwise. This makes sure the final check sees the answer move.
        ASSERT_EQ(before, c.change == Change::RemoveFound ? writable.path() + "old/pic.png" : packaged);
        ASSERT_EQ(fu->fullPathForFilename("pic.png"), before);  // now from the cache
        switch (c.change) {
        case Change::WriteEarlier: ASSERT_TRUE(fu->writeStringToFile("new", "dl/pic.png")); break;
        // The cached path now names a deleted file, so the lookup has to go on to pub.
        case Change::RemoveFound: ASSERT_TRUE(fu->removeFile("old/pic.png")); break;
        case Change::RenameIntoEarlier: ASSERT_TRUE(fu->renameFile("staged.png", "dl/pic.png")); break;
        // dl exists but is empty, which POSIX rename accepts as the target for a folder. The call
        // never mentions pic.png, yet the cached answer for it must go.
        case Change::RenameFolderIntoEarlier: ASSERT_TRUE(fu->renameFile("staged", "dl")); break;
        case Change::FolderInFront: fu->addSearchPath(writable.path() + "front", true); break;
        }
        EXPECT_EQ(fu->fullPathForFilename("pic.png"), *c.want ? writable.path() + c.want : packaged);
    }
    fu->setResourceRoot(savedRoot);
    fu->setSearchPaths(savedPaths);
    fu->setWritablePath(savedWritable);
}
