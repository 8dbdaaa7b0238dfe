#pragma once
// The pass chooser's layer: the passes of the chosen level as pages of 20 that the player swipes
// through, won (with the best time or a treasure box), open and locked faces, and the way into a
// pass or back to the level chooser.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class ChoosePassLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(ChoosePassLayer)
    ChoosePassLayer();
    bool init() override;
    void initVirable();
    void initUI();
    void showMinTime(int seconds, const engine::Vec2& position, engine::Node* page);
    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void calLayerPos(const engine::Vec2& position);
    void setLayerPos(float dt);
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void choosePass(int tag);
    void showPopupGetBox(int hints);
    void touchGetBox(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void showAnimation(float dt);

    int currentPage() const { return m_curPage; }
    int pageCount() const { return m_pageCount; }
    engine::Node* page(int p) const;

private:
    void movePages(float dx);
    void startSlide();
    int m_level = 0;
    int m_curPage = 0;
    engine::Vec2 m_touchStart;
    engine::Vec2 m_lastTouch;
    int m_slideSteps = 0;
    int m_boxPass = 4;
    int m_passCount = 60;
    int m_pageCount = 3;
    int m_unlocked = 0;
    bool m_dragging = false;
};
