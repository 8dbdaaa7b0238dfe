// The tile-map reader (packaged and downloaded maps), the numbers read from tile properties and
// the hexagon cover's reading of a pass from the map.
#include <string>

#include "FuzzSupport.h"
#include "engine/Ref.h"
#include "engine/TMXTiledMap.h"
#include "hexcover/QorvexMapReader.h"

FUZZ_TARGET {
    fuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(text, fuzz::Writable())) {
        for (const engine::TMXTilesetInfo& ts : map->getTilesets())
            for (uint32_t id = 0; id < 16; ++id)
                for (const auto& property : map->getPropertiesForGID(ts.firstGid + id)) {
                    property.second.asInt(-1);
                    property.second.asFloat(-1);
                    property.second.asBool(false);
                }
        QorvexMapData pass;
        QorvexMapReader::readMap(map, "(fuzz)", &pass);
    }
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
