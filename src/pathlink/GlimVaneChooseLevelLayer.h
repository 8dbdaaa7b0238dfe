#pragma once
// The colour-path game's level chooser: five level buttons (the two hardest locked until won
// open) with their cleared and pass counts, the way back to the start menu, the first play's
// turn into the guide, and a downloaded level pack's update record taken into use on entry.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class GlimVaneChooseLevelLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(GlimVaneChooseLevelLayer)
    bool init() override;
    void onEnter() override;
    void initUI();
    void initButton(int firstTag, int lastTag);
    void refreshFinishPass();
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void setLayerWidget(const std::string& layoutFile);
    engine::ui::Widget* getLayerWidget() const { return m_widget; }
    void isUpdatePass();
    void updatePassCallback();
    void createNewImg(int level);

private:
    engine::ui::Widget* m_widget = nullptr;
};
