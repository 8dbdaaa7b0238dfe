#pragma once
// A text in a bitmap font (.fnt). Drawn here as a label in the system font at the size the
// font file states ("size=" of its info line; 24 when the file says none or is missing).
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Label;
namespace ui {

class TextBMFont : public Widget {
public:
    TextBMFont();
    static TextBMFont* create();
    static TextBMFont* create(const std::string& text, const std::string& filename);
    bool init() override;

    void setFntFile(const std::string& fileName);
    const std::string& getFntFile() const { return m_fntFile; }
    void setString(const std::string& value);
    const std::string& getString() const { return m_text; }
    size_t getStringLength() const;
    // The size the label is drawn at.
    float getFontSize() const { return m_fontSize; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "TextBMFont"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;

    Label* m_label = nullptr;  // a renderer
    std::string m_fntFile;
    std::string m_text;
    float m_fontSize = 24.f;
};

}  // namespace ui
}  // namespace engine
