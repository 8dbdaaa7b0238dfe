/*
 * Builds a modal item dialog from a JSON layout and reuses it by showing and hiding it. The
 * widgets are looked up by name once in init; showGameItem unpacks an item record into
 * showGameItem2, which fills the widgets, stores the two actions and makes the dialog visible. A
 * finished touch on a button runs the matching action and then hides the dialog, which stays
 * attached to its layer for the next show.
 */
#include "addone/N2048_GameItemUI.h"

#include <string>

#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "common/UserHelper.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "shell/MyUserHelper.h"

namespace {

const char* const kLayout = "GameItemLayer.json";
constexpr int kZOrder = 200;

template <typename T>
T* seek(engine::Node* root, const char* name) {
    // A widget of the wrong type gives null from the cast just like a missing one, so both are
    // logged and callers have to check the result.
    T* widget = dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name));
    if (!widget) engine::log("N2048_GameItemUI: no widget \"%s\" in %s", name, kLayout);
    return widget;
}

void setText(engine::ui::Text* label, const char* text) {
    if (label) label->setString(text ? text : "");
}

}  // namespace

// With a null layer the dialog is still created and returned, but without a parent, so the caller
// has to add it somewhere itself.
N2048_GameItemUI* N2048_GameItemUI::getInstance(engine::Node* layer) {
    N2048_GameItemUI* dialog = engine::createInstance<N2048_GameItemUI>();
    if (!dialog) return nullptr;
    dialog->setPosition(engine::Vec2(0, 0));
    if (layer) layer->addChild(dialog, kZOrder);
    return dialog;
}

bool N2048_GameItemUI::init() {
    if (!engine::Layer::init()) return false;
    engine::ui::Widget* panel = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    // Leaves before anything is attached. A missing single widget, by contrast, does not fail
    // init: its member stays null and the code using it skips it.
    if (!panel) return false;
    // Over the whole screen, so a touch beside the panel does not reach the board under it.
    engine::ui::Layout* root = engine::ui::Layout::create();
    root->setContentSize(engine::Director::getInstance()->getVisibleSize());
    root->setTouchEnabled(true);
    root->addChild(panel);
    m_root = root;
    addChild(m_root);

    m_title = seek<engine::ui::Text>(m_root, "txt_item_title");
    m_info = seek<engine::ui::Text>(m_root, "txt_item_info");
    m_memo = seek<engine::ui::Text>(m_root, "txt_item_memo");
    m_userGold = seek<engine::ui::Text>(m_root, "txt_user_gold");
    m_price = seek<engine::ui::Text>(m_root, "txt_item_price");
    m_picture = seek<engine::ui::ImageView>(m_root, "img_item");
    m_ok = seek<engine::ui::Button>(m_root, "btn_ok");
    m_cancel = seek<engine::ui::Button>(m_root, "btn_cancel");
    if (engine::ui::Widget* description = engine::ui::Helper::seekWidgetByName(m_root, "txt_description"))
        description->setVisible(false);

    if (!QuenzilAd::isSupportAdsWall() && m_memo) {
        m_memo->setVisible(false);
        m_memo->setTouchEnabled(true);
        m_memo->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { goldCallback(sender, type); });
    }
    const bool chinese = quenzil::common::getSystemLanguage() == 1;
    if (m_ok) {
        m_ok->loadTextures(chinese ? "item_btn_shiyong_zh.png" : "item_btn_shiyong_en.png", "", "");
        m_ok->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { okCallBack(sender, type); });
    }
    if (m_cancel) {
        m_cancel->loadTextures(chinese ? "item_btn_quxiao_zh.png" : "item_btn_quxiao_en.png", "", "");
        m_cancel->addTouchEventListener(
            [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { cancelCallback(sender, type); });
    }
    // The dialog starts hidden because it has no texts or actions until showGameItem2 runs.
    setVisible(false);
    return true;
}

void N2048_GameItemUI::onEnter() { engine::Layer::onEnter(); }

void N2048_GameItemUI::showGameItem(N2048_GAME_ITEM item, const char* priceText, std::function<void()> onOk,
                                    std::function<void()> onCancel) {
    showGameItem2(item.name, item.info, item.note, item.picture, priceText, std::move(onOk), std::move(onCancel));
}

void N2048_GameItemUI::showGameItem2(const char* title, const char* info, const char* memo, const char* picture,
                                     const char* price, std::function<void()> onOk, std::function<void()> onCancel) {
    setText(m_title, title);
    setText(m_info, info);
    setText(m_memo, memo);
    setText(m_price, price);
    // The gold is read again on every show, so the amount follows what was spent or earned since
    // the last one. The temporary string lives until the call ends.
    setText(m_userGold, std::to_string(ns_common::MyUserHelper::getInstance()->getTotalUserGold()).c_str());
    // A null or empty picture name leaves the picture of the previous show in place.
    if (m_picture && picture && picture[0] != '\0') m_picture->loadTexture(picture);
    // Both actions are replaced together, so an empty one clears what an earlier show had stored
    // and its button then just closes the dialog.
    m_onOk = std::move(onOk);
    m_onCancel = std::move(onCancel);
    setVisible(true);
}

void N2048_GameItemUI::hiddenUI() { setVisible(false); }

// Touch events also arrive for the start and the moves of a touch; reacting to ENDED alone runs
// the action once per tap. The action runs before the hide, so a dialog shown again from inside
// the action would be hidden by the next statement.
void N2048_GameItemUI::okCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    if (m_onOk) m_onOk();
    hiddenUI();
}

void N2048_GameItemUI::cancelCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    if (m_onCancel) m_onCancel();
    hiddenUI();
}

// Opens the gold page and closes the dialog without running the confirm or the cancel action.
void N2048_GameItemUI::goldCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    UserHelper::getInstance()->showGoldGet();
    hiddenUI();
}
