#pragma once
// A text drawn from a character sheet: glyphs of itemWidth x itemHeight laid in rows, the first
// one being `startCharMap`, the next ones following in character order. Glyph i of the text
// stands at (i * itemWidth, 0); a character that has no glyph in the sheet (before the first,
// or past the last cell) leaves its cell empty - it is never read out of the sheet.
// A missing sheet draws every character from the first one on as a small placeholder box.
#include <string>

#include "engine/Node.h"

namespace engine {

class Texture2D;

class LabelAtlas : public Node {
public:
    static LabelAtlas* create();
    static LabelAtlas* create(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                              int startCharMap);
    LabelAtlas();
    ~LabelAtlas() override;
    bool init() override;
    bool initWithString(const std::string& text, const std::string& charMapFile, int itemWidth, int itemHeight,
                        int startCharMap);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    const std::string& getCharMapFile() const { return m_charMapFile; }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    int getStartChar() const { return m_startChar; }
    // Glyphs the sheet holds (columns x rows); 0 for a missing sheet.
    int getGlyphCount() const;
    // The sheet rectangle of the glyph for a character; false when the sheet has none for it.
    bool glyphRect(unsigned char c, Rect* rect) const;

    // text="..." charmap=FILE item=WxH start='c'
    std::string describe() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

private:
    std::string m_text;
    std::string m_charMapFile;
    Texture2D* m_texture = nullptr;  // retained
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    int m_startChar = 0;
};

}  // namespace engine
