#pragma once
// Reads a pass's tile map into the tile types of its layer "addLayer" and refuses a map the
// board could not use: no such layer, a layer narrower than the tray or too low to hold the board
// above the tray, a tile whose "type" is missing or outside 0 to 12.
#include <string>

#include "hexcover/QorvexBoard.h"

namespace engine {
class TMXTiledMap;
}

class QorvexMapReader {
public:
    static const char* const kLayerName;     // "addLayer"
    static const char* const kTypeProperty;  // "type"
    // False, with one log line, when the file does not load or is refused.
    static bool read(const std::string& path, QorvexMapData* out);
    static bool readMap(const engine::TMXTiledMap* map, const std::string& what, QorvexMapData* out);
};
