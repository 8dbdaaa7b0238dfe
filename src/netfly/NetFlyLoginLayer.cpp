/*
 * Shows the login screen and makes it the receiver of network messages as soon as it is built. A
 * button tap goes through touchButton() to login(), which marks the login as pending, puts up the
 * waiting pop-up and sends one request. The answer comes back in HandleNetMsg(), which opens the
 * lobby, reports a refusal or enters a running match; a timer covers the case of no answer. The
 * pop-ups are attached to the layer's parent, so they must be handled while the layer is still in
 * the scene tree.
 */
#include "netfly/NetFlyLoginLayer.h"

#include "common/PUB_AppInfo.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/EventDispatcher.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "netfly/NetFlyGameScene.h"
#include "netfly/NetFlyPopups.h"
#include "netfly/NetFlyProtocol.h"
#include "netfly/NetFlyRoomChooseLayer.h"
#include "netfly/NetMsgManager.h"
#include "netfly/UserInfoManager.h"
#include "netfly/XieyiWebViewScene.h"
#include "shell/CStartScene.h"
#include "shell/SceneRegistry.h"

namespace {

const uint8_t kDimOpacity = 192;
// The login body has this fixed length whatever the kind of login; login() fills in the first byte
// and leaves the rest zero.
const int kLoginBodySize = 84;
const float kQQTimeout = 5.f;
const float kGuestTimeout = 10.f;
const float kRetryWait = 10.f;
const float kQQAloneX = 640.f;

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The login screen alone over a start scene, for the host and for a look at it.
engine::Scene* loginScene() {
    CStartScene* scene = CStartScene::create();
    if (!scene) return nullptr;
    if (NetFlyLoginLayer* login = NetFlyLoginLayer::create()) scene->addChild(login, 1);
    return scene;
}

}  // namespace

REGISTER_SCENE_FACTORY("NetFlyLoginLayer", loginScene);

NetFlyLoginLayer* NetFlyLoginLayer::create() { return engine::createInstance<NetFlyLoginLayer>(); }

NetFlyLoginLayer::NetFlyLoginLayer() = default;

// The manager was given a raw pointer to this layer in init(), so it has to be told before the
// object is gone.
NetFlyLoginLayer::~NetFlyLoginLayer() { NetMsgManager::ForgetReceiver(this); }

bool NetFlyLoginLayer::init() {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, kDimOpacity))) return false;
    NetMsgManager::GetInstance()->SetMsgProcessObj(this);
    initUI();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and with swallowing on it goes no further, so nodes beneath
    // the login screen do not react while it is open.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void NetFlyLoginLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("NetFlyLoginLayer_1.json");
    if (root) {
        root->setName("net_fly_login_widget");
        addChild(root, 1);
    }
    engine::Sprite* bg = engine::Sprite::create("NetFlyGameLayer/Bg2.png");
    bg->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(bg, 0);
    // Without the widget file the background still shows, but there are no buttons to wire up and
    // m_agreed keeps its initial value.
    if (!root) return;
    initButton();
    if (auto* box = dynamic_cast<engine::ui::CheckBox*>(engine::ui::Helper::seekWidgetByName(root, "CheckBox_choose"))) {
        box->addEventListener(
            [this](engine::Ref* sender, engine::ui::CheckBox::EventType type) { checkBoxAgreeCallback(sender, type); });
        // The box is shown ticked to match m_agreed, which is set to true just below.
        box->setSelected(true);
    }
    m_agreed = true;
}

void NetFlyLoginLayer::initButton() {
    engine::Node* root = getChildByName("net_fly_login_widget");
    for (int tag : {TAG_CLOSE, TAG_QQ, TAG_GUEST, TAG_AGREEMENT}) {
        engine::ui::Widget* button = engine::ui::Helper::seekWidgetByTag(root, tag);
        if (!button) continue;
        button->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchButton(sender, type); });
    }
    // After an earlier QQ login the guest button is hidden and the QQ button moves to x 640,
    // keeping its height. Without a stored value the default 0 is compared.
    if (settings()->getIntegerForKey("user_last_login_type", 0) == NetMsgManager::LOGIN_REQUEST_QQ) {
        if (engine::ui::Widget* guest = engine::ui::Helper::seekWidgetByTag(root, TAG_GUEST)) guest->setVisible(false);
        if (engine::ui::Widget* qq = engine::ui::Helper::seekWidgetByTag(root, TAG_QQ))
            qq->setPosition(engine::Vec2(kQQAloneX, qq->getPosition().y));
    }
}

void NetFlyLoginLayer::checkBoxAgreeCallback(engine::Ref*, engine::ui::CheckBox::EventType type) {
    m_agreed = type == engine::ui::CheckBox::EventType::SELECTED;
    settings()->setBoolForKey("Go_net_click_UP", m_agreed);
}

void NetFlyLoginLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    // One tap delivers several touch events; acting on the end alone runs the action once and lets
    // a cancelled press pass without effect.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    switch (button->getTag()) {
        case TAG_AGREEMENT:
            // An empty network type is taken as no connection, so the agreement page is not opened
            // and a toast explains why.
            if (pub_GetNetworkTypeStatic().empty()) {
                NetFlyPopups::toast("go_can_not_connect");
            } else if (XieyiWebViewScene* page = XieyiWebViewScene::createScene()) {
                engine::Director::getInstance()->pushScene(page);
            }
            break;
        case TAG_CLOSE:
            // The manager lets go of the layer first, so no message is delivered to it once it has
            // left the tree.
            NetMsgManager::GetInstance()->SetMsgProcessObj(nullptr);
            removeFromParent();
            break;
        case TAG_QQ: login(NetMsgManager::LOGIN_REQUEST_QQ); break;
        case TAG_GUEST: login(NetMsgManager::LOGIN_REQUEST_GUEST); break;
        default: break;
    }
}

