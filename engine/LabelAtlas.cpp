/*
 * Draws a text byte by byte from a grid of equal cells in one retained texture. initWithString
 * loads the sheet and sets the cell size, which setString then uses for the content size and
 * glyphRect for turning a byte into a sheet rectangle. draw walks the text with these, or paints
 * boxes with letters when the texture is a placeholder.
 */
#include "engine/LabelAtlas.h"

#include <cstdio>

#include "engine/Renderer.h"
#include "engine/Texture2D.h"
#include "engine/TextureCache.h"

namespace engine {

LabelAtlas::LabelAtlas() { m_anchorPoint = Vec2::ZERO; }

LabelAtlas::~LabelAtlas() {
    if (m_texture) m_texture->release();
}

LabelAtlas* LabelAtlas::create() { return createInstance<LabelAtlas>(); }

LabelAtlas* LabelAtlas::create(const std::string& text, const std::string& charMapFile, int itemWidth,
                               int itemHeight, int startCharMap) {
    LabelAtlas* label = new (std::nothrow) LabelAtlas();
    if (label && label->initWithString(text, charMapFile, itemWidth, itemHeight, startCharMap)) {
        label->autorelease();
        return label;
    }
    delete label;
    return nullptr;
}

bool LabelAtlas::init() { return Node::init(); }

bool LabelAtlas::initWithString(const std::string& text, const std::string& charMapFile, int itemWidth,
                                int itemHeight, int startCharMap) {
    // Rejects zero or negative cell sizes before the sheet is replaced, so a refused call keeps
    // the earlier one.
    if (!Node::init() || charMapFile.empty() || itemWidth <= 0 || itemHeight <= 0) return false;
    Texture2D* texture = TextureCache::getInstance()->addImage(charMapFile);
    if (!texture) return false;
    // Retained before the old texture is released: when both are the same object, the release
    // cannot drop its last reference.
    texture->retain();
    if (m_texture) m_texture->release();
    m_texture = texture;
    m_charMapFile = charMapFile;
    m_itemWidth = itemWidth;
    m_itemHeight = itemHeight;
    m_startChar = startCharMap;
    // Comes last because the content size is computed from the cell size set above.
    setString(text);
    return true;
}

void LabelAtlas::setString(const std::string& text) {
    m_text = text;
    // Counts bytes, so "120" with 16-wide cells is 48 wide, and a multi-byte UTF-8 character takes
    // several cells.
    setContentSize(Size(float(m_itemWidth) * float(m_text.size()), float(m_itemHeight)));
}

int LabelAtlas::getGlyphCount() const {
    // A count of 0 also makes glyphRect refuse every character before it divides by the cell size.
    if (!m_texture || m_texture->isPlaceholder() || m_itemWidth <= 0 || m_itemHeight <= 0) return 0;
    // Integer division drops partial cells: a sheet 100 wide with 16-wide cells has 6 columns.
    return (m_texture->getPixelsWide() / m_itemWidth) * (m_texture->getPixelsHigh() / m_itemHeight);
}

bool LabelAtlas::glyphRect(unsigned char c, Rect* rect) const {
    // With start '0' (48) and a 64x40 sheet of 16x20 cells, '7' (55) has index 7 of 8 in 4
    // columns: column 3, row 1, so the rectangle starts at (48, 20).
    int index = int(c) - m_startChar;
    int count = getGlyphCount();
    if (index < 0 || index >= count) return false;
    int columns = m_texture->getPixelsWide() / m_itemWidth;
    *rect = Rect(float((index % columns) * m_itemWidth), float((index / columns) * m_itemHeight), float(m_itemWidth),
                 float(m_itemHeight));
    return true;
}

std::string LabelAtlas::describe() const {
    char buf[64];
    snprintf(buf, sizeof buf, " item=%dx%d start='%c'", m_itemWidth, m_itemHeight,
             m_startChar >= 32 && m_startChar < 127 ? char(m_startChar) : '?');
    return "text=\"" + m_text + "\" charmap=" + m_charMapFile + buf;
}

void LabelAtlas::draw(Renderer* renderer, const AffineTransform& nodeToWorld) {
    if (!m_texture || m_text.empty() || !renderer->setTransform(nodeToWorld)) return;
    float opacity = m_displayedOpacity / 255.f;
    for (size_t i = 0; i < m_text.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(m_text[i]);
        // Placed by the index in the text, so a skipped character leaves a gap and the rest keep
        // their places.
        Rect cell(float(i) * m_itemWidth, 0, float(m_itemWidth), float(m_itemHeight));
        if (m_texture->isPlaceholder()) {
            // A placeholder has no glyph count to check against, so the limits are the first
            // character and printable ASCII.
            if (int(c) < m_startChar || c < 32 || c >= 127) continue;
            Color4F box = Renderer::placeholderColor(m_charMapFile);
            renderer->fillRect(cell, Color4F(box.r * m_displayedColor.r / 255.f, box.g * m_displayedColor.g / 255.f,
                                             box.b * m_displayedColor.b / 255.f, 0.6f * opacity));
            TextStyle style;
            style.fontSize = float(m_itemHeight) * 0.8f;
            style.dimensions = cell.size;
            style.hAlign = TextHAlignment::CENTER;
            style.vAlign = TextVAlignment::CENTER;
            AffineTransform shifted = nodeToWorld;
            // drawText gets a size but no origin, so the transform is moved instead. The cell's y
            // is 0, so only the x-axis terms are needed: at scale 2 a cell at x = 32 adds 64 to
            // tx.
            shifted.tx += nodeToWorld.a * cell.origin.x;
            shifted.ty += nodeToWorld.b * cell.origin.x;
            renderer->setTransform(shifted);
            renderer->drawText(std::string(1, char(c)), style, cell.size, Color4F(0, 0, 0, 0.85f * opacity));
            // The next cell's box is given in node coordinates and needs the unshifted transform.
            renderer->setTransform(nodeToWorld);
            continue;
        }
        Rect glyph;
        if (!glyphRect(c, &glyph)) continue;
        renderer->drawTexture(m_texture, glyph, false, cell, false, false, m_displayedColor, opacity);
    }
}

}  // namespace engine
