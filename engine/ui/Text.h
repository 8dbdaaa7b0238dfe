#pragma once
// A text widget over a Label: font (a system font name or a .ttf / .otf file), size, text area
// (0 on a side lets the text decide it; a width wraps the text), alignments and text colour.
// Its size is the label's. Takes no touches unless touch is enabled.
#include <string>

#include "engine/TextLayout.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
namespace ui {

class Text : public Widget {
public:
    enum class Type { SYSTEM, TTF };

    Text();
    static Text* create();
    static Text* create(const std::string& textContent, const std::string& fontName, float fontSize);
    bool init() override;
    virtual bool init(const std::string& textContent, const std::string& fontName, float fontSize);

    void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    // Characters (UTF-8 code points).
    size_t getStringLength() const;
    void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return m_fontName; }
    Type getType() const;
    void setTextAreaSize(const Size& size);
    Size getTextAreaSize() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    TextHAlignment getTextHorizontalAlignment() const;
    void setTextVerticalAlignment(TextVAlignment alignment);
    TextVAlignment getTextVerticalAlignment() const;
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const;

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "Text"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;
    void refresh();

    Label* m_label = nullptr;  // a renderer
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 10.f;
};

}  // namespace ui
}  // namespace engine
