/*
 * Draws a piece with the picture of its skin and colour and passes touches on it to a call-back.
 * The picture is chosen once, in init, from the seat kind and the goods in use. The sprite decides
 * nothing about the game: base slot, scale and place are set from outside after creation.
 */
#include "flychess/CLudoFeijiSprite.h"

#include "engine/Log.h"
#include "flychess/FlyChessSetting.h"
#include "netfly/UserInfoManager.h"

#define LUDO_PLANES(s)                                                                       \
    {"buyPlane/" #s "/plane_0_0.png", "buyPlane/" #s "/plane_1_0.png", "buyPlane/" #s "/plane_2_0.png", \
     "buyPlane/" #s "/plane_3_0.png"}

const char* const g_arrLudoFeijiIcon[LUDO_PLANE_SKINS][4] = {
    LUDO_PLANES(0), LUDO_PLANES(1), LUDO_PLANES(2), LUDO_PLANES(3), LUDO_PLANES(4),
    LUDO_PLANES(5), LUDO_PLANES(6), LUDO_PLANES(7), LUDO_PLANES(8), LUDO_PLANES(9),
};

#undef LUDO_PLANES

CLudoFeijiSprite* CLudoFeijiSprite::create(int number, int colour, int kind, TapCallback cb) {
    return engine::createInstance<CLudoFeijiSprite>(number, colour, kind, std::move(cb));
}

CLudoFeijiSprite::CLudoFeijiSprite() : baseSlot{}, colour(0), number(0), kind(0), baseScale(1.f), place(0) {}

const char* CLudoFeijiSprite::PicturePath(int goods, int colourIn) {
    // Goods 4 with colour 2 gives skin 3 and "buyPlane/3/plane_2_0.png". Goods 0 gives -1 and so
    // the default skin, which init relies on for seats that are not human.
    int skin = goods - 1;
    if (skin < 0 || skin >= LUDO_PLANE_SKINS) skin = 0;
    if (colourIn < 0 || colourIn >= FLY_COLOR_COUNT) colourIn = 0;
    return g_arrLudoFeijiIcon[skin][colourIn];
}

bool CLudoFeijiSprite::init(int numberIn, int colourIn, int kindIn, TapCallback callback) {
    const int goods = kindIn == FLY_SEAT_HUMAN
                          ? UserInfoManager::GetInstance()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_PLANE)
                          : 0;
    // Nothing is stored and no listener is added before the picture has loaded, so a failed init
    // leaves no touch handler behind.
    if (!initWithFile(PicturePath(goods, colourIn))) return false;
    number = numberIn;
    kind = kindIn;
    colour = colourIn;
    baseScale = 1.f;
    cb = std::move(callback);
    if (kind == FLY_SEAT_EMPTY) setVisible(false);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool CLudoFeijiSprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 local = convertTouchToNodeSpace(touch);
    const engine::Size size = getContentSize();
    // Both the point and the size are in the piece's own unscaled space, so a piece shrunk in a
    // stack or turned by its cell is still hit exactly where it is drawn.
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    engine::log("touched\n");
    if (cb) {
        // The extra reference keeps the piece alive until the call-back returns, even if the
        // call-back takes it off its parent.
        engine::RefPtr<CLudoFeijiSprite> keep(this);
        cb(this);
    }
    return true;
}

void CLudoFeijiSprite::onTouchMoved(engine::Touch*, engine::Event*) {}

void CLudoFeijiSprite::onTouchEnded(engine::Touch*, engine::Event*) {}
