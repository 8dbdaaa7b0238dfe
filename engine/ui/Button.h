#pragma once
// A button of up to three pictures (normal, pressed, disabled; an empty name leaves that state
// without a picture of its own, and it shows the normal one) and an optional title text.
// Touch is on by default. Its size follows the normal picture unless a custom size is set
// (then every picture is stretched to it).
//
// Pressed effect: while pressed, the shown picture and the title are zoomed by 1 + zoom scale
// when the pressed action is enabled, and always when there is no pressed picture (so a
// one-picture button still shows the press). The zoom is immediate.
#include <string>

#include "engine/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class Label;
class Sprite;
namespace ui {

class Button : public Widget {
public:
    enum class State { NORMAL, PRESSED, DISABLED };

    Button();
    static Button* create();
    static Button* create(const std::string& normalImage, const std::string& selectedImage = "",
                          const std::string& disableImage = "", TextureResType texType = TextureResType::LOCAL);
    bool init() override;
    virtual bool init(const std::string& normalImage, const std::string& selectedImage,
                      const std::string& disableImage, TextureResType texType = TextureResType::LOCAL);

    void loadTextures(const std::string& normal, const std::string& selected, const std::string& disabled,
                      TextureResType texType = TextureResType::LOCAL);
    void loadTextureNormal(const std::string& normal, TextureResType texType = TextureResType::LOCAL);
    void loadTexturePressed(const std::string& selected, TextureResType texType = TextureResType::LOCAL);
    void loadTextureDisabled(const std::string& disabled, TextureResType texType = TextureResType::LOCAL);
    const std::string& getNormalFile() const { return m_normalFile; }
    const std::string& getPressedFile() const { return m_pressedFile; }
    const std::string& getDisabledFile() const { return m_disabledFile; }
    TextureResType getNormalResType() const { return m_normalType; }
    TextureResType getPressedResType() const { return m_pressedType; }
    TextureResType getDisabledResType() const { return m_disabledType; }

    void setPressedActionEnabled(bool enabled);
    bool isPressedActionEnabled() const { return m_pressedActionEnabled; }
    // 0.1 by default.
    void setZoomScale(float scale);
    float getZoomScale() const { return m_zoomScale; }

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleColor(const Color3B& color);
    Color3B getTitleColor() const { return m_titleColor; }
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return m_titleFontSize; }
    // A system font name or a font file; "" is the default font.
    void setTitleFontName(const std::string& fontName);
    const std::string& getTitleFontName() const { return m_titleFontName; }
    // Made on first use.
    Label* getTitleRenderer();

    State getState() const { return m_state; }
    // The picture on show now ("" when the button has none) and its zoom (1 when not zoomed).
    std::string getShownPicture() const;
    float getShownZoom() const { return m_shownZoom; }

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "Button"; }
    // normal="a.png" [pressed="b.png"] [disabled="c.png"] [title="..."] [shown="..."]
    std::string describe() const override;

protected:
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override;
    void onPressStateChangedToPressed() override;
    void onPressStateChangedToDisabled() override;
    void updateShown();
    Sprite* replacePicture(Sprite* old, const std::string& file, TextureResType type);

    Sprite* m_normal = nullptr;    // renderers, or null
    Sprite* m_pressed = nullptr;
    Sprite* m_disabled = nullptr;
    Label* m_title = nullptr;
    std::string m_normalFile, m_pressedFile, m_disabledFile;
    TextureResType m_normalType = TextureResType::LOCAL;
    TextureResType m_pressedType = TextureResType::LOCAL;
    TextureResType m_disabledType = TextureResType::LOCAL;
    State m_state = State::NORMAL;
    bool m_pressedActionEnabled = false;
    float m_zoomScale = 0.1f;
    float m_shownZoom = 1.f;
    std::string m_titleText;
    std::string m_titleFontName;
    float m_titleFontSize = 14.f;
    Color3B m_titleColor = Color3B::WHITE;
};

}  // namespace ui
}  // namespace engine
