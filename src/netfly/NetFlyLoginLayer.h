#pragma once
// The online login screen: QQ and guest login behind the user-agreement check box, the link to
// the agreement page, a waiting pop-up while the server answers and the offline pop-up when
// the connection goes. Opens the lobby once the login is accepted.
#include "engine/Layer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "shell/CNetMsgManagerBase.h"

class NetFlyLoginLayer : public engine::LayerColor, public CNetMsgManagerBase {
public:
    enum {
        TAG_AGREEMENT = 8,
        TAG_CLOSE = 10,
        TAG_QQ = 11,
        TAG_GUEST = 12,
    };

    // Null when the layer cannot be built.
    static NetFlyLoginLayer* create();
    NetFlyLoginLayer();
    ~NetFlyLoginLayer() override;
    bool init() override;

    void initUI();
    void initButton();
    void checkBoxAgreeCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    int HandleNetMsg(unsigned short id, char* data, int length) override;
    void HandleUserOffLine() override;

    void showOfflineLayer();
    void onlyCreateProcess();
    void removeProcess(float dt);
    void onlyRemoveProcess(float dt);

    bool isLoginPending() const { return m_loginPending; }
    bool isAgreementAccepted() const { return m_agreed; }

private:
    void login(int kind);
    void offlineButton(int tag);

    bool m_loginPending = false;
    bool m_agreed = true;
};
