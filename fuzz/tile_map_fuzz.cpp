// The tile-map reader (packaged and downloaded maps).
#include <string>

#include "FuzzSupport.h"
#include "engine/Ref.h"
#include "engine/TMXTiledMap.h"

FUZZ_TARGET {
    fuzz::SetUp();
    const std::string text(reinterpret_cast<const char*>(data), size);
    if (engine::TMXTiledMap* map = engine::TMXTiledMap::createWithXML(text, fuzz::Writable())) {
        if (engine::TMXLayer* layer = map->getLayer("addLayer")) {
            for (int c = 0; c < 4; ++c) map->getPropertiesForGID(layer->getTileGIDAt(engine::Vec2(c, 0)));
        }
    }
    engine::AutoreleasePool::getInstance()->clear();
    return 0;
}
