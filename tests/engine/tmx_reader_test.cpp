// The tile-map reader: one map saved in every layer encoding reads the same, external tilesets and
// flip bits are handled, and damaged maps give no map and one log line instead of a crash.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Ref.h"
#include "engine/TMXTiledMap.h"

using namespace engine;

namespace {

// Without GAME_SOURCE_DIR the path starts from the current folder, so the tests must then be run
// from the source root. The trailing slash lets callers append a file name.
std::string fixtureDir() {
    const char* root = std::getenv("GAME_SOURCE_DIR");
    return std::string(root ? root : ".") + "/tests/engine/data/tmx/";
}

// The fixtures' tile ids without their flip bits (see make_fixtures.py).
const uint32_t kExpected[4][5] = {
    {0, 1, 2, 3, 4},
    {5, 6, 7, 0, 1},
    {2, 3, 4, 5, 0},
    {7, 6, 5, 4, 3},
};

// Several tests count log lines, so each starts with an empty log, and echo is off while bad maps
// are read.
class TmxReader : public ::testing::Test {
protected:
    void SetUp() override {
        Log::clear();
        Log::setEcho(false);
    }
    void TearDown() override {
        Log::setEcho(true);
        // Maps come back held only by the pool, and no test driver steps frames here to drain it,
        // so this is what frees them.
        AutoreleasePool::getInstance()->clear();
    }
};

// The parameter is the encoding's part of the fixture name, so xml opens map_xml.tmx.
class TmxEncodings : public TmxReader, public ::testing::WithParamInterface<const char*> {};

TEST_P(TmxEncodings, EveryEncodingGivesTheSameTilesAndProperties) {
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "map_" + GetParam() + ".tmx");
    ASSERT_NE(map, nullptr) << (Log::lines().empty() ? "" : Log::lines().back());
    EXPECT_EQ(map->getMapOrientation(), TMXOrientation::HEX);
    EXPECT_EQ(map->getStaggerAxis(), TMXStaggerAxis::X);
    EXPECT_EQ(map->getStaggerIndex(), TMXStaggerIndex::EVEN);
    EXPECT_EQ(map->getHexSideLength(), 37);
    EXPECT_EQ(map->getTileSize().width, 62);
    EXPECT_EQ(map->getTileSize().height, 74);
    EXPECT_EQ(map->getProperties().at("pass").asInt(), 7);
    ASSERT_EQ(map->getTilesets().size(), 2u);
    EXPECT_EQ(map->getTilesets()[1].name, "pieces");
    // The second tileset starts at id 5, so ids 5, 6 and 7 are its tiles 0, 1 and 2.
    EXPECT_EQ(map->getTilesets()[1].firstGid, 5u);

    TMXLayer* layer = map->getLayer("addLayer");
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(map->getLayer("notes"), nullptr) << "an object group is not a tile layer";
    EXPECT_EQ(layer->getLayerSize().width, 5);
    EXPECT_EQ(layer->getLayerSize().height, 4);
    EXPECT_EQ(layer->getProperties().at("kind").asString(), "board");
    // The table is indexed by row first and Vec2 takes the column first, so the two indices swap
    // places.
    for (int row = 0; row < 4; ++row)
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(layer->getTileGIDAt(Vec2(col, row)), kExpected[row][col]) << col << "," << row;
    // The same cell reads as plain 1 in the loop above; the flip is a high bit kept beside the id
    // and is stripped only by the call without flags.
    EXPECT_EQ(layer->getTileGIDWithFlagsAt(Vec2(4, 1)), 1u | kTMXFlippedHorizontally);
    EXPECT_EQ(layer->getTileGIDAt(Vec2(5, 0)), 0u) << "outside the layer";
    EXPECT_EQ(layer->getTileGIDAt(Vec2(-1, 0)), 0u);

