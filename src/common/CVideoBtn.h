#pragma once
// The rewarded-video button: a plain button that, when it goes, stops being the advertising
// bridge's current video button.
#include <string>

#include "engine/ui/Button.h"

class CVideoBtn : public engine::ui::Button {
public:
    // Null when it cannot be made.
    static CVideoBtn* create(const std::string& normal, const std::string& selected = "",
                             const std::string& disabled = "",
                             TextureResType textureKind = TextureResType::LOCAL);
    ~CVideoBtn() override;
};
