/*
 * Builds a test scene in code and runs it as a small application. Launching sets up the view and
 * the design size, then the scene builder fixes the placeholder sizes and adds layers, labels,
 * sprites and input listeners in turn. The listeners answer through log lines, and the back key
 * ends the director. Going to the background stops the animation that coming back starts again.
 */
#include "GalleryApp.h"

#include <new>

#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "engine/Sprite.h"
#include "engine/TextFieldDelegate.h"
#include "engine/TextFieldTTF.h"
#include "engine/TextureCache.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

// Labels are placed by their position alone and are not added to a parent here, so the caller must
// do that.
Label* label(const std::string& text, float size, const Vec2& at, const Color3B& color = Color3B::WHITE) {
    Label* l = Label::createWithSystemFont(text, "", size);
    l->setPosition(at);
    l->setColor(color);
    return l;
}

// Pictures that do not exist yet: placeholders of these sizes, named after their files.
void setPictureSizes() {
    // Must run before the sprites and the button are created, since their sizes come from these
    // entries. The drag picture's 120 x 120, for example, decides where a touch can grab it.
    TextureCache* cache = TextureCache::getInstance();
    cache->setPlaceholderSize("gallery/button.png", Size(280, 100));
    cache->setPlaceholderSize("gallery/button_down.png", Size(280, 100));
    cache->setPlaceholderSize("gallery/plane.png", Size(120, 80));
    cache->setPlaceholderSize("gallery/dice.png", Size(100, 100));
    cache->setPlaceholderSize("gallery/drag.png", Size(120, 120));
}

void addPictures(Node* layer) {
    Sprite* plain = Sprite::create("gallery/plane.png");
    plain->setPosition(160, 820);
    layer->addChild(plain);

    Sprite* turned = Sprite::create("gallery/plane.png");
    turned->setPosition(360, 820);
    // Rotation, uneven scale and mirroring are combined on one sprite, so a wrong order of
    // transforms shows up.
    turned->setRotation(30);
    turned->setScale(1.4f, 0.8f);
    turned->setFlippedX(true);
    layer->addChild(turned);

    Sprite* faded = Sprite::create("gallery/plane.png");
    faded->setPosition(560, 820);
    faded->setOpacity(128);
    faded->setColor(Color3B(120, 200, 255));
    layer->addChild(faded);

    Sprite* spinning = Sprite::create("gallery/dice.png");
    spinning->setPosition(160, 620);
    // The turn is relative, so each 2 s round starts at the angle where the last one ended and the
    // spin has no jump.
    spinning->runAction(RepeatForever::create(RotateBy::create(2.f, 360.f)));
    layer->addChild(spinning);

    Sprite* pulsing = Sprite::create("gallery/dice.png");
    pulsing->setPosition(360, 620);
    // Ends at scale 1 again, where the next round begins, so the 1.2 s pulse repeats without a
    // jump.
    pulsing->runAction(RepeatForever::create(
        Sequence::create(ScaleTo::create(0.6f, 1.3f), ScaleTo::create(0.6f, 1.f), nullptr)));
    layer->addChild(pulsing);
}

