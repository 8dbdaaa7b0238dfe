#pragma once
// The remove-players dialog ("RemoveLayer"), from the layout "FC_RemoveLayer.json": one row per
// playing seat with a box to tick. "Confirm" reports the ticked colours when at least two seats
// and a human stay, otherwise it shows why not; "cancel" closes.
#include <functional>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

class CRemoveLayer : public engine::Layer {
public:
    enum {
        REMOVE_CONFIRM = 10,
        REMOVE_CANCEL = 11,
    };
    // Warnings of a confirmation that cannot be carried out.
    enum {
        REMOVE_TIP_NONE_TICKED = 0,
        REMOVE_TIP_NO_HUMAN = 1,
        REMOVE_TIP_TOO_FEW = 2,
    };
    using ResultCallback = std::function<void(int code, std::vector<int> colours)>;

    // playerNo: the number shown after each colour's seat name; kinds: the four seat kinds;
    // firstColour: the colour at the board's bottom-left corner, whose row comes first.
    static CRemoveLayer* create(int* playerNo, int* kinds, int firstColour, ResultCallback cb);

    CRemoveLayer();
    using engine::Layer::init;
    virtual bool init(int* playerNo, int* kinds, int firstColour, ResultCallback cb);

    bool isTicked(int colour) const;
    // The warning on show, -1 when none.
    int getShownTip() const;

private:
    void ToggleBox(engine::ui::Widget* box);
    void TouchEventBtn(engine::ui::Widget* sender);
    void Confirm();
    void ShowTip(int tip);

    ResultCallback m_cb;
    std::vector<int> m_colours;  // ticked at the last confirmation
    int m_kinds[4];
    bool m_ticked[4];
    int m_shownTip;
    engine::Sprite* m_tip;
};
