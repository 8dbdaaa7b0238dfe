/*
 * Shows part of a picture by narrowing the sprite's texture rectangle to the percentage.
 * loadTexture() saves the full rectangle, its rotation and the natural size, and updateBar() works
 * out the cut from those saved values, so repeated changes don't add up. Percent, direction and
 * size changes all go through updateBar().
 */
#include "engine/ui/LoadingBar.h"

#include <algorithm>
#include <cstdio>

#include "engine/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

LoadingBar::LoadingBar() = default;

LoadingBar* LoadingBar::create() { return createInstance<LoadingBar>(); }

LoadingBar* LoadingBar::create(const std::string& textureName, float percentage) {
    return create(textureName, TextureResType::LOCAL, percentage);
}

LoadingBar* LoadingBar::create(const std::string& textureName, TextureResType texType, float percentage) {
    LoadingBar* bar = create();
    if (!bar) return nullptr;
    bar->loadTexture(textureName, texType);
    bar->setPercent(percentage);
    return bar;
}

bool LoadingBar::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    return true;
}

void LoadingBar::loadTexture(const std::string& texture, TextureResType texType) {
    if (m_bar) removeProtectedChild(m_bar);
    m_bar = createWidgetPicture(texture, texType);
    m_file = texture;
    m_type = texType;
    if (m_bar) {
        addProtectedChild(m_bar, 0);
        m_fullRect = m_bar->getTextureRect();
        m_fullRotated = m_bar->isTextureRectRotated();
        m_barSize = m_bar->getContentSize();
    } else {
        m_fullRect = Rect::ZERO;
        m_barSize = Size::ZERO;
    }
    updateContentSizeWithRendererSize(m_barSize);
}

void LoadingBar::setPercent(float percent) {
    // Clamped on entry, so 130 is stored as 100 and -5 as 0, and updateBar() can count on a
    // fraction from 0 to 1.
    m_percent = std::max(0.f, std::min(100.f, percent));
    updateBar();
}

void LoadingBar::setDirection(Direction direction) {
    m_direction = direction;
    updateBar();
}

// Reports the saved natural size, not the sprite's current one, so the percentage has no influence
// on it.
Size LoadingBar::getVirtualRendererSize() const { return m_barSize; }

Node* LoadingBar::getVirtualRenderer() { return m_bar; }

void LoadingBar::onSizeChanged() {
    Widget::onSizeChanged();
    updateBar();
}

void LoadingBar::updateBar() {
    if (!m_bar) return;
    const float p = m_percent / 100.f;
    const bool left = m_direction == Direction::LEFT;
    float sx = 1.f, sy = 1.f;
    // Scaling applies just when a custom size is in force, and the zero checks avoid dividing by
    // an empty picture's size. A picture 100 wide in a widget 250 wide gives sx 2.5.
    if (!m_ignoreSize && m_barSize.width > 0 && m_barSize.height > 0) {
        sx = m_contentSize.width / m_barSize.width;
        sy = m_contentSize.height / m_barSize.height;
    }
    // The anchor sits on the end the bar grows from, so that edge stays put while the width
    // changes.
    m_bar->setAnchorPoint(left ? Vec2(0.f, 0.5f) : Vec2(1.f, 0.5f));
    m_bar->setPosition(left ? 0.f : m_contentSize.width, m_contentSize.height * 0.5f);
    if (m_fullRotated) {
        // A quarter-turned atlas block can't be cut along x here: squeeze the picture instead.
        m_bar->setScale(sx * p, sy);
        return;
    }
    Rect cut = m_fullRect;
    cut.size.width = m_fullRect.size.width * p;
    // From the right, the cut keeps the far end of the picture: with origin 20, width 200 and 25
    // percent, the width is 50 and the origin 170.
    if (!left) cut.origin.x = m_fullRect.origin.x + m_fullRect.size.width - cut.size.width;
    m_bar->setTextureRect(cut);
    m_bar->setScale(sx, sy);
}

std::string LoadingBar::describe() const {
    std::string out;
    if (!m_file.empty()) describeField(out, "image", m_file);
    char buf[48];
    snprintf(buf, sizeof(buf), "percent=%g%s", static_cast<double>(m_percent),
             m_direction == Direction::RIGHT ? " from-right" : "");
    out += out.empty() ? buf : std::string(" ") + buf;
    std::string base = Widget::describe();
    // The percentage is written in every case, so a plain space is enough as separator here.
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
