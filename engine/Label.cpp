/*
 * Keeps a text and its style together and measures them again whenever the text, font, size, box
 * or alignment changes, so the content size is current before drawing. The factories share
 * makeLabel, which runs init, fills in the style and ends with setString. draw hands the renderer
 * the same text and style that were measured, with the measured size as the box.
 */
#include "engine/Label.h"

#include <cstdio>

#include "engine/Renderer.h"

namespace engine {

namespace {

// Runs init before the caller's setup, so the setup works on an initialised node. On failure the
// label is deleted directly, since it has not been autoreleased yet; a null label from the nothrow
// new passes through delete harmlessly.
template <typename Init>
Label* makeLabel(Init init) {
    Label* label = new (std::nothrow) Label();
    if (label && label->init() && init(label)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

}  // namespace

Label::Label() { m_anchorPoint = Vec2::ANCHOR_MIDDLE; }

Label* Label::create() { return createInstance<Label>(); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                   const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    // Writes the style fields directly and calls setString last, so the text is measured once with
    // the final style instead of once per setter.
    return makeLabel([&](Label* l) {
        l->m_systemFont = font;
        l->m_style.fontName = font;
        l->m_style.fontSize = fontSize;
        l->m_style.dimensions = dimensions;
        l->m_style.hAlign = hAlignment;
        l->m_style.vAlign = vAlignment;
        l->setString(text);
        return true;
    });
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                            const Size& dimensions, TextHAlignment hAlignment, TextVAlignment vAlignment) {
    return makeLabel([&](Label* l) {
        l->m_ttf = TTFConfig(fontFilePath, fontSize);
        l->m_style.fontName = fontFilePath;
        l->m_style.fontSize = fontSize;
        l->m_style.dimensions = dimensions;
        l->m_style.hAlign = hAlignment;
        l->m_style.vAlign = vAlignment;
        l->setString(text);
        return true;
    });
}

Label* Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlignment,
                            float maxLineWidth) {
    // The height of 0 leaves that side free, so only the line width is bounded.
    return createWithTTF(text, config.fontFilePath, config.fontSize, Size(maxLineWidth, 0), hAlignment,
                         TextVAlignment::TOP);
}

bool Label::init() {
    if (!Node::init()) return false;
    relayout();
    return true;
}

void Label::relayout() { setContentSize(TextLayout::measure(m_text, m_style)); }

void Label::setString(const std::string& text) {
    m_text = text;
    relayout();
}

size_t Label::getStringLength() const {
    size_t count = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are not counted. For C3 A9 (é), C3 & C0
    // is C0 and counts, A9 & C0 is 80 and does not, giving 1.
    for (unsigned char c : m_text)
        if ((c & 0xC0) != 0x80) ++count;
    return count;
}

void Label::setSystemFontName(const std::string& font) {
    m_systemFont = font;
    // An empty path makes isTTF() false, so a later size change leaves m_ttf alone.
    m_ttf = TTFConfig();
    m_style.fontName = font;
    relayout();
}

void Label::setSystemFontSize(float size) {
    m_style.fontSize = size;
    // Keeps getTTFConfig() in step with the size used for layout.
    if (isTTF()) m_ttf.fontSize = size;
    relayout();
}

void Label::setTTFConfig(const TTFConfig& config) {
    m_ttf = config;
    m_style.fontName = config.fontFilePath;
    m_style.fontSize = config.fontSize;
    relayout();
}

void Label::setTextColor(const Color4B& color) { m_textColor = color; }

void Label::setDimensions(float width, float height) {
    // Zero means a free side, so a negative or NaN value becomes 0 too.
    m_style.dimensions = Size(width > 0 ? width : 0, height > 0 ? height : 0);
    relayout();
}

void Label::setAlignment(TextHAlignment hAlignment) { setHorizontalAlignment(hAlignment); }

void Label::setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment) {
    m_style.hAlign = hAlignment;
    m_style.vAlign = vAlignment;
    relayout();
}

void Label::setHorizontalAlignment(TextHAlignment hAlignment) {
    m_style.hAlign = hAlignment;
    relayout();
}

void Label::setVerticalAlignment(TextVAlignment vAlignment) {
    m_style.vAlign = vAlignment;
    relayout();
}

std::string Label::describe() const {
    char size[32];
    snprintf(size, sizeof size, "%g", m_style.fontSize);
    return "text=\"" + m_text + "\" font=" + (m_style.fontName.empty() ? std::string("default") : m_style.fontName) +
           " size=" + size;
}

void Label::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (m_text.empty() || !renderer->setTransform(nodeToWorld)) return;
    // Each channel is scaled to 0..1 and multiplied: text red 255 with node red 128 gives about
    // 0.5, and alpha 128 under opacity 128 gives about 0.25.
    Color4F color(m_textColor.r / 255.f * m_displayedColor.r / 255.f, m_textColor.g / 255.f * m_displayedColor.g / 255.f,
                  m_textColor.b / 255.f * m_displayedColor.b / 255.f,
                  m_textColor.a / 255.f * m_displayedOpacity / 255.f);
    renderer->drawText(m_text, m_style, m_contentSize, color);
}

}  // namespace engine
