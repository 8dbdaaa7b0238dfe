#pragma once
// The rate-to-unlock prompt of the plane skins ("BallReputationName"): the layout
// "GameReputationLayer.json" when the app carries it, else pictures of "ball_reputation/" by the
// system language. Rating opens the store's rating page; either answer closes the prompt. It
// takes every touch while open.
#include "engine/EventDispatcher.h"
#include "engine/Layer.h"
#include "engine/Ref.h"
#include "engine/ui/Widget.h"

class BallReputationLayer : public engine::Layer {
public:
    ENGINE_CREATE_FUNC(BallReputationLayer)

    BallReputationLayer();
    ~BallReputationLayer() override;
    bool init() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    virtual void confirmCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void cancelCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);

private:
    bool initLayout();
    void initPictures();

    engine::RefPtr<engine::EventListenerTouchOneByOne> m_listener;
};