    // Embedded tileset properties, typed and untyped, and the external tileset's.
    EXPECT_EQ(map->getPropertiesForGID(2).at("type").asInt(-1), 1);
    EXPECT_EQ(map->getPropertiesForGID(3).at("name").asString(), "red");
    EXPECT_EQ(map->getPropertiesForGID(4).at("type").asInt(-1), 12) << "a string property that holds a number";
    EXPECT_TRUE(map->getPropertiesForGID(4).at("lit").asBool());
    EXPECT_EQ(map->getPropertiesForGID(5).at("type").asInt(-1), 5);
    EXPECT_TRUE(map->getPropertiesForGID(6).empty()) << "a tile without properties";
    EXPECT_FLOAT_EQ(map->getPropertiesForGID(7).at("weight").asFloat(), 0.5f);
    EXPECT_EQ(map->getPropertiesForGID(layer->getTileGIDWithFlagsAt(Vec2(3, 2))).at("type").asInt(-1), 5)
        << "flip bits do not hide a tile's properties";
}

INSTANTIATE_TEST_SUITE_P(Fixtures, TmxEncodings, ::testing::Values("xml", "csv", "base64", "zlib", "gzip", "zstd"));

// A hexagonal 2 x 2 map around the given layer data; one embedded tileset of 3 tiles.
std::string smallMap(const std::string& data, const std::string& mapAttributes = "width=\"2\" height=\"2\"",
                     const std::string& tileset = "<tileset firstgid=\"1\" name=\"t\" tilewidth=\"8\" "
                                                  "tileheight=\"8\" tilecount=\"3\" columns=\"3\"/>") {
    // The layer stays 2 x 2 whatever the map attributes say, so valid data holds four cells, and
    // the default tileset covers ids 1 to 3. The defaults let a case replace one part and leave
    // the rest valid.
    return "<?xml version=\"1.0\"?><map orientation=\"hexagonal\" " + mapAttributes +
           " tilewidth=\"8\" tileheight=\"8\">" + tileset + "<layer name=\"addLayer\" width=\"2\" height=\"2\">" +
           data + "</layer></map>";
}

// what labels the case, text is the whole map document, and logged is a piece of the message the
// reader must write, so the wording around it may change.
struct BadMap {
    const char* what;
    std::string text;
    const char* logged;
};

// GoogleTest finds this by its name in the type's own namespace and prints the label, where it
// would otherwise print the raw bytes of the struct.
void PrintTo(const BadMap& m, std::ostream* os) { *os << m.what; }

class TmxBadMaps : public TmxReader, public ::testing::WithParamInterface<BadMap> {};

TEST_P(TmxBadMaps, ABadMapGivesNoMapAndOneLogLine) {
    const BadMap& m = GetParam();
    EXPECT_EQ(TMXTiledMap::createWithXML(m.text, fixtureDir()), nullptr) << m.what;
    // Exactly one line: a reader that reported the same damage again at an outer step would fail
    // here. ASSERT also stops the test before the first line is taken from an empty log.
    ASSERT_EQ(Log::lines().size(), 1u) << m.what;
    EXPECT_NE(Log::lines()[0].find(m.logged), std::string::npos) << Log::lines()[0];
}

// zlib of eight 32-bit ids (twice the layer), base64: the inflater must stop at what the layer needs.
std::string oversizedZlib() {
    return "eJxjZGBgYMSDAQCwAAk=";
}

