/*
 * Shows one of up to three pictures according to the press state, with an optional title label on
 * top. Widget's hooks store the new state in m_state, and updateShown turns it into visibility,
 * scale and title placement. Loading a picture, resizing, or changing the zoom or title also ends
 * in updateShown, so the display is rebuilt from the fields instead of being patched. The picture
 * and title pointers are plain pointers to protected children, so a child that is removed must
 * have its pointer replaced too.
 */
#include "engine/ui/Button.h"

#include "engine/Label.h"
#include "engine/Sprite.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

Button::Button() = default;

Button* Button::create() { return createInstance<Button>(); }

Button* Button::create(const std::string& normalImage, const std::string& selectedImage,
                       const std::string& disableImage, TextureResType texType) {
    // The non-throwing new gives null when memory runs out, and deleting null at the end is
    // harmless. A button that fails init is deleted here, before it is handed to the autorelease
    // pool.
    Button* button = new (std::nothrow) Button();
    if (button && button->init(normalImage, selectedImage, disableImage, texType)) {
        button->autorelease();
        return button;
    }
    delete button;
    return nullptr;
}

// Forwards to the virtual four-argument init, so a subclass that overrides that one is also
// reached from here.
bool Button::init() { return init("", "", "", TextureResType::LOCAL); }

bool Button::init(const std::string& normalImage, const std::string& selectedImage,
                  const std::string& disableImage, TextureResType texType) {
    if (!Widget::init()) return false;
    // Set before the pictures load, since loading the normal one already updates the content size.
    m_ignoreSize = true;
    loadTextures(normalImage, selectedImage, disableImage, texType);
    setTouchEnabled(true);
    return true;
}

// Returns the new child, or null when no picture was made. The caller must store the result even
// when it is null, because the old sprite has left the tree and may be gone.
Sprite* Button::replacePicture(Sprite* old, const std::string& file, TextureResType type) {
    if (old) removeProtectedChild(old);
    Sprite* picture = createWidgetPicture(file, type);
    if (picture) addProtectedChild(picture, 0);
    return picture;
}

void Button::loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                          TextureResType texType) {
    loadTextureNormal(normal, texType);
    loadTexturePressed(selected, texType);
    loadTextureDisabled(disabled, texType);
}

// Only this loader passes a renderer size on to the content size; the pressed and disabled ones
// just refit to the current size. The file name is kept even if no picture came of it.
void Button::loadTextureNormal(const std::string& normal, TextureResType texType) {
    m_normal = replacePicture(m_normal, normal, texType);
    m_normalFile = normal;
    m_normalType = texType;
    updateContentSizeWithRendererSize(getVirtualRendererSize());
}

void Button::loadTexturePressed(const std::string& selected, TextureResType texType) {
    m_pressed = replacePicture(m_pressed, selected, texType);
    m_pressedFile = selected;
    m_pressedType = texType;
    onSizeChanged();
}

void Button::loadTextureDisabled(const std::string& disabled, TextureResType texType) {
    m_disabled = replacePicture(m_disabled, disabled, texType);
    m_disabledFile = disabled;
    m_disabledType = texType;
    onSizeChanged();
}

// Always measured from the normal picture, so pressing or disabling does not change the size. Zero
// without one.
Size Button::getVirtualRendererSize() const { return m_normal ? m_normal->getContentSize() : Size::ZERO; }

// Makes the same choice as updateShown and getShownPicture; a change to the fallback belongs in
// all three.
Node* Button::getVirtualRenderer() {
    if (m_state == State::PRESSED && m_pressed) return m_pressed;
    if (m_state == State::DISABLED && m_disabled) return m_disabled;
    return m_normal;
}

void Button::setPressedActionEnabled(bool enabled) {
    m_pressedActionEnabled = enabled;
    updateShown();
}

void Button::setZoomScale(float scale) {
    m_zoomScale = scale;
    updateShown();
}

// ---------------------------------------------------------------- title

