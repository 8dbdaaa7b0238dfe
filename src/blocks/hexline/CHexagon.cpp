#include "blocks/hexline/CHexagon.h"

#include "engine/Sprite.h"

const char* HexPictureOf(int index) {
    static const char* const kPictures[] = {
        "hex/broadColor.png", "hex/1_Light.png", "hex/2_Light.png", "hex/3_Light.png", "hex/4_Light.png",
        "hex/5_Light.png",    "hex/6_Light.png", "hex/7_Light.png", "hex/1_Dark.png",  "hex/2_Dark.png",
        "hex/3_Dark.png",     "hex/4_Dark.png",  "hex/5_Dark.png",  "hex/6_Dark.png",  "hex/7_Dark.png",
    };
    return index >= 0 && index < 15 ? kPictures[index] : kPictures[0];
}

CHexagon* CHexagon::create() { return engine::createInstance<CHexagon>(); }

bool CHexagon::init() { return engine::Node::init(); }

void CHexagon::DrawHex(int index) {
    colourIndex = index;
    engine::Sprite* picture = engine::Sprite::create(HexPictureOf(index));
    if (!picture) return;
    picture->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    picture->setPosition(engine::Vec2(0, 0));
    addChild(picture);
}
