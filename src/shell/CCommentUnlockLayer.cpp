/*
 * Shows a modal dialog with a confirm and a close button over a dimmed screen. init builds it from
 * a layout file when the folder has one, otherwise from single pictures, and then adds a listener
 * that swallows touches. Both ways of building tag the buttons alike and send their events to
 * touchEventItem, which closes the dialog and, on confirm, opens the comment page.
 */
#include "shell/CCommentUnlockLayer.h"

#include <string>

#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"

namespace {

const uint8_t kDimOpacity = 192;

}  // namespace

CCommentUnlockLayer* CCommentUnlockLayer::create(int z, const char* folder) {
    return engine::createInstance<CCommentUnlockLayer>(z, folder);
}

CCommentUnlockLayer::CCommentUnlockLayer() = default;

CCommentUnlockLayer::~CCommentUnlockLayer() = default;

bool CCommentUnlockLayer::init(int z, const char* folder) {
    // Black with an opacity of 192 out of 255, about three quarters opaque, so the screen behind
    // stays faintly visible.
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, kDimOpacity))) return false;
    setLocalZOrder(z);
    setName("CCommentUnlockLayer");

    const std::string dir = folder ? folder : "";
    const std::string layoutFile = dir + "/CommentUnlockLayer.json";
    // A layout that exists but cannot be loaded makes init fail; the pictures are used only when
    // the layout file is absent.
    if (engine::FileUtils::getInstance()->isFileExist(layoutFile)) {
        if (!buildFromLayout(layoutFile)) return false;
    } else {
        buildFromPictures(dir);
    }

    // Modal: every touch stops here, on the buttons or beside them.
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event* event) { return onTouchBegan(touch, event); };
    listener->onTouchMoved = [this](engine::Touch* touch, engine::Event* event) { onTouchMoved(touch, event); };
    listener->onTouchEnded = [this](engine::Touch* touch, engine::Event* event) { onTouchEnded(touch, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

bool CCommentUnlockLayer::buildFromLayout(const std::string& layoutFile) {
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (!root) return false;
    addChild(root);
    // Ties the widget names in the layout file to the tags that touchEventItem switches on.
    // Renaming a button in the layout means changing it here too.
    const struct {
        const char* name;
        int tag;
    } buttons[] = {{"btn_zan", TAG_CONFIRM}, {"btn_next", TAG_CLOSE}};
    for (const auto& b : buttons) {
        engine::ui::Widget* button = engine::ui::Helper::seekWidgetByName(root, b.name);
        // A layout without one of the buttons is still accepted; that action is then simply not
        // offered.
        if (!button) continue;
        button->setTag(b.tag);
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventItem(sender, type); });
    }
    return true;
}

void CCommentUnlockLayer::buildFromPictures(const std::string& folder) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = engine::Sprite::create(folder + "/bg.png");
    // The background sits 48 units above the centre; on a visible area of 720 by 1280 that is
    // (360, 688).
    bg->setPosition(engine::Vec2(visible.width * 0.5f, visible.height * 0.5f + 48));
    addChild(bg, 1);
    const engine::Size bgSize = bg->getContentSize();
    const engine::Vec2 bgPos = bg->getPosition();

    auto handler = [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
        touchEventItem(sender, type);
    };
    // Confirm right-aligned under the background, close left-aligned.
    engine::ui::Button* yes = engine::ui::Button::create(folder + "/yes.png");
    const engine::Size yesSize = yes->getContentSize();
    yes->setTag(TAG_CONFIRM);
    // Assuming centre anchors, a 600 by 400 background at (360, 688) and a 200 by 80 button give x
    // = 360 + 300 - 100 = 560 and y = 688 - 200 - 40 = 448. The button's top edge at 488 then
    // meets the background's bottom edge.
    yes->setPosition(engine::Vec2(bgPos.x + bgSize.width * 0.5f - yesSize.width * 0.5f,
                                  bgPos.y - bgSize.height * 0.5f - yesSize.height * 0.5f));
    yes->addTouchEventListener(handler);
    addChild(yes, 2);

    engine::ui::Button* no = engine::ui::Button::create(folder + "/no.png");
    const engine::Size noSize = no->getContentSize();
    no->setTag(TAG_CLOSE);
    // Takes its height from the confirm button, so both centres stay on one line even if the
    // pictures differ in height.
    no->setPosition(engine::Vec2(bgPos.x - bgSize.width * 0.5f + noSize.width * 0.5f, yes->getPositionY()));
    no->addTouchEventListener(handler);
    addChild(no, 2);
}

// Returning true claims the touch, which is what lets the listener swallow it; with false it would
// pass on to whatever lies below.
bool CCommentUnlockLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CCommentUnlockLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void CCommentUnlockLayer::onTouchEnded(engine::Touch*, engine::Event*) {}

void CCommentUnlockLayer::touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // A press also reports its begin and its moves; acting on the end alone runs the action once
    // per tap.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::Node*>(sender);
    if (!widget) return;
    switch (widget->getTag()) {
        case TAG_CONFIRM:
            // The dialog may be gone once it is removed: nothing of it is used after this.
            removeFromParent();
            quenzil::common::showComment();
            break;
        case TAG_CLOSE:
            removeFromParent();
            break;
        default:
            break;
    }
}