Label* Button::getTitleRenderer() {
    // A new label takes the stored text, font and color, so setters store their value before
    // calling this. If creation fails, m_title stays null and the next call tries again.
    if (!m_title) {
        m_title = createWidgetLabel(m_titleText, m_titleFontName, m_titleFontSize);
        if (!m_title) return nullptr;
        m_title->setColor(m_titleColor);
        // Order 1 puts the title above the pictures, which are added at 0.
        addProtectedChild(m_title, 1);
        updateShown();
    }
    return m_title;
}

void Button::setTitleText(const std::string& text) {
    m_titleText = text;
    if (Label* title = getTitleRenderer()) title->setString(text);
    updateShown();
}

// Answers from the stored text, so reading it does not create a label.
std::string Button::getTitleText() const { return m_titleText; }

void Button::setTitleColor(const Color3B& color) {
    m_titleColor = color;
    if (Label* title = getTitleRenderer()) {
        title->setColor(color);
        refreshRendererDisplay(title);
    }
}

void Button::setTitleFontSize(float size) {
    m_titleFontSize = size;
    setLabelFont(getTitleRenderer(), m_titleFontName, m_titleFontSize);
    updateShown();
}

void Button::setTitleFontName(const std::string& fontName) {
    m_titleFontName = fontName;
    setLabelFont(getTitleRenderer(), m_titleFontName, m_titleFontSize);
    updateShown();
}

// ---------------------------------------------------------------- states

void Button::onPressStateChangedToNormal() {
    m_state = State::NORMAL;
    updateShown();
}

void Button::onPressStateChangedToPressed() {
    m_state = State::PRESSED;
    updateShown();
}

void Button::onPressStateChangedToDisabled() {
    m_state = State::DISABLED;
    updateShown();
}

// The base handles the new size first; then the pictures are refitted and the title is centered
// again.
void Button::onSizeChanged() {
    Widget::onSizeChanged();
    updateShown();
}

void Button::updateShown() {
    Sprite* shown = m_normal;
    if (m_state == State::PRESSED && m_pressed) shown = m_pressed;
    if (m_state == State::DISABLED && m_disabled) shown = m_disabled;
    m_shownZoom = 1.f;
    // With the default zoom scale of 0.1 a pressed button is shown at 1.1. Normal and disabled
    // states stay at 1.
    if (m_state == State::PRESSED && (m_pressedActionEnabled || !m_pressed)) m_shownZoom = 1.f + m_zoomScale;
    for (Sprite* picture : {m_normal, m_pressed, m_disabled}) {
        if (!picture) continue;
        picture->setVisible(picture == shown);
        // Fitting comes before the zoom, which multiplies the fitted scale: a picture fitted at 2
        // is shown at 2.2 when zoomed by 1.1. Hidden pictures are fitted as well, but not zoomed.
        fitRenderer(picture, picture->getContentSize());
        if (picture == shown && m_shownZoom != 1.f)
            picture->setScale(picture->getScaleX() * m_shownZoom, picture->getScaleY() * m_shownZoom);
    }
    if (m_title) {
        m_title->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
        // In a 200 x 80 button the title's middle lies at (100, 40).
        m_title->setPosition(m_contentSize.width * 0.5f, m_contentSize.height * 0.5f);
        m_title->setScale(m_shownZoom);
    }
}

std::string Button::getShownPicture() const {
    if (m_state == State::PRESSED && m_pressed) return m_pressedFile;
    if (m_state == State::DISABLED && m_disabled) return m_disabledFile;
    return m_normal ? m_normalFile : std::string();
}

// The shown field appears only outside the normal state, and names the normal file when the state
// has no picture of its own.
std::string Button::describe() const {
    std::string out;
    if (!m_normalFile.empty()) describeField(out, "normal", m_normalFile);
    if (!m_pressedFile.empty()) describeField(out, "pressed", m_pressedFile);
    if (!m_disabledFile.empty()) describeField(out, "disabled", m_disabledFile);
    if (!m_titleText.empty()) describeField(out, "title", m_titleText);
    if (m_state != State::NORMAL) describeField(out, "shown", getShownPicture());
    std::string base = Widget::describe();
    if (!base.empty()) out += out.empty() ? base : " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
