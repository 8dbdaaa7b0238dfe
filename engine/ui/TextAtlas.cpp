/*
 * Draws text through a LabelAtlas that exists only while a sheet file and a positive glyph size
 * are set. setProperty() stores the settings and replaces the atlas through rebuild(), whereas
 * setString() changes the text of the present one. Both then measure again, which leads to
 * onSizeChanged() and the fitting of the renderer.
 */
#include "engine/ui/TextAtlas.h"

#include "engine/LabelAtlas.h"

namespace engine {
namespace ui {

TextAtlas::TextAtlas() = default;

TextAtlas* TextAtlas::create() { return createInstance<TextAtlas>(); }

TextAtlas* TextAtlas::create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap) {
    TextAtlas* atlas = create();
    if (atlas) atlas->setProperty(stringValue, charMapFile, itemWidth, itemHeight, startCharMap);
    return atlas;
}

bool TextAtlas::init() {
    if (!Widget::init()) return false;
    m_ignoreSize = true;
    return true;
}

void TextAtlas::setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                            int itemHeight, const std::string& startCharMap) {
    m_text = stringValue;
    m_charMapFile = charMapFile;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startCharMap = startCharMap;
    rebuild();
}

void TextAtlas::rebuild() {
    if (m_atlas) removeProtectedChild(m_atlas);
    // removeProtectedChild() gives up the widget's reference, so the old pointer must not be kept,
    // above all when the test below creates no new atlas.
    m_atlas = nullptr;
    if (!m_charMapFile.empty() && m_itemWidth > 0 && m_itemHeight > 0) {
        // Only the first byte counts: "0" gives 48. The cast keeps bytes above 127 positive, so
        // 0xC8 gives 200 where a signed char would give -56.
        int start = m_startCharMap.empty() ? 0 : static_cast<unsigned char>(m_startCharMap[0]);
        m_atlas = LabelAtlas::create(m_text, m_charMapFile, m_itemWidth, m_itemHeight, start);
        if (m_atlas) addProtectedChild(m_atlas, 0);
    }
    // Runs without an atlas too, so a widget that follows its content shrinks to zero.
    updateContentSizeWithRendererSize(getVirtualRendererSize());
}

void TextAtlas::setString(const std::string& value) {
    // Kept even when there is no atlas, because a later rebuild() creates one from it.
    m_text = value;
    if (m_atlas) m_atlas->setString(value);
    updateContentSizeWithRendererSize(getVirtualRendererSize());
}

Size TextAtlas::getVirtualRendererSize() const { return m_atlas ? m_atlas->getContentSize() : Size::ZERO; }

Node* TextAtlas::getVirtualRenderer() { return m_atlas; }

void TextAtlas::onSizeChanged() {
    Widget::onSizeChanged();
    if (m_atlas) fitRenderer(m_atlas, m_atlas->getContentSize());
}

std::string TextAtlas::describe() const {
    std::string out;
    describeField(out, "text", m_text);
    if (!m_charMapFile.empty()) describeField(out, "charMap", m_charMapFile);
    std::string base = Widget::describe();
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
