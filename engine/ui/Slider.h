#pragma once
// A slider: a bar picture, a progress picture shown from the left up to the percent, and a ball
// at the percent's place. Touch is on by default: a touch on the bar or the ball sets the
// percent from the touch's x, and a drag moves it; each change tells the listener
// ON_PERCENTAGE_CHANGED (between ON_SLIDEBALL_DOWN and ON_SLIDEBALL_UP / ON_SLIDEBALL_CANCEL).
// setPercent in code tells nobody.
#include <functional>
#include <string>

#include "engine/ui/Widget.h"

namespace engine {
class Sprite;
namespace ui {

class Slider : public Widget {
public:
    enum class EventType { ON_PERCENTAGE_CHANGED, ON_SLIDEBALL_DOWN, ON_SLIDEBALL_UP, ON_SLIDEBALL_CANCEL };
    using ccSliderCallback = std::function<void(Ref*, EventType)>;

    Slider();
    static Slider* create();
    static Slider* create(const std::string& barTextureName, const std::string& normalBallTextureName,
                          TextureResType resType = TextureResType::LOCAL);
    bool init() override;

    void loadBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadProgressBarTexture(const std::string& fileName, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextures(const std::string& normal, const std::string& pressed = "",
                              const std::string& disabled = "", TextureResType texType = TextureResType::LOCAL);
    void loadSlidBallTextureNormal(const std::string& normal, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTexturePressed(const std::string& pressed, TextureResType resType = TextureResType::LOCAL);
    void loadSlidBallTextureDisabled(const std::string& disabled, TextureResType resType = TextureResType::LOCAL);
    const std::string& getBarFile() const { return m_files[kBar]; }
    const std::string& getProgressBarFile() const { return m_files[kProgress]; }
    const std::string& getBallNormalFile() const { return m_files[kBallNormal]; }
    const std::string& getBallPressedFile() const { return m_files[kBallPressed]; }
    const std::string& getBallDisabledFile() const { return m_files[kBallDisabled]; }
    TextureResType getResType() const { return m_type; }

    // Held in 0 to the maximum (100 by default).
    void setPercent(int percent);
    int getPercent() const { return m_percent; }
    void setMaxPercent(int percent);
    int getMaxPercent() const { return m_maxPercent; }
    void addEventListener(const ccSliderCallback& callback) { m_sliderCallback = callback; }

    // The bar or the ball.
    bool hitTest(const Vec2& worldPoint) const override;
    bool onTouchBegan(Touch* touch, Event* event) override;
    void onTouchMoved(Touch* touch, Event* event) override;
    void onTouchEnded(Touch* touch, Event* event) override;
    void onTouchCancelled(Touch* touch, Event* event) override;

    Size getVirtualRendererSize() const override;
    Node* getVirtualRenderer() override;
    std::string getDescription() const override { return "Slider"; }
    std::string describe() const override;

protected:
    enum Slot { kBar, kProgress, kBallNormal, kBallPressed, kBallDisabled, kSlotCount };

    void loadSlot(Slot slot, const std::string& file, TextureResType texType);
    void onSizeChanged() override;
    void onPressStateChangedToNormal() override { updateShown(); }
    void onPressStateChangedToPressed() override { updateShown(); }
    void onPressStateChangedToDisabled() override { updateShown(); }
    void updateShown();
    int percentAt(const Vec2& worldPoint) const;
    void slideTo(const Vec2& worldPoint);
    void tell(EventType type);

    Sprite* m_pictures[kSlotCount] = {};  // renderers, or null
    std::string m_files[kSlotCount];
    TextureResType m_type = TextureResType::LOCAL;
    Rect m_progressRect;  // the progress picture's whole texture rectangle
    int m_percent = 0;
    int m_maxPercent = 100;
    ccSliderCallback m_sliderCallback;
};

}  // namespace ui
}  // namespace engine
