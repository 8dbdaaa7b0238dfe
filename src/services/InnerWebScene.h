#pragma once
// The in-app web page: a black scene with a close button at the top right and, below it, the
// layer "weblayer" in which the caller places the web view. The close button and the back key
// leave it.
#include "engine/ui/Widget.h"
#include "shell/CBaseScene.h"

namespace ns_common {

class InnerWebScene : public CBaseScene {
public:
    static const char* const kWebLayerName;
    static InnerWebScene* create();
    bool init() override;
    void BtnCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};

}  // namespace ns_common
