#pragma once
// The colour-path game's hint shop over the play screen: ten gold for one hint, a hundred for
// twelve, and close (which resumes the pass clock). It swallows every touch.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "shell/XMLFileUnit.h"

class GlimVaneShopLayer : public engine::LayerColor {
public:
    // Mode 0: the hint exchange. A new layer with tag 1; null when it cannot be built.
    static GlimVaneShopLayer* createLayer(int mode);
    using engine::LayerColor::init;
    virtual bool init(int mode);
    void initVirable();
    void initUI();
    void initButton(int firstTag, int lastTag);
    void setLayerWidget(const std::string& layoutFile);
    engine::ui::Widget* getLayerWidget() const { return m_widget; }
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    int getMode() const { return m_mode; }

private:
    int m_mode = 0;
    engine::ui::Widget* m_widget = nullptr;
    XMLFileUnit m_texts;
    bool m_textsLoaded = false;
};

// The reward of the video buttons on the pause and end-of-pass pop-ups: 100 gold for a watched
// video (result 0), and the play screen's gold label when it is still there.
void GlimVaneCoinVideoCallback(int result);
