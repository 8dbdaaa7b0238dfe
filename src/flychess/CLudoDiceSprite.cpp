/*
 * Draws a die as one of a fixed table of face pictures and turns a touch on it into a call-back.
 * init asks once which dice goods the user has in use and keeps the skin; SetDiceIcon later swaps
 * only the texture, so the listener and the state stay. Both choose the picture through shownSkin,
 * which is why a computer's die ignores the stored skin.
 */
#include "flychess/CLudoDiceSprite.h"

#include "engine/Log.h"
#include "netfly/UserInfoManager.h"

// The skin number becomes text and the adjacent literals join, so DICE_FACES(3) begins with
// "dice/3/dice_1.png". The argument must be a plain number for this to work.
#define DICE_FACES(s)                                                                            \
    {"dice/" #s "/dice_1.png", "dice/" #s "/dice_2.png", "dice/" #s "/dice_3.png",               \
     "dice/" #s "/dice_4.png", "dice/" #s "/dice_5.png", "dice/" #s "/dice_6.png"}

const char* const g_arrLudoDiceIcon[LUDO_DICE_SKINS][LUDO_DICE_FACES] = {
    DICE_FACES(0), DICE_FACES(1), DICE_FACES(2), DICE_FACES(3), DICE_FACES(4), DICE_FACES(5),
    DICE_FACES(6), DICE_FACES(7), DICE_FACES(8), DICE_FACES(9), DICE_FACES(10),
};

#undef DICE_FACES

namespace {
const int kDefaultSkin = 0;
const int kHumanSeat = 0;
}  // namespace

CLudoDiceSprite* CLudoDiceSprite::create(int colour, int kind, TapCallback cb) {
    return engine::createInstance<CLudoDiceSprite>(colour, kind, std::move(cb));
}

CLudoDiceSprite::CLudoDiceSprite() : face(1), colour(0), kind(0), rank(0), sixCount(0), skin(0) {}

const char* CLudoDiceSprite::FacePicture(int skinIndex, int value) {
    if (skinIndex < 0 || skinIndex >= LUDO_DICE_SKINS) skinIndex = kDefaultSkin;
    if (value < 1 || value > LUDO_DICE_FACES) value = 1;
    return g_arrLudoDiceIcon[skinIndex][value - 1];
}

int CLudoDiceSprite::shownSkin() const { return kind == kHumanSeat ? skin : kDefaultSkin; }

bool CLudoDiceSprite::init(int colourIn, int kindIn, TapCallback callback) {
    // Dice goods are numbered from 1; skin folders from 0.
    skin = UserInfoManager::GetInstance()->getCurUsingGoodsID(UserInfoManager::GOODS_TYPE_DICE) - 1;
    // Goods 3 gives skin 2. Goods 0 gives -1 and goods 12 gives 11, both outside 0 to 10, so both
    // end at skin 0.
    if (skin < 0 || skin >= LUDO_DICE_SKINS) skin = kDefaultSkin;
    // Set before shownSkin reads it on the next line; the constructor's 0 would make a computer's
    // die look like a human's.
    kind = kindIn;
    if (!initWithFile(FacePicture(shownSkin(), 1))) return false;
    cb = std::move(callback);
    colour = colourIn;
    rank = 0;
    sixCount = 0;

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void CLudoDiceSprite::SetDiceIcon(int value) {
    face = value >= 1 && value <= LUDO_DICE_FACES ? value : 1;
    setTexture(FacePicture(shownSkin(), face));
}

bool CLudoDiceSprite::onTouchBegan(engine::Touch* touch, engine::Event*) {
    const engine::Vec2 local = convertTouchToNodeSpace(touch);
    const engine::Size size = getContentSize();
    // The touch is in the die's own space, so the unscaled content size fits even though the layer
    // draws the die at half scale.
    if (!engine::Rect(0, 0, size.width, size.height).containsPoint(local)) return false;
    engine::log("touched\n");
    if (cb) {
        // The layer may remove this die from its call-back (a restart).
        engine::RefPtr<CLudoDiceSprite> keep(this);
        cb(this);
    }
    return true;
}

void CLudoDiceSprite::onTouchMoved(engine::Touch*, engine::Event*) {}

void CLudoDiceSprite::onTouchEnded(engine::Touch*, engine::Event*) {}
