/*
 * Shows a Label as the widget's renderer and keeps the widget's size in step with it. Setters that
 * can change the text's extent update the label and then call refresh(), which measures it and,
 * through the base class, ends in onSizeChanged(), where the label is centred. Alignment and
 * colour go straight to the label without a new measurement. The setters use the label without a
 * null check, so init() must have succeeded before they are called.
 */
#include "engine/ui/Text.h"

#include <cstdio>

#include "engine/Label.h"
#include "engine/ui/WidgetPicture.h"

namespace engine {
namespace ui {

Text::Text() = default;

Text* Text::create() { return createInstance<Text>(); }

Text* Text::create(const std::string& textContent, const std::string& fontName, float fontSize) {
    Text* text = new (std::nothrow) Text();
    // Until autorelease() nothing else owns the object, so a failed init() ends in a plain delete.
    // If the allocation itself failed, deleting null does nothing.
    if (text && text->init(textContent, fontName, fontSize)) {
        text->autorelease();
        return text;
    }
    delete text;
    return nullptr;
}

bool Text::init() { return init("", "", 10.f); }

bool Text::init(const std::string& textContent, const std::string& fontName, float fontSize) {
    if (!Widget::init()) return false;
    // Must be set before refresh() below, so that the first measurement takes the label's size and
    // not the stored custom size.
    m_ignoreSize = true;
    m_text = textContent;
    m_fontName = fontName;
    m_fontSize = fontSize;
    m_label = createWidgetLabel(textContent, fontName, fontSize);
    if (!m_label) return false;
    addProtectedChild(m_label, 0);
    refresh();
    return true;
}

void Text::setString(const std::string& text) {
    m_text = text;
    m_label->setString(text);
    refresh();
}

size_t Text::getStringLength() const { return m_label->getStringLength(); }

void Text::setFontSize(float size) {
    m_fontSize = size;
    setLabelFont(m_label, m_fontName, m_fontSize);
    refresh();
}

void Text::setFontName(const std::string& name) {
    m_fontName = name;
    setLabelFont(m_label, m_fontName, m_fontSize);
    refresh();
}

Text::Type Text::getType() const { return isFontFile(m_fontName) ? Type::TTF : Type::SYSTEM; }

void Text::setTextAreaSize(const Size& size) {
    m_label->setDimensions(size.width, size.height);
    refresh();
}

Size Text::getTextAreaSize() const { return m_label->getDimensions(); }

void Text::setTextHorizontalAlignment(TextHAlignment alignment) {
    m_label->setHorizontalAlignment(alignment);
}

TextHAlignment Text::getTextHorizontalAlignment() const { return m_label->getHorizontalAlignment(); }

void Text::setTextVerticalAlignment(TextVAlignment alignment) { m_label->setVerticalAlignment(alignment); }

TextVAlignment Text::getTextVerticalAlignment() const { return m_label->getVerticalAlignment(); }

void Text::setTextColor(const Color4B& color) { m_label->setTextColor(color); }

const Color4B& Text::getTextColor() const { return m_label->getTextColor(); }

Size Text::getVirtualRendererSize() const { return m_label ? m_label->getContentSize() : Size::ZERO; }

Node* Text::getVirtualRenderer() { return m_label; }

void Text::refresh() { updateContentSizeWithRendererSize(getVirtualRendererSize()); }

// A custom size becomes the label's text area and not a scale, so glyphs keep their font size: a
// width of 200 wraps the text at 200. The label can still be null here if a size is set before
// init() has made it.
void Text::onSizeChanged() {
    Widget::onSizeChanged();
    if (!m_label) return;
    // A custom size is the text area.
    if (!m_ignoreSize && m_label->getDimensions() != m_contentSize)
        m_label->setDimensions(m_contentSize.width, m_contentSize.height);
    m_label->setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    m_label->setPosition(m_contentSize.width * 0.5f, m_contentSize.height * 0.5f);
}

std::string Text::describe() const {
    std::string out;
    describeField(out, "text", m_text);
    char buf[32];
    // The leading space separates this from the text field, which is written even when empty. A
    // size of 12.5 gives " size=12.5" and 10 gives " size=10".
    snprintf(buf, sizeof(buf), " size=%g", static_cast<double>(m_fontSize));
    out += buf;
    if (!m_fontName.empty()) describeField(out, "font", m_fontName);
    std::string base = Widget::describe();
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