// A picture that follows the touch that grabbed it.
void addDraggable(Node* layer) {
    Sprite* piece = Sprite::create("gallery/drag.png");
    piece->setPosition(gallery::kDragX, gallery::kDragY);
    layer->addChild(piece);
    // The callbacks hold the sprite as a raw pointer, so the listener must not outlive it. It is
    // registered on that same sprite below.
    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [piece](Touch* touch, Event*) {
        // The bounding box is in the parent's coordinates, so the touch is converted with the
        // parent and not with the sprite itself. Returning false leaves the touch to other
        // listeners.
        return piece->getBoundingBox().containsPoint(piece->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    // Moves by the touch's step instead of jumping to the touch, so a piece grabbed 30 points off
    // its centre keeps that offset. The step can be added to the local position because the layer
    // is neither scaled nor turned.
    listener->onTouchMoved = [piece](Touch* touch, Event*) { piece->setPosition(piece->getPosition() + touch->getDelta()); };
    listener->onTouchEnded = [piece](Touch*, Event*) {
        // Coordinates are rounded to whole points, which gives scripts a steady text to expect.
        log("gallery: dragged to (%.0f, %.0f)", piece->getPositionX(), piece->getPositionY());
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, piece);
}

void addButton(Node* layer) {
    ui::Button* button = ui::Button::create("gallery/button.png", "gallery/button_down.png");
    button->setTitleText("Tap me");
    button->setTitleFontSize(36);
    button->setPosition(Vec2(gallery::kButtonX, gallery::kButtonY));
    button->addClickEventListener([](Ref*) { log("gallery: button tapped"); });
    layer->addChild(button);
}

// Logs what reaches the text field.
class TypedLog : public TextFieldDelegate {
public:
    bool onTextFieldInsertText(TextFieldTTF*, const char* text, size_t length) override {
        // The length bounds the output, so the text need not end with a zero byte there.
        log("gallery: typed \"%.*s\"", static_cast<int>(length), text);
        return false;
    }
};

void addTextField(Node* layer) {
    // Static because the field is given its address and may use it for as long as the scene lives.
    static TypedLog typedLog;
    TextFieldTTF* field = TextFieldTTF::textFieldWithPlaceHolder("Tap to type", "", 30);
    field->setPosition(gallery::kFieldX, gallery::kFieldY);
    field->setDelegate(&typedLog);
    layer->addChild(field);
    auto* listener = EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [field](Touch* touch, Event*) {
        Rect box = field->getBoundingBox();
        // Lowering the origin by 20 and adding 40 to the height gives 20 points on both sides: a
        // box 30 high becomes 70. The width stays as it is.
        box.origin.y -= 20;  // a finger's slack around the line of text
        box.size.height += 40;
        return box.containsPoint(field->getParent()->convertToNodeSpace(touch->getLocation()));
    };
    // The keyboard opens on release, and only for a touch that began inside the widened box.
    listener->onTouchEnded = [field](Touch*, Event*) { field->attachWithIME(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, field);
}

void addKeys(Node* layer) {
    auto* keys = EventListenerKeyboard::create();
    // Acts on the release, so one full key press gives one log line.
    keys->onKeyReleased = [](EventKeyboard::KeyCode code, Event*) {
        if (code == EventKeyboard::KeyCode::KEY_BACK) {
            log("gallery: back key, leaving");
            Director::getInstance()->end();
        } else {
            log("gallery: key %d released", static_cast<int>(code));
        }
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
}

Scene* makeGalleryScene() {
    // Comes first because the helpers below create sprites from these pictures.
    setPictureSizes();
    Scene* scene = Scene::create();
    Size win = Director::getInstance()->getWinSize();
    LayerColor* layer = LayerColor::create(Color4B(24, 32, 48, 255), win.width, win.height);
    scene->addChild(layer);

    LayerColor* patch = LayerColor::create(Color4B(220, 40, 40, 255), 240, 160);
    patch->setPosition(gallery::kPatchX, gallery::kPatchY);
    layer->addChild(patch);
    LayerColor* glass = LayerColor::create(Color4B(40, 200, 90, 128), 240, 160);
    // At (200, 960) it covers an 80 x 100 corner of the red layer, which shows the blending of its
    // half-transparent colour. The moves of +200 and -200 cancel out, so it does not drift over
    // many rounds.
    glass->setPosition(gallery::kPatchX + 160, gallery::kPatchY + 60);
    glass->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(1.5f, Vec2(200, 0)), MoveBy::create(1.5f, Vec2(-200, 0)), nullptr)));
    layer->addChild(glass);

    layer->addChild(label("Gallery", 56, Vec2(win.width / 2, 1220)));
    layer->addChild(label("飞行棋 · 方块 · 拼图", 40, Vec2(win.width / 2, 1150), Color3B(255, 220, 120)));
    layer->addChild(label("Tap the button, drag the square, Esc leaves", 26, Vec2(win.width / 2, 240),
                          Color3B(180, 190, 210)));

    addPictures(layer);
    addDraggable(layer);
    addButton(layer);
    addTextField(layer);
    addKeys(layer);
    return scene;
}

}  // namespace

// Returns null when the memory cannot be had, instead of throwing.
Application* makeGalleryApp() { return new (std::nothrow) GalleryApp(); }

bool GalleryApp::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // A view that is already set is kept, so a host can supply its own before the launch.
    if (!director->getOpenGLView()) director->setOpenGLView(GLView::create("gallery"));
    // Must precede the scene, which centres its labels by the window size: a width of 720 puts
    // them at x 360.
    director->getOpenGLView()->setDesignResolutionSize(720, 1280, ResolutionPolicy::SHOW_ALL);
    director->setAnimationInterval(1.f / 60.f);
    Scene* scene = makeGalleryScene();
    if (!scene) return false;
    director->runWithScene(scene);
    log("gallery: launched");
    return true;
}

void GalleryApp::applicationDidEnterBackground() {
    Director::getInstance()->stopAnimation();
    log("gallery: entered background");
}

void GalleryApp::applicationWillEnterForeground() {
    Director::getInstance()->startAnimation();
    log("gallery: will enter foreground");
}
