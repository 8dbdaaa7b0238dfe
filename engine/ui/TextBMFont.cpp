/*
 * Shows text through a system-font Label whose size is read from a font description file.
 * setFntFile() and setString() can be called in either order after init(), since both update the
 * label and measure it again. The new size leads to onSizeChanged(), which centres the label and,
 * under a custom size, stretches it.
 */
#include "engine/ui/TextBMFont.h"

#include <cmath>
#include <cstdlib>

#include "engine/FileUtils.h"
#include "engine/Label.h"

namespace engine {
namespace ui {
namespace {
constexpr float kDefaultSize = 24.f;

// The "size=" of the font file's "info" line, which comes first.
float fontSizeOf(const std::string& fntFile) {
    if (fntFile.empty()) return kDefaultSize;
    std::string text = FileUtils::getInstance()->getStringFromFile(fntFile);
    size_t info = text.find("info ");
    if (info == std::string::npos) return kDefaultSize;
    size_t end = text.find('\n', info);
    // Cut down to the one line, so that a " size=" further down the file cannot be taken for the
    // font's size. Without a line break the line runs to the end of the text.
    std::string line = text.substr(info, end == std::string::npos ? std::string::npos : end - info);
    // The leading space stops a match inside a longer key. The number starts 6 characters on, so
    // "info face=x size=-32 bold=0" gives 32.
    size_t at = line.find(" size=");
    if (at == std::string::npos) return kDefaultSize;
    // Atlas tools write a negative size for a size in pixels rather than points.
    long size = std::labs(std::strtol(line.c_str() + at + 6, nullptr, 10));
    // A value without digits parses as 0 and falls back to the default, as does one above 512: 600
    // gives 24.
    return size > 0 && size <= 512 ? static_cast<float>(size) : kDefaultSize;
}
}  // namespace

TextBMFont::TextBMFont() = default;

TextBMFont* TextBMFont::create() { return createInstance<TextBMFont>(); }

TextBMFont* TextBMFont::create(const std::string& text, const std::string& filename) {
    TextBMFont* font = create();
    if (!font) return nullptr;
    font->setFntFile(filename);
    font->setString(text);
    return font;
}

bool TextBMFont::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    // Starts empty at the default size, so that the setters have a label to work on.
    m_label = Label::createWithSystemFont("", "", m_fontSize);
    if (!m_label) return false;
    addProtectedChild(m_label, 0);
    return true;
}

void TextBMFont::setFntFile(const std::string& fileName) {
    m_fntFile = fileName;
    m_fontSize = fontSizeOf(fileName);
    m_label->setSystemFontSize(m_fontSize);
    updateContentSizeWithRendererSize(getVirtualRendererSize());
}

void TextBMFont::setString(const std::string& value) {
    m_text = value;
    m_label->setString(value);
    updateContentSizeWithRendererSize(getVirtualRendererSize());
}

size_t TextBMFont::getStringLength() const { return m_label->getStringLength(); }

Size TextBMFont::getVirtualRendererSize() const { return m_label ? m_label->getContentSize() : Size::ZERO; }

Node* TextBMFont::getVirtualRenderer() { return m_label; }

void TextBMFont::onSizeChanged() {
    Widget::onSizeChanged();
    if (!m_label) return;
    fitRenderer(m_label, m_label->getContentSize());
}

std::string TextBMFont::describe() const {
    std::string out;
    describeField(out, "text", m_text);
    if (!m_fntFile.empty()) describeField(out, "fnt", m_fntFile);
    std::string base = Widget::describe();
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
