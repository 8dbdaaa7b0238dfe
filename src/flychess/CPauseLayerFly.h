#pragma once
// The pause dialog of the three local aeroplane-chess variants ("PauseLayer"), from the layout
// "FC_Pause.json". It reports the player's choice to its game layer through the call-back and
// removes itself.
#include <functional>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class CPauseLayerFly : public engine::Layer {
public:
    // Button tags of the layout's frame, which are also the result codes of the call-back
    // (0 is also a declined restart).
    enum {
        PAUSE_CONTINUE = 0,
        PAUSE_RESTART = 1,
        PAUSE_REMOVE = 2,
        PAUSE_HOME = 3,
        PAUSE_HELP = 4,
        PAUSE_SOUND = 5,
        PAUSE_SHARE = 6,
        PAUSE_CLOSE = 11,
    };
    using ResultCallback = std::function<void(int code)>;

    // variant 0 classic, 1 fight, 2 Ludo; kinds: the four seat kinds by colour, 2 for a seat
    // without a playing player.
    static CPauseLayerFly* create(int variant, int* kinds, ResultCallback cb);

    CPauseLayerFly();
    using engine::Layer::init;
    virtual bool init(int variant, int* kinds, ResultCallback cb);
    virtual engine::ui::Widget* getLayoutFrame() const { return m_layoutFrame; }
    virtual void setLayoutFrame(engine::ui::Widget* frame) { m_layoutFrame = frame; }

    // Asks for the interstitial that goes with the dialog; the game layers call it right after
    // creating the dialog.
    void ShowAds();

    int getVariant() const { return m_variant; }

private:
    void TouchEventBtn(engine::ui::Widget* sender);
    void ShowReplayConfirm();
    void ReplayConfirmBtn(int tag);
    void RefreshSoundButton();
    // cb(code), then the dialog goes.
    void Finish(int code);
    void Close();

    int m_variant;
    ResultCallback m_cb;
    engine::ui::Widget* m_layoutFrame;
    bool m_closing;
};
