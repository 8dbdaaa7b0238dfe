#pragma once
// What the block games' modal dialogs share: a full-screen black layer at 192 that swallows every
// touch, buttons that act when their touch ends on them, and the owner's result receiver, a
// (target, member) pair called with no node and a pointer to the int result code.
#include <functional>
#include <string>

#include "engine/Layer.h"
#include "engine/Types.h"

namespace engine {
class Touch;
class Event;
namespace ui {
class Button;
}
}  // namespace engine

using FreeDialogMember = void (engine::Ref::*)(engine::Node*, void*);
#define freedialog_selector(_SELECTOR) static_cast<FreeDialogMember>(&_SELECTOR)

// The result codes the owner's handler switches on.
enum FreeDialogCode : int {
    FREE_CODE_CONTINUE = 0,
    FREE_CODE_REPLAY = 1,
    FREE_CODE_REFRESH = 2,
    FREE_CODE_ADD_CELL = 3,
    FREE_CODE_DEL_CELL = 4,
    FREE_CODE_ALIVE_GOLD = 5,
    FREE_CODE_GIVE_UP = 6,
    FREE_CODE_ALIVE_FREE = 7,
};

class CFreeDialog : public engine::LayerColor {
public:
    // The target is not owned; with none stored the dialog reports nothing.
    void setCallbackFunc(engine::Ref* target, FreeDialogMember member);

    // Every touch that reaches the dialog is taken, so nothing below it reacts.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;

    // What a button of this tag does once its touch ends on it (tests press buttons through it).
    virtual void onButton(int tag) = 0;

    // The board's slide in from above the screen.
    static constexpr float SLIDE_SECONDS = 1.0f;

protected:
    // The colour layer, the z-order, the name (none when empty) and the swallowing listener.
    bool initDialog(int zOrder, const std::string& name);
    // Registers the swallowing listener (after the widgets, which hear touches first).
    void listenForTouches();
    void report(int code);
    // A button on parent whose ended touch goes to onButton(tag).
    engine::ui::Button* addButton(engine::Node* parent, const std::string& picture, const engine::Vec2& position,
                                  int tag, int z);
    // Moves the board from above the screen to its place; then runs arrived (may be empty).
    void slideIn(engine::Node* board, const std::function<void()>& arrived);
    // Replaces the running scene by a new start scene.
    static void goHome();

private:
    engine::Ref* m_target = nullptr;
    FreeDialogMember m_member = nullptr;
};
