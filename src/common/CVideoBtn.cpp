/*
 * Creation goes through the engine's instance helper, and destruction clears a shared static
 * pointer.
 */
#include "common/CVideoBtn.h"

#include "common/QuenzilAd.h"
#include "engine/Ref.h"

CVideoBtn* CVideoBtn::create(const std::string& normal, const std::string& selected, const std::string& disabled,
                             TextureResType textureKind) {
    return engine::createInstance<CVideoBtn>(normal, selected, disabled, textureKind);
}

CVideoBtn::~CVideoBtn() {
    // The comparison leaves another button's registration intact.
    if (QuenzilAd::s_videoBtn == this) QuenzilAd::s_videoBtn = nullptr;
}
