#pragma once
// The user agreement: a white page with a header (back button, title) over a web view of the
// agreement's address. Pushed by the login screen; the back button or key pops it.
#include "engine/Layer.h"
#include "engine/ui/WebView.h"
#include "engine/ui/Widget.h"
#include "shell/CBaseScene.h"

extern float headHeight;  // 160

class XieyiWebViewLayer : public engine::Layer {
public:
    static XieyiWebViewLayer* create();
    ~XieyiWebViewLayer() override;
    void onEnter() override;
    void onExit() override;
    bool init() override;

    // Takes the web view away and pops the page.
    void removeView();
    void BackCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void gameCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    engine::ui::WebView* webView() const { return m_webView; }

private:
    engine::ui::WebView* m_webView = nullptr;
};

class XieyiWebViewScene : public CBaseScene {
public:
    static XieyiWebViewScene* createScene();
    ~XieyiWebViewScene() override;
    bool init() override;
    void EnterBackGround() override;
    void EnterForeGround() override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;
};