// Starts one login of the given kind. The agreement is checked before the pending flag, so a
// refused tap leaves no state behind and the player can try again at once.
void NetFlyLoginLayer::login(int kind) {
    if (!m_agreed) {
        NetFlyPopups::toast("go_agree_UP");
        return;
    }
    // Further taps are dropped until a reply or the timer clears the flag, which keeps a second
    // request from going out.
    if (m_loginPending) return;
    m_loginPending = true;
    onlyCreateProcess();
    // A QQ login is given 5 seconds and a guest login 10 before onlyRemoveProcess() reports
    // failure.
    schedule(schedule_selector(NetFlyLoginLayer::onlyRemoveProcess),
             kind == NetMsgManager::LOGIN_REQUEST_QQ ? kQQTimeout : kGuestTimeout);
    char body[kLoginBodySize] = {};
    body[0] = static_cast<char>(kind);
    NetMsgManager::GetInstance()->SendData(NetFlyProtocol::MSG_LOGIN, body, kLoginBodySize);
}

// Retry reconnects behind the waiting pop-up and takes that down after 10 seconds if
// removeProcess() has not cancelled the timer. Home works only while the offline pop-up is still
// there, and detaches the layer from the manager before the scene is replaced.
void NetFlyLoginLayer::offlineButton(int tag) {
    if (tag == NetFlyPopups::TAG_OFFLINE_RETRY) {
        onlyCreateProcess();
        NetMsgManager::GetInstance()->ConnectToServer();
        scheduleOnce([this](float) { NetFlyPopups::removeWaiting(getParent()); }, kRetryWait, "retry_wait");
    } else if (tag == NetFlyPopups::TAG_OFFLINE_HOME && NetFlyPopups::hasOffline(getParent())) {
        NetMsgManager::GetInstance()->SetMsgProcessObj(nullptr);
        if (CStartScene* home = CStartScene::create()) engine::Director::getInstance()->replaceScene(home);
    }
}

int NetFlyLoginLayer::HandleNetMsg(unsigned short id, char*, int) {
    engine::Node* parent = getParent();
    if (id == NetFlyProtocol::MSG_LOGIN_OK) {
        engine::log("NetFlyLoginLayer: login accepted, the lobby opens");
        NetFlyRoomChooseLayer* lobby = NetFlyRoomChooseLayer::create();
        if (lobby && parent) {
            lobby->setName("net_fly_model_layer");
            parent->addChild(lobby, 1);
        }
        // The waiting pop-up is found through getParent(), so it has to go before the layer leaves
        // its parent.
        removeProcess(0.f);
        // Removal may drop the last reference to this layer; the extra one keeps it alive until
        // removeFromParent() has returned. No member is touched after release().
        retain();
        removeFromParent();
        release();
    } else if (id >= NetFlyProtocol::MSG_LOGIN_REFUSED_FIRST && id <= NetFlyProtocol::MSG_LOGIN_REFUSED_LAST) {
        NetFlyPopups::toast("go_login_deaft");
        removeProcess(0.f);
    } else if (id == NetFlyProtocol::MSG_ROOM_ENTERED) {
        removeProcess(0.f);
        NetFlyPopups::removeOffline(parent);
        if (NetFlyGameScene* match = NetFlyGameScene::create()) engine::Director::getInstance()->replaceScene(match);
    } else if (id == NetFlyProtocol::MSG_USER_STATE) {
        onlyCreateProcess();
    }
    return 0;
}

// A lost connection is not reported at once: the waiting pop-up stays for 10 seconds, and then the
// offline pop-up takes its place.
void NetFlyLoginLayer::HandleUserOffLine() {
    onlyCreateProcess();
    scheduleOnce(
        [this](float) {
            removeProcess(0.f);
            showOfflineLayer();
        },
        kRetryWait, "offline_wait");
}

void NetFlyLoginLayer::showOfflineLayer() {
    UserInfoManager::GetInstance()->setISConnectServer(false);
    NetFlyPopups::showOffline(getParent(), [this](int tag) { offlineButton(tag); });
}

void NetFlyLoginLayer::onlyCreateProcess() { NetFlyPopups::showWaiting(getParent()); }

// Ends the waiting after an answer: both timers are cancelled and the pending flag is cleared, so
// a late timer cannot report a failure for a login that was answered.
void NetFlyLoginLayer::removeProcess(float) {
    unschedule(schedule_selector(NetFlyLoginLayer::onlyRemoveProcess));
    unschedule("retry_wait");
    m_loginPending = false;
    NetFlyPopups::removeWaiting(getParent());
}

// Runs when the login timer expires. The toast depends on the pending flag, so a login already
// settled is not reported as failed.
void NetFlyLoginLayer::onlyRemoveProcess(float) {
    if (m_loginPending) NetFlyPopups::toast("go_login_deaft");
    m_loginPending = false;
    NetFlyPopups::removeWaiting(getParent());
}
