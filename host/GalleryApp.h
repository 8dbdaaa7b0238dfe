#pragma once
// The host's own application while the library registers none: a gallery scene of sprites,
// labels, a colour layer, running actions and a button, so that the drawing and the input paths
// can be checked by eye and by script. What it logs ("gallery: ...") is what scripts expect.
#include "engine/Application.h"

class GalleryApp : public engine::Application {
public:
    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};

// The start hook's maker.
engine::Application* makeGalleryApp();

// Where the gallery puts things, in design points, for scripts and tests.
namespace gallery {
constexpr float kButtonX = 360, kButtonY = 400;            // the button's centre; 280 x 100
constexpr float kPatchX = 40, kPatchY = 900;               // the red colour layer's corner; 240 x 160
constexpr float kDragX = 540, kDragY = 700;                // the draggable picture's centre; 120 x 120
constexpr float kFieldX = 360, kFieldY = 160;              // the text field's centre; a tap opens its keyboard
}  // namespace gallery
