#pragma once
// A text drawn from a character sheet (glyphs of itemWidth x itemHeight, the first one being
// the first character of `startCharMap`). Its size is the text's. Takes no touches.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
namespace ui {

class TextAtlas : public Widget {
public:
    TextAtlas();
    static TextAtlas* create();
    static TextAtlas* create(const std::string& stringValue, const std::string& charMapFile, int itemWidth,
                             int itemHeight, const std::string& startCharMap);
    bool init() override;

    void setProperty(const std::string& stringValue, const std::string& charMapFile, int itemWidth, int itemHeight,
                     const std::string& startCharMap);
    void setString(const std::string& value);
    const std::string& getString() const { return m_text; }
    size_t getStringLength() const { return m_text.size(); }
    const std::string& getCharMapFile() const { return m_charMapFile; }
    int getItemWidth() const { return m_itemWidth; }
    int getItemHeight() const { return m_itemHeight; }
    const std::string& getStartCharMap() const { return m_startCharMap; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "TextAtlas"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;
    void rebuild();

    LabelAtlas* m_atlas = nullptr;  // a renderer, or null
    std::string m_text;
    std::string m_charMapFile;
    int m_itemWidth = 0;
    int m_itemHeight = 0;
    std::string m_startCharMap;
};

}  // namespace ui
}  // namespace engine
