#pragma once
// The message pop-up of the input pages: a background with a text and a return button that
// closes it. The text is one of the fixed input errors (setInfoType, only the first call
// counts) or the caller's own (setInfoString). It takes every touch while open.
#include <string>

#include "engine/Label.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"

namespace ns_common {

enum INPUT_INFO_TYPE {
    INPUT_INFO_EMPTY = 1,
    INPUT_INFO_TOO_LONG = 2,
    INPUT_INFO_TOO_SHORT = 3,
    INPUT_INFO_ONLY_NUMBERS = 4,
    INPUT_INFO_ONLY_LETTERS = 5,
    INPUT_INFO_LETTERS_NUMBERS = 6,
    INPUT_INFO_FAILURE = 7,
};

class CShowInputInfo : public engine::LayerColor {
public:
    static CShowInputInfo* create(int z, bool flag);

    CShowInputInfo();
    using engine::LayerColor::init;
    virtual bool init(int z, bool flag);

    // 0, or -1 for a type outside 1 to 7 (nothing shown). A type already set stays.
    int setInfoType(INPUT_INFO_TYPE type, const engine::Color3B& colour);
    void setInfoString(const std::string& text, const engine::Color3B& colour);
    int getInfoType() const { return m_infoType; }
    // The text of a type in the system's language; null outside 1 to 7.
    static const char* infoText(INPUT_INFO_TYPE type);
    bool getFlag() const { return m_flag; }

private:
    void showText(const std::string& text, const engine::Color3B& colour);

    int m_infoType = 0;
    engine::Sprite* m_background = nullptr;  // a child
    bool m_flag = false;
};

}  // namespace ns_common
