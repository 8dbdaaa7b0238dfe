#pragma once
// The level chooser's layer: four levels with their "new" marks, the way back to the start menu,
// and on every entry the installation of a downloaded level pack.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class ChooseLevelLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ChooseLevelLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void initUI();
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void createNewImg(int level);
    void showAnimation(float dt);
    void createUseDirectory();
    void isUpdateLevel();
    void updatePassCallback();

private:
    engine::ui::Widget* m_layout = nullptr;
};
