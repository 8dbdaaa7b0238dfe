#pragma once
// Tile maps in the TMX format: orthogonal, isometric, staggered and hexagonal maps with tile
// layers (XML tiles, CSV, base64 plain or zlib / gzip / zstd compressed), embedded and external
// tilesets, and map, layer and tile properties. Object groups, image layers and tile animations
// are skipped. The layers are read, not drawn: the games that use maps make their own sprites.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "engine/Node.h"
#include "engine/Types.h"

namespace engine {

// A property as the map stores it: its text and its declared type.
class TMXProperty {
public:
    enum class Type { STRING, INT, FLOAT, BOOL, COLOR, FILE, OBJECT, CLASS };
    TMXProperty() = default;
    TMXProperty(Type type, std::string text) : m_type(type), m_text(std::move(text)) {}
    Type getType() const { return m_type; }
    const std::string& asString() const { return m_text; }
    // Numbers from any type whose text is a number (a string "3" reads as 3); the fallback otherwise.
    int asInt(int fallback = 0) const;
    float asFloat(float fallback = 0.f) const;
    bool asBool(bool fallback = false) const;

private:
    Type m_type = Type::STRING;
    std::string m_text;
};

using TMXProperties = std::map<std::string, TMXProperty>;

enum class TMXOrientation { ORTHO, ISO, STAGGERED, HEX };
enum class TMXStaggerAxis { X, Y };
enum class TMXStaggerIndex { ODD, EVEN };

// The flip and rotation bits of a stored tile id; getTileGIDAt masks them off.
constexpr uint32_t kTMXFlippedHorizontally = 0x80000000u;
constexpr uint32_t kTMXFlippedVertically = 0x40000000u;
constexpr uint32_t kTMXFlippedDiagonally = 0x20000000u;
constexpr uint32_t kTMXRotatedHexagonal120 = 0x10000000u;
constexpr uint32_t kTMXFlagsMask = 0xF0000000u;

class TMXLayer : public Node {
public:
    const std::string& getLayerName() const { return m_layerName; }
    // In tiles.
    const Size& getLayerSize() const { return m_layerSize; }
    // The tile id at (column, row), rows counting down from the top as the file stores them; 0 for
    // no tile or a position outside the layer.
    uint32_t getTileGIDAt(const Vec2& tileCoordinate) const;
    // The id with its flip and rotation bits, as stored.
    uint32_t getTileGIDWithFlagsAt(const Vec2& tileCoordinate) const;
    const TMXProperties& getProperties() const { return m_properties; }

    // Public for createInstance; layers come from TMXTiledMap.
    TMXLayer() = default;
    using Node::init;
    bool init(std::string name, int width, int height, std::vector<uint32_t> gids, TMXProperties properties);

private:
    std::string m_layerName;
    Size m_layerSize;
    int m_width = 0;
    int m_height = 0;
    std::vector<uint32_t> m_gids;  // row-major, top row first
    TMXProperties m_properties;
};

struct TMXTilesetInfo {
    std::string name;
    uint32_t firstGid = 0;
    uint32_t tileCount = 0;
    // Neither the file nor its picture tell the count: every id from firstGid up to the next
    // tileset's belongs to it.
    bool unbounded = false;
    Size tileSize;
};

class TMXTiledMap : public Node {
public:
    // Null, with one log line, when the file is missing or not a map this reader can use.
    static TMXTiledMap* create(const std::string& tmxFile);
    // The same from the text of a map; external tilesets are looked for beside resourcePath.
    static TMXTiledMap* createWithXML(const std::string& tmxText, const std::string& resourcePath);

    TMXLayer* getLayer(const std::string& layerName) const;
    const Size& getMapSize() const { return m_mapSize; }    // in tiles
    const Size& getTileSize() const { return m_tileSize; }  // in pixels
    TMXOrientation getMapOrientation() const { return m_orientation; }
    TMXStaggerAxis getStaggerAxis() const { return m_staggerAxis; }
    TMXStaggerIndex getStaggerIndex() const { return m_staggerIndex; }
    int getHexSideLength() const { return m_hexSideLength; }
    const TMXProperties& getProperties() const { return m_properties; }
    // The properties of a tile id (flip bits ignored); empty when the tile has none.
    const TMXProperties& getPropertiesForGID(uint32_t gid) const;
    const std::vector<TMXTilesetInfo>& getTilesets() const { return m_tilesets; }

    // Public for createInstance.
    TMXTiledMap() = default;
    using Node::init;
    bool init(const std::string& tmxText, const std::string& resourcePath, const std::string& what);

private:
    Size m_mapSize;
    Size m_tileSize;
    TMXOrientation m_orientation = TMXOrientation::ORTHO;
    TMXStaggerAxis m_staggerAxis = TMXStaggerAxis::Y;
    TMXStaggerIndex m_staggerIndex = TMXStaggerIndex::ODD;
    int m_hexSideLength = 0;
    TMXProperties m_properties;
    std::vector<TMXTilesetInfo> m_tilesets;
    std::map<uint32_t, TMXProperties> m_tileProperties;  // by global id
};

}  // namespace engine
