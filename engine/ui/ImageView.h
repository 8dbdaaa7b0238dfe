#pragma once
// A picture widget. Its size follows the picture unless a custom size is set (then the picture
// is stretched to it). Takes no touches unless touch is enabled.
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
namespace ui {

class ImageView : public Widget {
public:
    ImageView();
    static ImageView* create();
    static ImageView* create(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& imageFileName, TextureResType texType = TextureResType::LOCAL);

    // An empty name removes the picture.
    void loadTexture(const std::string& fileName, TextureResType texType = TextureResType::LOCAL);
    const std::string& getRenderFile() const { return m_file; }
    TextureResType getRenderResType() const { return m_type; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "ImageView"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;

    Sprite* m_image = nullptr;  // a renderer, or null
    std::string m_file;
    TextureResType m_type = TextureResType::LOCAL;
};

}  // namespace ui
}  // namespace engine
