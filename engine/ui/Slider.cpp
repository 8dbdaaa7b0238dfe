/*
 * Draws a value as a cut progress picture and a moving ball, and turns touches back into that
 * value. State changes end in updateShown, which derives the whole picture from the percent, the
 * maximum, the size and the press state, so it can be run again at will. Touch handlers go through
 * slideTo, which asks percentAt for the value, stores it with the silent setPercent and then tells
 * the listener. Pictures sit in an array indexed by slot, and a slot may be null, so users of the
 * array check first.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "engine/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

Slider::Slider() = default;

Slider* Slider::create() { return createInstance<Slider>(); }

Slider* Slider::create(const std::string& barTextureName, const std::string& normalBallTextureName,
                       TextureResType resType) {
    Slider* slider = create();
    if (!slider) return nullptr;
    slider->loadBarTexture(barTextureName, resType);
    slider->loadSlidBallTextureNormal(normalBallTextureName, resType);
    return slider;
}

bool Slider::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    setTouchEnabled(true);
    return true;
}

// Replaces one slot's picture. The file name is recorded even when no picture could be made, and
// m_type holds the type of the latest load, whichever slot it was for.
void Slider::loadSlot(Slot slot, const std::string& file, TextureResType texType) {
    if (m_pictures[slot]) removeProtectedChild(m_pictures[slot]);
    m_pictures[slot] = createWidgetPicture(file, texType);
    m_files[slot] = file;
    m_type = texType;
    if (Sprite* picture = m_pictures[slot]) {
        // Draw order: the bar lies at the back, the progress picture over it and the balls in
        // front.
        addProtectedChild(picture, slot == kBar ? -1 : slot == kProgress ? 0 : 1);
        // The uncut rectangle must be saved now, because updateShown narrows the sprite's own one.
        if (slot == kProgress) m_progressRect = picture->getTextureRect();
    }
    // Only the bar sets the slider's natural size; the other pictures are just laid out within the
    // present size.
    if (slot == kBar)
        updateContentSizeWithRendererSize(getVirtualRendererSize());
    else
        onSizeChanged();
}

void Slider::loadBarTexture(const std::string& f, TextureResType t) { loadSlot(kBar, f, t); }
void Slider::loadProgressBarTexture(const std::string& f, TextureResType t) { loadSlot(kProgress, f, t); }
// Goes through all three ball slots, so a name left at its default also replaces the picture
// loaded before.
void Slider::loadSlidBallTextures(const std::string& normal, const std::string& pressed,
                                  const std::string& disabled, TextureResType t) {
    loadSlidBallTextureNormal(normal, t);
    loadSlidBallTexturePressed(pressed, t);
    loadSlidBallTextureDisabled(disabled, t);
}
void Slider::loadSlidBallTextureNormal(const std::string& f, TextureResType t) { loadSlot(kBallNormal, f, t); }
void Slider::loadSlidBallTexturePressed(const std::string& f, TextureResType t) { loadSlot(kBallPressed, f, t); }
void Slider::loadSlidBallTextureDisabled(const std::string& f, TextureResType t) { loadSlot(kBallDisabled, f, t); }

void Slider::setPercent(int percent) {
    m_percent = std::max(0, std::min(m_maxPercent, percent));
    updateShown();
}

void Slider::setMaxPercent(int percent) {
    // At least 1, because updateShown divides by it.
    m_maxPercent = std::max(1, percent);
    // Holds the percent to the new maximum without rescaling it: 80 becomes 50 when the maximum
    // drops to 50, while 40 stays 40 and the ball moves from 40 to 80 percent of the width.
    setPercent(m_percent);
}

Size Slider::getVirtualRendererSize() const {
    return m_pictures[kBar] ? m_pictures[kBar]->getContentSize() : Size::ZERO;
}

Node* Slider::getVirtualRenderer() { return m_pictures[kBar]; }

void Slider::onSizeChanged() {
    Widget::onSizeChanged();
    updateShown();
}

// Example: at a quarter, a progress texture 200 wide is cut to 50. On a slider 400 wide the scale
// is 400 / 200 = 2, so 100 points show, a quarter of the slider.
void Slider::updateShown() {
    const float w = m_contentSize.width, h = m_contentSize.height;
    const float p = static_cast<float>(m_percent) / static_cast<float>(m_maxPercent);
    if (Sprite* bar = m_pictures[kBar]) fitRenderer(bar, bar->getContentSize());
    if (Sprite* progress = m_pictures[kProgress]) {
        // Starts from the saved full rectangle; cutting the sprite's current one would shrink it
        // further at each call.
        Rect cut = m_progressRect;
        float fullWidth = cut.size.width;
        cut.size.width = fullWidth * p;
        if (!progress->isTextureRectRotated()) progress->setTextureRect(cut);
        // Anchored at the middle of its left edge, so the picture grows to the right as the
        // percent rises.
        progress->setAnchorPoint(Vec2(0.f, 0.5f));
        progress->setPosition(0, h * 0.5f);
        // The progress picture spans the bar's width at 100 percent.
        float sx = fullWidth > 0 ? w / fullWidth : 1.f;
        float sy = m_progressRect.size.height > 0 ? h / m_progressRect.size.height : 1.f;
        progress->setScale(sx, sy);
    }
    const bool disabled = !m_bright || !m_enabled;
    // The normal ball is the fallback when the picture for the state is missing. Disabled wins
    // over pressed.
    Sprite* ball = m_pictures[kBallNormal];
    if (disabled && m_pictures[kBallDisabled]) ball = m_pictures[kBallDisabled];
    else if (!disabled && m_highlighted && m_pictures[kBallPressed]) ball = m_pictures[kBallPressed];
    for (Slot s : {kBallNormal, kBallPressed, kBallDisabled}) {
        Sprite* picture = m_pictures[s];
        if (!picture) continue;
        picture->setVisible(picture == ball);
        picture->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // Hidden balls are placed too: hitTest measures the normal ball even while another one is
        // shown.
        picture->setPosition(w * p, h * 0.5f);
    }
}

bool Slider::hitTest(const Vec2& worldPoint) const {
    // The ball is centred on the percent's place, so at 0 half of it lies left of the slider. The
    // test below lets that part take touches as well.
    if (Widget::hitTest(worldPoint)) return true;
    Sprite* ball = m_pictures[kBallNormal];
    if (!ball) return false;
    AffineTransform t = ball->getNodeToParentTransform().concat(getNodeToWorldTransform());
    // A transform scaled to nothing has no inverse, so such a ball cannot be hit.
    if (std::fabs(t.a * t.d - t.b * t.c) < 1e-12f) return false;
    Vec2 p = t.invert().apply(worldPoint);
    const Size& s = ball->getContentSize();
    return Rect(0, 0, s.width, s.height).containsPoint(p);
}

int Slider::percentAt(const Vec2& worldPoint) const {
    // Without a width there is no place to measure; returning the present percent makes slideTo do
    // nothing.
    if (m_contentSize.width <= 0) return m_percent;
    float x = convertToNodeSpace(worldPoint).x;
    float p = x / m_contentSize.width * static_cast<float>(m_maxPercent);
    // Rounds to the nearest step, then clamps: on a width of 300 with maximum 100, x 100 gives 33
    // and x -10 gives 0.
    return std::max(0, std::min(m_maxPercent, static_cast<int>(std::lround(p))));
}

void Slider::tell(EventType type) {
    if (m_sliderCallback) m_sliderCallback(this, type);
}

void Slider::slideTo(const Vec2& worldPoint) {
    int percent = percentAt(worldPoint);
    // Small moves that round to the same percent are not reported. The new value is stored before
    // the event, so the listener reads it from getPercent.
    if (percent == m_percent) return;
    setPercent(percent);
    tell(EventType::ON_PERCENTAGE_CHANGED);
}

bool Slider::onTouchBegan(Touch* touch, Event* event) {
    bool claimed = Widget::onTouchBegan(touch, event);
    if (m_hitted) {
        RefPtr<Slider> keep(this);
        // Sent before the ball moves, so a listener to ON_SLIDEBALL_DOWN still reads the old
        // percent. The reference above keeps the slider alive should that listener release it.
        tell(EventType::ON_SLIDEBALL_DOWN);
        slideTo(touch->getLocation());
    }
    return claimed;
}

void Slider::onTouchMoved(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchMoved(touch, event);
    // The ball follows the finger even off the bar.
    if (touch) slideTo(touch->getLocation());
}

// The percent stays as the last press or move left it; the release point is not read.
void Slider::onTouchEnded(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchEnded(touch, event);
    tell(EventType::ON_SLIDEBALL_UP);
}

// The percent from before the touch is not restored; the listener learns of the cancel from the
// event alone.
void Slider::onTouchCancelled(Touch* touch, Event* event) {
    RefPtr<Slider> keep(this);
    Widget::onTouchCancelled(touch, event);
    tell(EventType::ON_SLIDEBALL_CANCEL);
}

std::string Slider::describe() const {
    // In the order of the Slot enum, since both arrays are read with the same index.
    static const char* const kKeys[kSlotCount] = {"bar", "progressBar", "ball", "ballPressed", "ballDisabled"};
    std::string out;
    for (int i = 0; i < kSlotCount; ++i)
        if (!m_files[i].empty()) describeField(out, kKeys[i], m_files[i]);
    // The leading space is added only when a file name was written before it.
    out += (out.empty() ? "percent=" : " percent=") + std::to_string(m_percent);
    std::string base = Widget::describe();
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