// Past the first two, the cases put one damaged part into smallMap. A 2 x 2 layer needs four
// cells, so 1,2,3 is short and 1,2,3,1,2 is long, with a different message for each; 1,2,3,4 has
// the right count, but id 4 lies past the default tileset's 3 tiles.
INSTANTIATE_TEST_SUITE_P(
    Damaged, TmxBadMaps,
    ::testing::Values(
        BadMap{"not XML", "<map", "not XML"},
        BadMap{"no map element", "<?xml version=\"1.0\"?><tileset/>", "no map element"},
        BadMap{"fewer CSV cells than the layer", smallMap("<data encoding=\"csv\">1,2,3</data>"),
               "does not match"},
        BadMap{"more CSV cells than the layer", smallMap("<data encoding=\"csv\">1,2,3,1,2</data>"),
               "bad CSV"},
        BadMap{"a CSV cell that is no number", smallMap("<data encoding=\"csv\">1,x,3,1</data>"), "bad CSV"},
        BadMap{"fewer XML tiles", smallMap("<data><tile gid=\"1\"/></data>"), "does not match"},
        BadMap{"broken base64", smallMap("<data encoding=\"base64\">AQAA*AAA</data>"), "broken base64"},
        BadMap{"base64 of the wrong length", smallMap("<data encoding=\"base64\">AQAAAA==</data>"),
               "wrong size"},
        BadMap{"broken zlib", smallMap("<data encoding=\"base64\" compression=\"zlib\">AAAAAAAAAAA=</data>"),
               "broken compressed"},
        BadMap{"zlib data larger than the layer",
               smallMap("<data encoding=\"base64\" compression=\"zlib\">" + oversizedZlib() + "</data>"),
               "larger than the layer"},
        BadMap{"broken zstd", smallMap("<data encoding=\"base64\" compression=\"zstd\">KLUv/QAAAAA=</data>"),
               "broken compressed"},
        BadMap{"an unknown compression", smallMap("<data encoding=\"base64\" compression=\"lz4\">AAAA</data>"),
               "unknown compression"},
        BadMap{"a tile id past every tileset", smallMap("<data encoding=\"csv\">1,2,3,4</data>"),
               "past every tileset"},
        BadMap{"an infinite map", smallMap("<data encoding=\"csv\">1,2,3,1</data>", "width=\"2\" height=\"2\" infinite=\"1\""),
               "infinite"},
        BadMap{"chunked data", smallMap("<data encoding=\"csv\"><chunk x=\"0\" y=\"0\" width=\"2\" height=\"2\">1,2,3,1</chunk></data>"),
               "chunks"},
        BadMap{"a layer without data", smallMap(""), "without data"},
        BadMap{"a negative map width", smallMap("<data encoding=\"csv\">1,2,3,1</data>", "width=\"-2\" height=\"2\""),
               "bad map sizes"},
        BadMap{"a missing external tileset", smallMap("<data encoding=\"csv\">1,2,3,1</data>", "width=\"2\" height=\"2\"",
                                                       "<tileset firstgid=\"1\" source=\"nowhere.tsx\"/>"),
               "no external tileset"}));

TEST_F(TmxReader, AMissingFileGivesNoMap) {
    EXPECT_EQ(TMXTiledMap::create(fixtureDir() + "no_such_map.tmx"), nullptr);
    EXPECT_TRUE(Log::contains("no such file"));
}

TEST_F(TmxReader, AMissingLayerIsNullNotACrash) {
    // The last cell is 0, which marks an empty cell and belongs to no tileset, so the map still
    // loads.
    TMXTiledMap* map = TMXTiledMap::createWithXML(smallMap("<data encoding=\"csv\">1,2,3,0</data>"), fixtureDir());
    ASSERT_NE(map, nullptr);
    EXPECT_EQ(map->getLayer("other"), nullptr);
    EXPECT_TRUE(map->getPropertiesForGID(99).empty());
}

}  // namespace

// The first tileset is unbounded: its tile count is not known, so ids cannot be refused as past
// its end and must come through unchanged. Properties are still found, and id 14 goes to the
// second tileset.
TEST_F(TmxReader, AMapSavedByTheEditorWithAnUnmeasuredPictureKeepsEveryTileId) {
    TMXTiledMap* map = TMXTiledMap::create(fixtureDir() + "editor_gzip.tmx");
    ASSERT_NE(map, nullptr) << (Log::lines().empty() ? "" : Log::lines().back());
    TMXLayer* layer = map->getLayer("addLayer");
    ASSERT_NE(layer, nullptr);
    const uint32_t expected[2][4] = {{0, 1, 2, 7}, {12, 13, 14, 1}};
    for (int row = 0; row < 2; ++row)
        for (int col = 0; col < 4; ++col)
            EXPECT_EQ(layer->getTileGIDAt(Vec2(col, row)), expected[row][col]) << col << "," << row;
    EXPECT_EQ(map->getPropertiesForGID(1).at("type").asInt(-1), 1);
    EXPECT_EQ(map->getPropertiesForGID(7).at("type").asInt(-1), 7);
    EXPECT_EQ(map->getPropertiesForGID(14).at("type").asInt(-1), 12) << "the second tileset's";
    EXPECT_TRUE(map->getTilesets()[0].unbounded);
}

