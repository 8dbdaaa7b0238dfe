#pragma once
// The colour-path game's pass chooser: the level's passes, thirty to a page, paged by sideways
// swipes that start on the screen or on a pass button; cleared passes, the next pass to play
// (marked new) and locked ones by their faces; the pass shown last marked; back and help (the
// guide again).
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class GlimVaneChoosePassLayer : public engine::Layer {
public:
    static constexpr int PER_PAGE = 30;
    static constexpr float STEP = 38.f;

    ENGINE_CREATE_FUNC(GlimVaneChoosePassLayer)
    bool init() override;
    // The stored page of the level, kept within the pages there are.
    void initVirable();
    void initUI();
    // Every page's holder and dot; the buttons only of the pages shown (see buildShownPages).
    void initPassUI();
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void calLayerPos(const engine::Vec2& point);
    void setLayerPos(float dt);
    void choosePass(int tag);

    int getCurrentPage() const { return m_curPage; }
    int getPageCount() const { return m_pageCount; }
    int getPassCount() const { return m_passCount; }

private:
    // The passes of the current page and its two neighbours, each page built once.
    void buildShownPages();
    void buildPage(int page);
    void moveHolders(float dx);
    void refreshDots();

    int m_level = 0;
    int m_curPage = 0;
    int m_pageCount = 1;
    int m_passCount = 0;
    engine::Vec2 m_start;
    engine::Vec2 m_last;
    bool m_dragging = false;
    int m_steps = 0;
    float m_width = 720.f;
};
