#pragma once
// Shared set-up of the UI widget tests: a fresh engine with a running scene, clean picture
// caches (missing pictures become 100 x 60 placeholders unless a test sets a size), the
// input method free, and a recorder of widget touch events.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/IMEDispatcher.h"
#include "engine/Scene.h"
#include "engine/SpriteFrameCache.h"
#include "engine/TextureCache.h"
#include "engine/testing/TestDriver.h"
#include "engine/ui/Widget.h"

namespace uitest {

inline const char* phaseName(engine::ui::Widget::TouchEventType type) {
    switch (type) {
        case engine::ui::Widget::TouchEventType::BEGAN: return "began";
        case engine::ui::Widget::TouchEventType::MOVED: return "moved";
        case engine::ui::Widget::TouchEventType::ENDED: return "ended";
        case engine::ui::Widget::TouchEventType::CANCELED: return "canceled";
    }
    return "?";
}

inline void cleanCaches() {
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::TextureCache::getInstance()->setDefaultPlaceholderSize(engine::Size(100, 60));
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::IMEDispatcher::getInstance()->reset();
}

class UiTest : public ::testing::Test {
protected:
    UiTest() {
        cleanCaches();
        driver.runScene(engine::Scene::create());
    }
    ~UiTest() override {
        driver.resetEngine();
        cleanCaches();
        engine::TextureCache::getInstance()->setDefaultPlaceholderSize(engine::Size(64, 64));
    }

    engine::Scene* scene() const { return driver.runningScene(); }

    // Records "<name>.<phase>" for every touch event of the widget, and "<name>.click".
    void record(engine::ui::Widget* widget, const std::string& name) {
        widget->addTouchEventListener([this, name](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            seen.push_back(name + "." + phaseName(type));
        });
        widget->addClickEventListener([this, name](engine::Ref*) { seen.push_back(name + ".click"); });
    }

    engine::testing::TestDriver driver;
    std::vector<std::string> seen;
};

using Seen = std::vector<std::string>;

}  // namespace uitest
