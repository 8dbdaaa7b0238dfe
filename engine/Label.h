#pragma once
// A text node in a system font or a TTF file. Its content size is the dimensions when set (a
// free side follows the text), else the text's own extent; the text is laid out in that box by
// the alignments. The drawn colour is the text colour times the node's colour.
#include <string>

#include "engine/Node.h"
#include "engine/TextLayout.h"

namespace engine {

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.f;
    TTFConfig() = default;
    TTFConfig(const std::string& path, float size) : fontFilePath(path), fontSize(size) {}
};

class Label : public Node {
public:
    static Label* create();
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float fontSize,
                                       const Size& dimensions = Size::ZERO,
                                       TextHAlignment hAlignment = TextHAlignment::LEFT,
                                       TextVAlignment vAlignment = TextVAlignment::TOP);
    // A missing font file falls back to the system font (logged once).
    static Label* createWithTTF(const std::string& text, const std::string& fontFilePath, float fontSize,
                                const Size& dimensions = Size::ZERO,
                                TextHAlignment hAlignment = TextHAlignment::LEFT,
                                TextVAlignment vAlignment = TextVAlignment::TOP);
    static Label* createWithTTF(const TTFConfig& config, const std::string& text,
                                TextHAlignment hAlignment = TextHAlignment::LEFT, float maxLineWidth = 0.f);

    Label();
    bool init() override;

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Characters (UTF-8 code points), not bytes.
    size_t getStringLength() const;

    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return m_systemFont; }
    void setSystemFontSize(float size);
    float getSystemFontSize() const { return m_style.fontSize; }
    void setTTFConfig(const TTFConfig& config);
    const TTFConfig& getTTFConfig() const { return m_ttf; }
    bool isTTF() const { return !m_ttf.fontFilePath.empty(); }
    float getFontSize() const { return m_style.fontSize; }

    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return m_textColor; }

    void setDimensions(float width, float height);
    Size getDimensions() const { return m_style.dimensions; }
    void setWidth(float width) { setDimensions(width, m_style.dimensions.height); }
    void setHeight(float height) { setDimensions(m_style.dimensions.width, height); }
    void setMaxLineWidth(float width) { setWidth(width); }
    void setAlignment(TextHAlignment hAlignment);
    void setAlignment(TextHAlignment hAlignment, TextVAlignment vAlignment);
    void setHorizontalAlignment(TextHAlignment hAlignment);
    void setVerticalAlignment(TextVAlignment vAlignment);
    TextHAlignment getHorizontalAlignment() const { return m_style.hAlign; }
    TextVAlignment getVerticalAlignment() const { return m_style.vAlign; }
    const TextStyle& getTextStyle() const { return m_style; }

    const BlendFunc& getBlendFunc() const { return m_blendFunc; }
    void setBlendFunc(const BlendFunc& blendFunc) { m_blendFunc = blendFunc; }

    // text="..." font=NAME size=N
    std::string describe() const override;
    void draw(Renderer* renderer, const AffineTransform& nodeToWorld) override;

protected:
    void relayout();

    std::string m_text;
    std::string m_systemFont;
    TTFConfig m_ttf;
    TextStyle m_style;
    Color4B m_textColor = Color4B::WHITE;
    BlendFunc m_blendFunc = BlendFunc::ALPHA_PREMULTIPLIED;
};

}  // namespace engine
