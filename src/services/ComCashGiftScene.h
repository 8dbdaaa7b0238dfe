#pragma once
// The gift-code page. Nothing in the app opens it; registered for the desktop host as
// "ComCashGiftScene".
#include "engine/EventDispatcher.h"
#include "engine/Types.h"
#include "engine/ui/Widget.h"
#include "shell/CBaseScene.h"

namespace ns_common {

class ComCashGiftScene : public CBaseScene {
public:
    static ComCashGiftScene* create();
    bool init() override;
    // The layer handles the keys.
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // With the target-platform value 1, a one-item menu showing the picture that opens the page.
    static void createGiftBtn(engine::Node* parent, const engine::Vec2& position, int z, const char* picture);
    static void CashGiftCallback(engine::Ref* sender);
};

}  // namespace ns_common
