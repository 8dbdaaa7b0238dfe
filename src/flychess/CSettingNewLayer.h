#pragma once
// The set-up screen of the local aeroplane chess, from the layout "FC_SetScene9.json": the
// variant tabs, the four seats (human, computer, empty), the level and the take-off rule. It
// edits g_stSetting; starting files the record under the chosen variant and opens its game.
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"

class CSettingNewLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(CSettingNewLayer)

    CSettingNewLayer();
    bool init() override;
    virtual engine::Sprite* getTipSprite() const { return m_tipSprite; }
    virtual void setTipSprite(engine::Sprite* sprite) { m_tipSprite = sprite; }

    engine::ui::Widget* GetFrameBox() const { return m_frameBox; }

    // Warnings of a start that cannot be carried out.
    enum {
        WARN_TOO_FEW = 0,  // fewer than two occupied seats
        WARN_NO_HUMAN = 1,
    };

private:
    engine::ui::Widget* Find(const char* name) const;
    void Wire(const char* name, void (CSettingNewLayer::*handler)(engine::ui::Widget*));
    void RefreshTabs();
    void RefreshSeats();
    void RefreshLevel();
    void RefreshMode();

    void TouchEventTab(engine::ui::Widget* sender);
    void TouchEventSeat(engine::ui::Widget* sender);
    void TouchEventLevel(engine::ui::Widget* sender);
    void TouchEventMode(engine::ui::Widget* sender);
    void TouchEventStartBtn(engine::ui::Widget* sender);
    void TouchEventCloseBtn(engine::ui::Widget* sender);
    void FlashWarning(int warning);

    engine::ui::Widget* m_frameBox;
    engine::Sprite* m_tipSprite;
};
