/*
 * Puts a picture button for the ad slot on a screen and answers its taps. VykCommonParamGet holds
 * the entries and the position in them; the button carries just the slot's index in its tag. A tap
 * reads the current address, opens it, moves the slot on and then shows the next picture, so the
 * order of these calls decides which entry is opened.
 */
#include "services/ShowAdsButton.h"

#include <string>

#include "common/PUB_AppInfo.h"
#include "common/PUB_String.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/ui/Button.h"
#include "services/InnerWebScene.h"
#include "services/VykCommonParamGet.h"

namespace ns_common {

namespace {

const int kStartMenuSlot = 1;
const char* const kButtonName = "ShowAdsBtn";
bool s_buttonMade = false;
bool s_checkedNeedUpdate = false;

// The in-app web page over the whole screen but its close button.
void openInnerPage(const std::string& url) {
    InnerWebScene* scene = InnerWebScene::create();
    if (!scene) return;
    engine::Director::getInstance()->pushScene(scene);
    pub_OpenUrl(url.c_str(), false, scene->getChildByName(InnerWebScene::kWebLayerName));
}

}  // namespace

void ComShosAdsBtnsInRow(engine::Node* parent, float y, int zOrder) {
    const float width = engine::Director::getInstance()->getVisibleSize().width;
    // The centres of four equal columns: a width of 800 gives 100, 300, 500 and 700.
    for (int k = 0; k < 4; ++k) ComShosAdsBtnCreate(parent, engine::Vec2(width * (2 * k + 1) / 8, y), zOrder, 15 + k);
}

engine::ui::Widget* ComShosAdsBtnCreate(engine::Node* parent, const engine::Vec2& position, int zOrder, int slot) {
    if (slot != kStartMenuSlot || !parent) return nullptr;
    VykCommonParamGet* config = VykCommonParamGet::getInstance();
    if (!config) return nullptr;
    // Each new button shows the next entry.
    if (s_buttonMade) config->setShowAdsNext(slot - 1);
    // Set before the picture is looked up, so a call that ends without a button counts too and the
    // following call moves on by one entry.
    s_buttonMade = true;
    std::string path;
    if (config->getShowAdsPicPath(slot - 1, path) == -1) return nullptr;
    engine::ui::Button* button = engine::ui::Button::create(path, "", "", engine::ui::Widget::TextureResType::LOCAL);
    if (!button) return nullptr;
    button->setPosition(position);
    button->setName(kButtonName);
    // Slots count from 1 and the configuration's indexes from 0; the callback reads this index
    // back from the tag.
    button->setTag(slot - 1);
    button->addTouchEventListener(ComShosAdsBtnCallBack);
    parent->addChild(button, zOrder);
    return button;
}

void ComShosAdsBtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::ui::Button*>(sender);
    VykCommonParamGet* config = VykCommonParamGet::getInstance();
    if (!button || !config) return;
    const int index = button->getTag();
    std::string url;
    // Read before setShowAdsNext, which would make it the next entry's address. Mode 0 goes to the
    // app store, 1 to the in-app page, 2 to pub_OpenUrl without a layer; -1 for a slot that is not
    // ready opens and reports nothing.
    const int mode = config->getShowAdsURLPath(index, url);
    switch (mode) {
        case 0:
            PUB_EnterForeGroundHiddenInsert();
            quenzil::common::gotoAppStore(url.c_str(), url.c_str());
            break;
        case 1: openInnerPage(url); break;
        case 2:
            PUB_EnterForeGroundHiddenInsert();
            pub_OpenUrl(url.c_str(), true, nullptr);
            break;
        default: break;
    }
    if (mode >= 0 && mode <= 2) quenzil::common::onEvent("show_ads", url.c_str());
    config->setShowAdsNext(index);

    std::string path;
    // The same button stays and changes its picture; without a usable next entry it is removed
    // along with its effect node, "ads_effect_bg1" for index 0.
    if (config->getShowAdsPicPath(index, path) == 0) {
        button->loadTextureNormal(path);
        return;
    }
    // The button goes inside its own touch handler: keep it alive until the frame ends.
    button->retain();
    if (engine::Node* parent = button->getParent())
        parent->removeChildByName(PUB_strformat("ads_effect_bg%d", index + 1));
    button->removeFromParent();
    // Balances the retain above, handing the last release to the autorelease pool.
    button->autorelease();
}

void PrivacyPolicyCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    openInnerPage(PUB_GetPrivacyPolicyUrl());
}

engine::ui::Widget* ComMoreGameBtnCreate(engine::Node*, const engine::Vec2&, int) { return nullptr; }

void ComCreatePrivacyPolicy(engine::Node*, const char*, const engine::Vec2&, int) {}

void CheckNeedUpdate(engine::Node*, int) { s_checkedNeedUpdate = true; }

bool HasCheckedNeedUpdate() { return s_checkedNeedUpdate; }

}  // namespace ns_common
