#pragma once
// A button that pulses for ever to draw the eye.
#include <string>

#include "engine/ui/Button.h"

class CScaleBtn : public engine::ui::Button {
public:
    // A button with the three pictures, already pulsing; null when it cannot be made.
    static CScaleBtn* create(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disableImage,
                             TextureResType texType = TextureResType::LOCAL);
    ~CScaleBtn() override;

    // Tag of the pulse action.
    static constexpr int PULSE_TAG = 0x5CA1E;
    static constexpr float PULSE_FACTOR = 1.15f;
    static constexpr float PULSE_SECONDS = 3.f;
    static constexpr float PULSE_HOLD = 0.5f;

    // The wait before each pulse, drawn once for the button: 1/6 to 5/6 s.
    float getPulseDelay() const { return m_delay; }

private:
    CScaleBtn() = default;
    void startPulse();

    float m_delay = 0.f;
};
