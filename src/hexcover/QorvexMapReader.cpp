/*
 * Turns a tile map into a row-by-row array of tile types, with -1 where a cell holds no piece.
 * read loads the file and readMap checks the layer, its size and then its tiles. The caller's data
 * is replaced only after the last tile has passed, so a refused map leaves it untouched.
 */
#include "hexcover/QorvexMapReader.h"

#include "engine/Log.h"
#include "engine/TMXTiledMap.h"

const char* const QorvexMapReader::kLayerName = "addLayer";
const char* const QorvexMapReader::kTypeProperty = "type";

namespace {
// The board takes the top rows and the tray the bottom ones; fewer rows would make them overlap.
constexpr int kLeastHeight = QorvexBoard::kMapRows + QorvexBoard::kPartRows;
constexpr int kLeastWidth = QorvexBoard::kPartColumns;
}  // namespace

bool QorvexMapReader::read(const std::string& path, QorvexMapData* out) {
    engine::TMXTiledMap* map = engine::TMXTiledMap::create(path);
    if (!map) return false;  // the reader has logged why
    return readMap(map, path, out);
}

// A null map is reported like one without the layer; the text in "what" serves only the log lines.
bool QorvexMapReader::readMap(const engine::TMXTiledMap* map, const std::string& what, QorvexMapData* out) {
    const engine::TMXLayer* layer = map ? map->getLayer(kLayerName) : nullptr;
    if (!layer) {
        engine::log("QorvexMapReader: %s has no layer %s", what.c_str(), kLayerName);
        return false;
    }
    const int width = static_cast<int>(layer->getLayerSize().width);
    const int height = static_cast<int>(layer->getLayerSize().height);
    if (width < kLeastWidth || height < kLeastHeight) {
        engine::log("QorvexMapReader: %s: layer of %d x %d tiles, at least %d x %d wanted", what.c_str(), width,
                    height, kLeastWidth, kLeastHeight);
        return false;
    }
    QorvexMapData data;
    data.width = width;
    data.height = height;
    // Cells start at -1 and are indexed by row * width + column: in a layer 20 tiles wide, column
    // 3 of row 2 is entry 43.
    data.types.assign(static_cast<size_t>(width) * static_cast<size_t>(height), -1);
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const uint32_t gid = layer->getTileGIDAt(engine::Vec2(static_cast<float>(column), static_cast<float>(row)));
            // Tile id 0 marks an empty cell in a tile map.
            if (gid == 0) continue;
            const engine::TMXProperties& properties = map->getPropertiesForGID(gid);
            // A tile without properties counts as empty, but one that has properties and no type
            // is refused below.
            if (properties.empty()) continue;
            const auto type = properties.find(kTypeProperty);
            // A missing type becomes -1, so the range test catches it too.
            const int value = type == properties.end() ? -1 : type->second.asInt(-1);
            if (value < 0 || value > QorvexBoard::kLastColour) {
                engine::log("QorvexMapReader: %s: tile (%d, %d) has no type from 0 to 12", what.c_str(), column, row);
                return false;
            }
            data.types[static_cast<size_t>(row * width + column)] = value;
        }
    *out = std::move(data);
    return true;
}
