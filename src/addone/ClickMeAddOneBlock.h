#pragma once
// A numbered tile of the click-plus-one board, drawn from "click+1/<number>.png".
#include <string>

#include "engine/Sprite.h"

namespace engine {
namespace ui {
class Button;
}
}  // namespace engine

class ClickMeAddOneBlock : public engine::Sprite {
public:
    // Null when the sprite cannot be made.
    static ClickMeAddOneBlock* create(int n);
    // A push button showing the tile picture of n, for the number panel.
    static engine::ui::Button* createButton(int n);
    ~ClickMeAddOneBlock() override;

    using engine::Sprite::init;
    bool init(int n);
    void setNumber(int n);
    int getNumber() const { return m_number; }
    // Chosen for the number change: shown faint.
    void selected();
    void unselected();
    bool isSelected() const { return m_selected; }

    static std::string pictureOf(int n);

private:
    int m_number = 0;
    bool m_selected = false;
};
