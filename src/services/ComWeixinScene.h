#pragma once
// The official-account page: the maker's account name with a copy button and its picture. Its
// button maker adds nothing, so nothing in the app opens it; registered for the desktop host as
// "ComWeixinScene".
#include <string>

#include "engine/EventDispatcher.h"
#include "engine/Types.h"
#include "engine/ui/Widget.h"
#include "shell/CBaseScene.h"

namespace ns_common {

class ComWeixinScene : public CBaseScene {
public:
    static ComWeixinScene* create();
    bool init() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // Adds nothing: null.
    static engine::Node* createWeixinBtn(engine::Node* node, const engine::Vec2& position, int z, int flag,
                                         const char* name);
    // Opens the page; the first time also logs the "wechat_gift" event.
    static void weixinClickCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
};

}  // namespace ns_common
