#pragma once
// The pause layer of the falling-piece games ("CTetrisPause"): continue, replay, home, the sound
// switch and the control layout. Any button stores the layout and the sound switch first.
#include "blocks/tetromino/CTetrisLayerReceiver.h"
#include "engine/Layer.h"

namespace engine {
namespace ui {
class Button;
class CheckBox;
class Widget;
}  // namespace ui
}  // namespace engine

class CTetrisPause : public engine::LayerColor {
public:
    enum { BTN_REPLAY = 0, BTN_CONTINUE = 1, BTN_HOME = 2, BTN_SOUND = 3 };
    enum { BOX_BOTH = 158, BOX_LEFT = 159, BOX_RIGHT = 160, BOX_BOTTOM = 161 };

    // flag 1: the bottom layout is offered (tetromino, capsules); 0: it is not (colour squares).
    static CTetrisPause* create(int zOrder, int flag);
    CTetrisPause();
    using engine::LayerColor::init;
    virtual bool init(int zOrder, int flag);

    void setCallbackFunc(engine::Ref* target, TetrisResultMember member) { m_receiver.set(target, member); }
    int getLayoutCopy() const { return m_playMode; }
    int getSoundCopy() const { return m_soundState; }

private:
    void onButton(engine::ui::Widget* sender);
    void onBox(engine::ui::CheckBox* box, bool selected);

    CTetrisLayerReceiver m_receiver;
    int m_soundState;
    int m_playMode;
    int m_flag = 1;
    engine::ui::Button* m_soundButton = nullptr;
    engine::ui::CheckBox* m_boxes[4] = {};  // left, right, both, bottom
};
