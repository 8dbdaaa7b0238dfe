#pragma once
// The real-name form of the online mode: a name and a mainland resident identity number, both
// checked on the device. On a device the first valid entry ends on a second panel and the
// player enters the data again; a later valid entry marks the player as registered. Only the
// registered flag is kept: the typed name and number are neither stored nor logged.
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

class MyInputTextControl;

class RealNameVerifyLayer : public engine::LayerColor {
public:
    enum {
        MODE_FORM = 0,
        MODE_REGISTERED = 1,
        MODE_ENTER_AGAIN = 2,
        MODE_STORED = 3,
    };
    enum {
        TAG_FRAME_NAME = 1,
        TAG_FORM = 2,
        TAG_FRAME_NUMBER = 2,
        TAG_CLOSE = 3,
        TAG_SUBMIT = 4,
        TAG_FIRST_PANEL = 6,
        TAG_SECOND_PANEL = 7,
        TAG_THIRD_PANEL = 8,
        TAG_ERROR_HINT = 9,
    };

    static RealNameVerifyLayer* createLayer(int mode, bool closable);
    ~RealNameVerifyLayer() override;

    virtual bool init(int mode);
    void initUI(int mode);
    void showUI(int mode);
    void delayShowUI(float dt);
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool judgeNameLegal(std::string name);
    bool judgeNumberLegal(std::string number);
    void inputCallBack();

    int getMode() const { return m_mode; }
    MyInputTextControl* getNameField() const { return m_nameField; }
    MyInputTextControl* getNumberField() const { return m_numberField; }

private:
    void buildFields();

    engine::ui::Widget* m_root = nullptr;
    int m_mode = MODE_FORM;
    engine::Node* m_firstPanel = nullptr;
    engine::Node* m_secondPanel = nullptr;
    engine::Node* m_thirdPanel = nullptr;
    engine::Node* m_errorHint = nullptr;
    MyInputTextControl* m_nameField = nullptr;
    MyInputTextControl* m_numberField = nullptr;
    bool m_closable = false;
};
