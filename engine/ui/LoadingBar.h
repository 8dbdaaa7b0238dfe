#pragma once
// A progress bar: the picture shown from one end up to `percent` (0 to 100) of its width, from
// the left (LEFT) or from the right (RIGHT). Takes no touches.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
namespace ui {

class LoadingBar : public Widget {
public:
    enum class Direction { LEFT, RIGHT };

    LoadingBar();
    static LoadingBar* create();
    static LoadingBar* create(const std::string& textureName, float percentage = 0);
    static LoadingBar* create(const std::string& textureName, TextureResType texType, float percentage = 0);
    bool init() override;

    void loadTexture(const std::string& texture, TextureResType texType = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return m_file; }
    TextureResType getRenderResType() const { return m_type; }
    // Held in 0 to 100.
    void setPercent(float percent);
    float getPercent() const { return m_percent; }
    void setDirection(Direction direction);
    Direction getDirection() const { return m_direction; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "LoadingBar"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;
    void updateBar();

    Sprite* m_bar = nullptr;  // a renderer, or null
    std::string m_file;
    TextureResType m_type = TextureResType::LOCAL;
    Rect m_fullRect;          // the picture's whole texture rectangle
    bool m_fullRotated = false;
    Size m_barSize;           // the picture's natural size
    float m_percent = 100.f;
    Direction m_direction = Direction::LEFT;
};

}  // namespace ui
}  // namespace engine