// Ids belong to the tileset with the largest first id not above them; a tileset without a
// stated size is measured from its picture's header when the picture is there.
TEST_F(TmxReader, TileIdsGoToTheLastTilesetStartingAtOrBelowThem) {
    // No tilecount is stated, so the 2 tiles come from the picture, looked up in the fixture
    // folder passed with the text.
    const std::string measured =
        "<tileset firstgid=\"1\" name=\"strip\" tilewidth=\"62\" tileheight=\"74\">"
        "<image source=\"hex_strip.png\"/></tileset>";
    // The first tileset states ids 1 to 10, but the second starts at 3 and takes over from there
    // with ids 3 and 4. Id 3 could be tile 2 of the first, with type 1, or tile 0 of the second,
    // with type 2, so the type tells which one was chosen.
    const std::string overlapping =
        "<tileset firstgid=\"1\" name=\"a\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"10\">"
        "<tile id=\"2\"><properties><property name=\"type\" type=\"int\" value=\"1\"/></properties></tile></tileset>"
        "<tileset firstgid=\"3\" name=\"b\" tilewidth=\"8\" tileheight=\"8\" tilecount=\"2\">"
        "<tile id=\"0\"><properties><property name=\"type\" type=\"int\" value=\"2\"/></properties></tile></tileset>";
    const struct {
        const char* what;
        std::string tileset;
        const char* data;
        bool loads;
    } cases[] = {
        {"ids within the picture's 2 tiles", measured, "1,2,0,2", true},
        {"an id past the picture's 2 tiles", measured, "1,3,0,2", false},
        {"ids of the later tileset where the earlier one's count reaches", overlapping, "1,2,3,4", true},
        {"an id past the later tileset's count", overlapping, "1,2,3,5", false},
    };
    // In the last case id 5 goes to the later tileset, whose tiles end at id 4, and is refused
    // although the earlier one's count reaches 10.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // SetUp cleared the log only once; the loop needs it empty for each case's count.
        Log::clear();
        TMXTiledMap* map = TMXTiledMap::createWithXML(
            smallMap(std::string("<data encoding=\"csv\">") + c.data + "</data>", "width=\"2\" height=\"2\"", c.tileset),
            fixtureDir());
        EXPECT_EQ(map != nullptr, c.loads);
        if (!c.loads) {
            ASSERT_EQ(Log::lines().size(), 1u);
            EXPECT_NE(Log::lines()[0].find("past every tileset"), std::string::npos) << Log::lines()[0];
        } else if (c.tileset == overlapping) {
            EXPECT_EQ(map->getPropertiesForGID(3).at("type").asInt(-1), 2) << "the later tileset's tile 0";
        }
    }
}

// A refused number and plain text both give the fallback of -1, so the log tells them apart: seven
// is silent, a number out of range logs. The range is checked before the fraction is cut, so
// 2147483647.5 is refused though it would cut to the largest int, while 7.9 gives 7. The lowest
// int is written as -2147483647 - 1 because 2147483648 alone does not fit an int.
TEST_F(TmxReader, ATilePropertyPastAnIntsRangeIsRefusedWithOneLogLine) {
    const struct {
        const char* text;
        int expected;
        bool logged;
    } cases[] = {
        {"2147483648", -1, true},   {"2147483647.5", -1, true}, {"2.147483648e9", -1, true},
        {"-2147483649", -1, true},  {"2147483647", 2147483647, false}, {"-2147483648", -2147483647 - 1, false},
        {"7.9", 7, false},          {"1e3", 1000, false},        {"seven", -1, false},
    };
    for (const auto& c : cases) {
        Log::clear();
        EXPECT_EQ(TMXProperty(TMXProperty::Type::INT, c.text).asInt(-1), c.expected) << c.text;
        EXPECT_EQ(Log::lines().size(), c.logged ? 1u : 0u) << c.text;
    }
}
