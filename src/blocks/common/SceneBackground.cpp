/*
 * Places one background picture behind a layer and scales each axis on its own to fill the visible
 * area.
 */
#include "blocks/common/SceneBackground.h"

#include "engine/Director.h"
#include "engine/Sprite.h"

void addStretchedSceneBackground(engine::Node* layer, int zOrder) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    engine::Sprite* bg = engine::Sprite::create("common/ico_scene_bg.jpg");
    if (!layer || !bg) return;
    bg->setPosition(engine::Vec2(W / 2, H / 2));
    const engine::Size bgSize = bg->getContentSize();
    if (bgSize.width > 0 && bgSize.height > 0) {
        bg->setScaleX(W / bgSize.width);
        bg->setScaleY(H / bgSize.height);
    }
    // The equality is exact: 768 by 1024 gives 256 on both sides, so the width grows by 4/3 to
    // 1024, while 750 by 1000 also qualifies.
    if (W / 3 == H / 4) bg->setScaleX(bg->getScaleX() * 4 / 3);
    layer->addChild(bg, zOrder);
}
