/*
 * Adapts the recommended-apps list to a portrait page by supplying its own background and column
 * positions.
 */
#include "services/CTetrisMoreExcitingLayer.h"

#include "engine/Director.h"
#include "engine/ui/Layout.h"

CTetrisMoreExcitingLayer* CTetrisMoreExcitingLayer::create(std::function<void()> onBack) {
    return engine::createInstance<CTetrisMoreExcitingLayer>(std::move(onBack));
}

bool CTetrisMoreExcitingLayer::init(std::function<void()> onBack) {
    if (!CMoreExcitingLayer::init(0, std::move(onBack))) return false;
    // Set after the base init so that this value stands whatever that init stored.
    m_landscape = false;
    return true;
}

void CTetrisMoreExcitingLayer::CreateBgLayout() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::ui::Layout* bg = engine::ui::Layout::create();
    bg->setBackGroundImage("MoreExciting/Bg.jpg");
    bg->setContentSize(bg->getBackGroundImageTextureSize());
    // Only an exact 3:4 view is stretched: 960 by 1280 gives 320 on both sides, and a 720-wide
    // picture then covers 960.
    if (visible.width / 3 == visible.height / 4) bg->setScaleX(4.0f / 3.0f);
    addChild(bg);
    setBgLayout(bg);
}

CommendAppList::Columns CTetrisMoreExcitingLayer::listColumns(bool) const {
    // A width of 720 gives 200, 540, 640 and 50; at 960 each value is 120 larger.
    const float c = engine::Director::getInstance()->getVisibleSize().width / 2;
    return CommendAppList::Columns{c - 160, c + 180, c + 280, c - 310};
}
