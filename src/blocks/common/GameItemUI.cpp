/*
 * Builds the item offer dialog from a layout file and shows it on demand. getInstance() makes it
 * and init() finds its widgets by name, wires their touch handlers and leaves it hidden.
 * showGameItem() unpacks an item record for showGameItem2(), which fills the widgets, stores the
 * accept handler and makes the dialog visible. The ok, cancel and note handlers hide it again
 * without removing it, so one dialog can be shown many times.
 */
#include "blocks/common/GameItemUI.h"

#include <cstring>

#include "common/QuenzilAd.h"
#include "common/UserHelper.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Text.h"
#include "shell/MyUserHelper.h"

namespace {

const char* const kLayout = "GameItemLayer.json";
const char* const kOkPicture = "CashGift/CGLbtok.png";
const char* const kCancelPicture = "CashGift/CGLbtno.png";
constexpr int kZOrder = 100;
// A note of up to this many bytes leaves the info text the taller area.
constexpr size_t kShortNote = 44;

template <typename T>
T* seek(engine::Node* root, const char* name) {
    // A missing widget and one of another type both give null. The dialog is still made then, so
    // every use of a found widget has to check for null.
    T* widget = dynamic_cast<T*>(engine::ui::Helper::seekWidgetByName(root, name));
    if (!widget) engine::log("GameItemUI: no widget \"%s\" in %s", name, kLayout);
    return widget;
}

template <typename T>
void setText(T* label, const char* text) {
    if (label) label->setString(text ? text : "");
}

}  // namespace

GameItemUI* GameItemUI::getInstance(engine::Node* layer) {
    GameItemUI* dialog = engine::createInstance<GameItemUI>();
    if (!dialog) return nullptr;
    dialog->setPosition(engine::Vec2(0, 0));
    // With a null layer the dialog comes back without a parent, and the caller has to add it.
    if (layer) layer->addChild(dialog, kZOrder);
    return dialog;
}

bool GameItemUI::init() {
    // Black at 192 over the whole window.
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;

    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    if (!m_root) return false;
    engine::Director* director = engine::Director::getInstance();
    const float visibleWidth = director->getVisibleSize().width;
    // Centres the layout across the visible width and keeps its own height: 960 visible and a root
    // 640 wide give an offset of 160 from the visible origin.
    const float x = director->getVisibleOrigin().x + (visibleWidth - m_root->getContentSize().width) / 2;
    m_root->setPosition(engine::Vec2(x, m_root->getPosition().y));
    addChild(m_root);

    m_title = seek<engine::ui::Text>(m_root, "txt_item_title");
    m_info = seek<engine::ui::Text>(m_root, "txt_item_info");
    m_note = seek<engine::ui::Text>(m_root, "txt_item_memo");
    engine::ui::Widget* description = seek<engine::ui::Widget>(m_root, "txt_description");
    m_price = seek<engine::ui::Text>(m_root, "txt_item_price");
    m_userGold = seek<engine::ui::Text>(m_root, "txt_user_gold");
    m_picture = seek<engine::ui::ImageView>(m_root, "img_item");
    m_ok = seek<engine::ui::Button>(m_root, "btn_ok");
    m_cancel = seek<engine::ui::Button>(m_root, "btn_cancel");
    if (description) description->setVisible(false);
    // The note line leads to the ads wall: shown only where the ad layer offers one.
    if (m_note) m_note->setVisible(QuenzilAd::isSupportAdsWall());

    if (m_ok) {
        m_ok->loadTextures(kOkPicture, "", "");
        m_ok->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            okCallBack(sender, type);
        });
    }
    if (m_cancel) {
        m_cancel->loadTextures(kCancelPicture, "", "");
        m_cancel->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            cancelCallback(sender, type);
        });
    }
    if (m_note) {
        m_note->setTouchEnabled(true);
        m_note->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            goldCallback(sender, type);
        });
    }
    // Hidden until showGameItem2() has filled it, so the layout's own texts are not seen.
    setVisible(false);
    return true;
}

void GameItemUI::showGameItem(GAME_ITEM item, const char* priceText, void (*onAccept)()) {
    // The pointers lead into the by-value copy of the item and end with this call, so
    // showGameItem2() must not store them.
    showGameItem2(item.name.c_str(), item.info.c_str(), item.note.c_str(), item.picture.c_str(), priceText,
                  onAccept);
}

void GameItemUI::showGameItem2(const char* title, const char* info, const char* note, const char* picture,
                               const char* priceText, void (*onAccept)()) {
    setText(m_title, title);
    setText(m_info, info);
    const size_t noteLength = note ? std::strlen(note) : 0;
    // The length is in bytes, so a multi-byte character counts more than once: 44 bytes give a
    // height of 180 and 45 give 225. A null note counts as 0.
    if (m_info) m_info->setTextAreaSize(engine::Size(500, noteLength <= kShortNote ? 180 : 225));
    setText(m_note, note);
    setText(m_price, priceText);
    // Read afresh at each showing, as the gold can change between offers.
    setText(m_userGold, std::to_string(ns_common::MyUserHelper::getInstance()->getTotalUserGold()).c_str());
    // An empty path, as the retry item has, leaves the picture of the previous offer or of the
    // layout in place.
    if (m_picture && picture && picture[0] != '\0') m_picture->loadTexture(picture);
    // Replaces the handler of the last offer; null is allowed and makes ok just close the dialog.
    m_onAccept = onAccept;
    setVisible(true);
}

void GameItemUI::hiddenUI() { setVisible(false); }

void GameItemUI::okCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    // Acts on the end of a touch alone, so one press runs the handler once and not again for its
    // begin or move events.
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // The handler must leave this dialog alive, because hiddenUI() runs on it afterwards. An offer
    // shown on the same dialog from within the handler is hidden by that call too.
    if (m_onAccept) m_onAccept();
    hiddenUI();
}

void GameItemUI::cancelCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    hiddenUI();
}

void GameItemUI::goldCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    UserHelper::getInstance()->showGoldGet();
    hiddenUI();
}
