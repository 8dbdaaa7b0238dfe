/*
 * Adds small decorations and a logo button to existing nodes, and removes nodes. The dot and the
 * icon share cornerLayer, which lays a transparent layer of the node's current size over the node;
 * their positions are worked out once from that size and do not follow a later resize. Null nodes
 * are accepted throughout the public functions.
 */
#include "common/QuenzilNodeHelper.h"

#include "common/CVykJniCall.h"
#include "common/QuenzilCommonAndroid.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/Node.h"
#include "engine/Sprite.h"

namespace quenzil {
namespace common {
namespace {

// May return null when the layer cannot be created, so callers test it before adding to it.
engine::LayerColor* cornerLayer(engine::Node* node) {
    const engine::Size size = node->getContentSize();
    engine::LayerColor* layer = engine::LayerColor::create(engine::Color4B(0, 0, 0, 0), size.width, size.height);
    if (layer) node->addChild(layer);
    return layer;
}

}  // namespace

void nodeClearUp(engine::Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void createDotOnNode(engine::Node* node, float radius, const engine::Color4F& colour) {
    if (!node) return;
    engine::LayerColor* layer = cornerLayer(node);
    engine::DrawNode* dot = engine::DrawNode::create();
    if (!layer || !dot) return;
    const engine::Size size = node->getContentSize();
    // The inset makes the dot touch the top and right edges from inside: on a 100 by 80 node with
    // radius 6 the centre is (94, 74).
    dot->drawDot(engine::Vec2(size.width - radius, size.height - radius), radius, colour);
    layer->addChild(dot);
}

void createIconOnNode(engine::Node* node, const char* picture) {
    if (!node || !picture) return;
    engine::LayerColor* layer = cornerLayer(node);
    engine::Sprite* icon = engine::Sprite::create(picture);
    if (!layer || !icon) return;
    const engine::Size size = node->getContentSize();
    icon->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    // The icon's centre sits on the corner itself, so it sticks out: on a 100 by 80 node a 20 by
    // 20 picture spans 90 to 110 across and 70 to 90 up.
    icon->setPosition(engine::Vec2(size.width, size.height));
    layer->addChild(icon);
}

void createPubLogo(engine::Node* node, const engine::Vec2& position, const engine::Size& /*size*/, int z,
                   const engine::Vec2& /*offset*/) {
    const char* const picture = "PubLogo.png";
    if (!node || !engine::FileUtils::getInstance()->isFileExist(picture)) return;
    engine::MenuItemImage* button = engine::MenuItemImage::create(picture, picture, [](engine::Ref*) {
        android::logCall("openPubLogoUrl",
                         CVykJniCall::callStaticVoid(android::java::openPubLogoUrl));
    });
    engine::Menu* menu = button ? engine::Menu::createWithItem(button) : nullptr;
    if (!menu) return;
    // With the menu at the node's origin, the button's position below counts in the node's own
    // coordinates.
    menu->setPosition(engine::Vec2(0, 0));
    button->setPosition(position);
    node->addChild(menu, z);
}

}  // namespace common
}  // namespace quenzil
