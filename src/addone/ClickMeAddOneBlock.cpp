/*
 * Draws one numbered tile as a scaled sprite. setNumber changes the picture and the stored number
 * together, so what the player sees and what getNumber returns stay in step.
 */
#include "addone/ClickMeAddOneBlock.h"

#include <string>

#include "common/PUB_String.h"
#include "engine/ui/Button.h"

namespace {
constexpr float kTileScale = 0.8f;
}

std::string ClickMeAddOneBlock::pictureOf(int n) { return PUB_strformat("click+1/%d.png", n); }

ClickMeAddOneBlock* ClickMeAddOneBlock::create(int n) { return engine::createInstance<ClickMeAddOneBlock>(n); }

ClickMeAddOneBlock::~ClickMeAddOneBlock() = default;

bool ClickMeAddOneBlock::init(int n) {
    if (!engine::Sprite::init()) return false;
    setScale(kTileScale);
    setNumber(n);
    return true;
}

void ClickMeAddOneBlock::setNumber(int n) {
    setTexture(pictureOf(n));
    m_number = n;
}

void ClickMeAddOneBlock::selected() {
    m_selected = true;
    // Opacity runs from 0 to 255, so 50 leaves about a fifth of the tile showing.
    setOpacity(50);
}

void ClickMeAddOneBlock::unselected() {
    m_selected = false;
    setOpacity(255);
}

engine::ui::Button* ClickMeAddOneBlock::createButton(int n) { return engine::ui::Button::create(pictureOf(n), "", ""); }
