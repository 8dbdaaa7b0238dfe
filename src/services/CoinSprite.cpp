/*
 * Creates an autoreleased coin sprite from a picture file, or gives null when allocation or
 * loading fails.
 */
#include "services/CoinSprite.h"

namespace ns_common {

CoinSprite* CoinSprite::create(const std::string& fileName) {
    CoinSprite* sprite = new (std::nothrow) CoinSprite();
    if (sprite && sprite->initWithFile(fileName)) {
        sprite->autorelease();
        return sprite;
    }
    delete sprite;
    return nullptr;
}

}  // namespace ns_common
