/*
 * Shows a ranking list with the player's own row and a dialog for changing the name. One scene is
 * created and kept for the life of the process, so the work of a visit starts in onEnter: it sends
 * the request, and update then polls for the rows until RecvResult has drawn them. The rename
 * dialog works beside this, moving up for the keyboard and down again, and writes the new name
 * straight into the labels.
 */
#include "services/ComRankScene.h"

#include <cstdio>
#include <mutex>

#include "common/QuenzilCommon.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/Layout.h"
#include "engine/ui/Text.h"
#include "netlib/NetLibSettings.h"
#include "services/CGameBaseInfo.h"
#include "shell/AppPubLangDict.h"
#include "shell/CBaseScene.h"
#include "shell/CShowInputInfo.h"
#include "shell/SceneRegistry.h"
#include "shell/TextFieldTTFWithCursor.h"

// Shared by createScene and getInstance; null until the first scene has been built completely.
CBaseScene* ComRankScene::m_comRankScene = nullptr;
const char* const ComRankScene::kItemRank = "item_rank";
const char* const ComRankScene::kItemName = "item_name";
const char* const ComRankScene::kItemScore = "item_score";

namespace {

const char* const kLayout = "ComRankScene.json";
const char* const kItemBg = "ranking/ico_list_item_bg.png";
const char* const kMyItemBg = "ranking/ico_list_myItem_bg.png";
const char* const kRankPicture = "ranking/ico_no_%d.png";
const char* const kNumberAtlas = "ranking/ico_number_rank.png";
const char* const kCursor = "ranking/ico_cursor.png";
const int kAtlasWidth = 30;
const int kAtlasHeight = 37;
const float kScoreAtlasScale = 0.8f;
const float kLoadingY = 355;
const float kDialogSeconds = 0.2f;

bool exists(const std::string& path) { return engine::FileUtils::getInstance()->isFileExist(path); }

// Ranks 1 to 3 use their own picture, so rank 2 gives ranking/ico_no_2.png. Other ranks, or a
// missing picture, fall back to the number atlas, and without the atlas to a system font. The
// longest int still fits the 64 bytes.
engine::Node* rankNode(int rank, const engine::Color3B& color) {
    char picture[64];
    std::snprintf(picture, sizeof picture, kRankPicture, rank);
    engine::Node* node = nullptr;
    if (rank <= 3 && exists(picture)) {
        node = engine::Sprite::create(picture);
    } else if (exists(kNumberAtlas)) {
        node = engine::LabelAtlas::create(std::to_string(rank), kNumberAtlas, kAtlasWidth, kAtlasHeight, '0');
    } else {
        node = engine::Label::createWithSystemFont(std::to_string(rank), "", 34);
    }
    node->setColor(color);
    return node;
}

engine::Node* scoreNode(int score, const engine::Color3B& color) {
    engine::Node* node = nullptr;
    if (exists(kNumberAtlas)) {
        node = engine::LabelAtlas::create(std::to_string(score), kNumberAtlas, kAtlasWidth, kAtlasHeight, '0');
        // The atlas digits are the same as for the ranks, so the scale makes the scores smaller.
        node->setScale(kScoreAtlasScale);
    } else {
        node = engine::Label::createWithSystemFont(std::to_string(score), "", 32);
    }
    node->setColor(color);
    return node;
}

// A name that fills the whole array has no closing zero, so the scan is bounded by the array's
// size.
std::string rowName(const _cmd_res_my_position& row) {
    size_t n = 0;
    while (n < sizeof row.name && row.name[n]) ++n;
    return std::string(row.name, n);
}

}  // namespace

// The arguments count only for the call that builds the scene; later calls get the kept one with
// its first key, category, hurdle and colours. When the set-up fails the static stays null, and
// the next call tries again.
engine::Scene* ComRankScene::createScene(const std::string& key, int category, int hurdle,
                                         const engine::Color3B& modifyNameScoreColor,
                                         const engine::Color3B& cursorColor) {
    if (m_comRankScene) return m_comRankScene;
    CBaseScene* scene = engine::createInstance<CBaseScene>();
    if (!scene) return nullptr;
    ComRankScene* layer = create(key, category, hurdle, modifyNameScoreColor, cursorColor);
    if (!layer) return nullptr;
    layer->setTag(kLayerTag);
    scene->addChild(layer);
    scene->setTag(kSceneTag);
    // Kept for later calls; the scene lives as long as the process does.
    scene->retain();
    m_comRankScene = scene;
    return scene;
}

ComRankScene* ComRankScene::getInstance() {
    if (!m_comRankScene) {
        engine::log("error scene is null");
        return nullptr;
    }
    // The layer is found by the tag createScene gave it, since the static holds the scene around
    // it and not the layer itself.
    return dynamic_cast<ComRankScene*>(m_comRankScene->getChildByTag(kLayerTag));
}

ComRankScene* ComRankScene::create(const std::string& key, int category, int hurdle,
                                   const engine::Color3B& modifyNameScoreColor, const engine::Color3B& cursorColor) {
    return engine::createInstance<ComRankScene>(key, category, hurdle, modifyNameScoreColor, cursorColor);
}

ComRankScene::ComRankScene() = default;

ComRankScene::~ComRankScene() = default;

bool ComRankScene::init(const std::string& key, int category, int hurdle, const engine::Color3B& modifyNameScoreColor,
                        const engine::Color3B& cursorColor) {
    if (!engine::Layer::init()) return false;
    // The values are stored before initUI, which already needs the cursor colour for the text
    // field.
    m_rankKey = key;
    m_rankCategory = category;
    m_rankHurdle = hurdle;
    m_modifyNameScoreColor = modifyNameScoreColor;
    m_cursorColor = cursorColor;
    m_myUserId = CGameBaseInfo::GetGameFlag();
    m_visible = engine::Director::getInstance()->getVisibleSize();
    if (!initUI()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

bool ComRankScene::initUI() {
    m_root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(kLayout);
    if (!m_root) return false;
    addChild(m_root);
    auto seek = [this](const char* name) { return engine::ui::Helper::seekWidgetByName(m_root, name); };
    m_strPanel = dynamic_cast<engine::ui::Layout*>(seek("StrPanel"));
    m_listPanel = dynamic_cast<engine::ui::Layout*>(seek("ListPanel"));
    m_modifyNamePanel = dynamic_cast<engine::ui::Layout*>(seek("ModifyNamePanel"));
    m_modifyDialog = seek("modify_dialog");
    m_btnModifyName = seek("btn_modifyName");
    m_labMyName = dynamic_cast<engine::ui::Text*>(seek("lab_myName"));
    m_labMyRank = dynamic_cast<engine::ui::Text*>(seek("lab_myRank"));
    m_labMyScore = dynamic_cast<engine::ui::Text*>(seek("lab_myScore"));
    engine::ui::Widget* input = seek("InputPanel");
    // The page cannot work without these four. The other widgets may be missing from the layout,
    // and their users test for null.
    if (!m_listPanel || !m_modifyNamePanel || !m_modifyDialog || !input) return false;
    m_modifyNamePanel->setVisible(false);

    using Handler = void (ComRankScene::*)(engine::Ref*, engine::ui::Widget::TouchEventType);
    const struct {
        const char* name;
        Handler handler;
    } buttons[] = {{"btn_back", &ComRankScene::rankBackCallback},
                   {"btn_modifyName", &ComRankScene::rankModifyNameCallback},
                   {"btn_sure", &ComRankScene::sureModifyNameCallback},
                   {"btn_cancel", &ComRankScene::cancelModifyNameCallback},
                   {"InputPanel", &ComRankScene::pushAttachWithIME},
                   {"ModifyNamePanel", &ComRankScene::popAttachWithIME}};
    for (const auto& b : buttons) {
        engine::ui::Widget* w = seek(b.name);
        if (!w) continue;
        // The handler is copied into the lambda because the table is a local that is gone when the
        // touches arrive.
        Handler h = b.handler;
        w->setTouchEnabled(true);
        w->addTouchEventListener([this, h](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            (this->*h)(sender, type);
        });
    }

    // Failing to make the text field does not fail the page; the methods that use it test for
    // null.
    m_textField = TextFieldTTFWithCursor::createTestFieldTTFWithCursor(input, kCursor, "", "", 40, m_cursorColor);
    if (m_textField) m_textField->setTextColor(engine::Color4B(0, 0, 0, 255));
    return true;
}

void ComRankScene::setUserItemColor(const engine::Color3B& c) {
    m_userRankColor = m_userNameColor = m_userScoreColor = c;
}

void ComRankScene::setMyItemColor(const engine::Color3B& c) { m_myRankColor = m_myNameColor = m_myScoreColor = c; }

// The scene is reused, so each visit asks for the list again.
void ComRankScene::onEnter() {
    engine::Layer::onEnter();
    showTotalRank();
}

void ComRankScene::onExit() {
    CNetOper::GetInstance()->TakeMyRankList();
    CNetOper::GetInstance()->TakeTotalRankList();
    engine::Layer::onExit();
}

// Starts a loading round: it empties the list, puts up the loading text, resets the clock and
// flags that update works with, and sends the request. The result of the send is kept because
// RecvResult reads it to decide whether rows are to be expected.
void ComRankScene::showTotalRank() {
    m_listPanel->removeAllChildren();
    engine::Label* loading = engine::Label::createWithSystemFont(Ln_Rank_Loading, "", 30);
    loading->setPosition(engine::Vec2(m_visible.width / 2, kLoadingY));
    loading->setTag(kLoadingTag);
    addChild(loading);
    scheduleUpdate();
    m_loading = true;
    m_failed = false;
    m_loadingSeconds = 0;
    // One round trip of the score client: its connect and reply time-outs.
    const NetLibSettings net = GetNetLibSettings();
    // The settings are in milliseconds and the clock in seconds: 5000 for the connect and 10000
    // for the reply would give 15.
    m_timeoutSeconds = static_cast<float>(net.connectTimeoutMs + net.replyTimeoutMs) / 1000.f;
    m_requestResult = CGameBaseInfo::SendCmdForGetMyPostion(m_rankCategory, m_rankHurdle, "rank");
}

void ComRankScene::update(float dt) {
    // The rows are looked for before the clock is checked, so an answer in the very frame of the
    // time-out still counts. After a failure this goes on each frame, and late rows replace the
    // failure text.
    RecvResult();
    if (!m_loading || m_failed) return;
    m_loadingSeconds += dt;
    if (m_loadingSeconds < m_timeoutSeconds) return;
    m_failed = true;
    if (auto* loading = dynamic_cast<engine::Label*>(getChildByTag(kLoadingTag)))
        loading->setString(ns_common::CShowInputInfo::infoText(ns_common::INPUT_INFO_FAILURE));
    engine::log("ComRankScene: no rank list within the time-out");
}

void ComRankScene::RecvResult() {
    // -1: queued behind the creation of the user id, whose answer brings the rows as well.
    if (m_requestResult != 0 && m_requestResult != -1) return;
    std::vector<_cmd_res_my_position> rows = CNetOper::GetInstance()->TakePositionList();
    // An empty list means no answer yet; the polling goes on.
    if (rows.empty()) return;
    m_listPanel->removeAllChildren();
    if (engine::Node* loading = getChildByTag(kLoadingTag)) loading->removeFromParent();
    m_failed = false;
    int index = 0;
    // The index grows only for rows that were drawn, so a skipped row leaves no gap in the list.
    for (const _cmd_res_my_position& row : rows)
        if (getItem(index, row)) ++index;
    m_loading = false;
    // Any value but 0 and -1 makes RecvResult return at once until the next request stores its own
    // result.
    m_requestResult = -100;
    unscheduleUpdate();
    engine::log("ComRankScene: %d rows listed", index);
}

// Draws one row at the given place of the list and returns it, or null for a row without a
// positive rank. The player's own row gets its own background and colours, and also fills the
// labels outside the list.
engine::Node* ComRankScene::getItem(int index, const _cmd_res_my_position& row) {
    if (row.rank <= 0) return nullptr;
    // An own id of 0 means there is no user yet, and must not match rows that carry 0.
    const bool mine = row.userId == m_myUserId && m_myUserId != 0;
    std::string bgPicture = kItemBg;
    if (mine && !m_myBackgroundMissing) {
        if (exists(kMyItemBg))
            bgPicture = kMyItemBg;
        else
            m_myBackgroundMissing = true;
    }
    engine::Sprite* item = engine::Sprite::create(bgPicture);
    const engine::Size size = item->getContentSize();
    const engine::Size panel = m_listPanel->getContentSize();
    // Rows are placed by their centres from the top down. With a panel 600 high, a spacing of 10
    // and items 80 high, the first is at 550 and the second at 460.
    const float firstY = panel.height - m_itemSpacing - size.height / 2;
    // The list panel is placed in the layout; the items are centred on the visible width.
    const float x = m_visible.width / 2 - m_listPanel->getPositionX();
    item->setPosition(engine::Vec2(x, firstY - index * (size.height + m_itemSpacing)));
    m_listPanel->addChild(item);

    const engine::Color3B rankColor = mine ? m_myRankColor : m_userRankColor;
    const engine::Color3B nameColor = mine ? m_myNameColor : m_userNameColor;
    const engine::Color3B scoreColor = mine ? m_myScoreColor : m_userScoreColor;
    engine::Node* rank = rankNode(row.rank, rankColor);
    rank->setName(kItemRank);
    // The three parts sit at the centres of three equal columns: 100, 300 and 500 for a width of
    // 600.
    rank->setPosition(engine::Vec2(size.width / 6, size.height / 2));
    item->addChild(rank);
    const std::string name = rowName(row);
    engine::Label* nameLabel = engine::Label::createWithSystemFont(name, "", 32, engine::Size(160, 36),
                                                                   engine::TextHAlignment::CENTER,
                                                                   engine::TextVAlignment::CENTER);
    nameLabel->setName(kItemName);
    nameLabel->setColor(nameColor);
    nameLabel->setPosition(engine::Vec2(size.width * 3 / 6, size.height / 2));
    item->addChild(nameLabel);
    engine::Node* score = scoreNode(row.value, scoreColor);
    score->setName(kItemScore);
    score->setPosition(engine::Vec2(size.width * 5 / 6, size.height / 2));
    item->addChild(score);

    if (mine) {
        if (m_labMyName) m_labMyName->setString(name);
        if (m_labMyRank) m_labMyRank->setString(std::to_string(row.rank));
        if (m_labMyScore) m_labMyScore->setString(std::to_string(row.value));
        // Kept so that a rename can change the text in the list without a new request.
        m_myRowName = nameLabel;
    }
    return item;
}

// Either key leaves the page; the scene itself survives the pop through the retain in createScene.
void ComRankScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_ESCAPE || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        engine::Director::getInstance()->popScene();
}

void ComRankScene::rankBackCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) engine::Director::getInstance()->popScene();
}

void ComRankScene::rankModifyNameCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    m_modifyNamePanel->setVisible(true);
    // The type is passed on because pushAttachWithIME acts on ENDED alone.
    pushAttachWithIME(sender, type);
}

// Opens the keyboard and raises the dialog to make room for it. The goal is the middle of the
// screen plus half the dialog's height: 650 for a height of 1000 and a dialog of 300.
void ComRankScene::pushAttachWithIME(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    if (m_textField) m_textField->attachWithIME();
    m_keyboardShown = true;
    const engine::Vec2 target(m_visible.width / 2, m_visible.height / 2 + m_modifyDialog->getContentSize().height / 2);
    // Stops a move still under way, and also a hide still waiting from closeDialog, which would
    // otherwise make the reopened panel vanish.
    m_modifyDialog->stopAllActions();
    m_modifyDialog->runAction(
        engine::MoveTo::create(kDialogSeconds, m_modifyNamePanel->convertToNodeSpace(target)));
}

// Closes the keyboard and brings the dialog back to the middle. With hideAfter the panel
// disappears too, after 0.2 seconds of moving and 0.2 of waiting; without it the dialog stays
// open.
void ComRankScene::closeDialog(bool hideAfter) {
    if (m_textField) m_textField->detachWithIME();
    m_keyboardShown = false;
    const engine::Vec2 centre(m_visible.width / 2, m_visible.height / 2);
    m_modifyDialog->stopAllActions();
    engine::FiniteTimeAction* move = engine::MoveTo::create(kDialogSeconds, m_modifyNamePanel->convertToNodeSpace(centre));
    if (!hideAfter) {
        m_modifyDialog->runAction(move);
        return;
    }
    engine::ui::Layout* panel = m_modifyNamePanel;
    m_modifyDialog->runAction(engine::Sequence::create(move, engine::DelayTime::create(kDialogSeconds),
                                                       engine::CallFunc::create([panel] { panel->setVisible(false); })));
}

// A tap on the panel outside the dialog lowers the keyboard but does not cancel the rename; a tap
// inside changes nothing.
void ComRankScene::popAttachWithIME(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    const engine::Vec2 at = m_modifyNamePanel->getTouchEndPosition();
    // The touch position is converted to the panel's space so that it can be compared with the
    // dialog's bounding box.
    if (m_modifyDialog->getBoundingBox().containsPoint(m_modifyNamePanel->convertToNodeSpace(at))) return;
    closeDialog(false);
}

void ComRankScene::cancelModifyNameCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) closeDialog(true);
}

void ComRankScene::sureModifyNameCallback(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    const std::string name = m_textField ? m_textField->getString() : "";
    // An empty name is not sent; the dialog stays open so that the player can type again.
    if (name.empty()) {
        quenzil::common::showToast(Ln_Rank_EmptyNewName);
        return;
    }
    CGameBaseInfo::SendCmdForModifyName(name.c_str());
    closeDialog(true);
    // The new name is shown at once, without waiting for an answer to the command.
    if (m_labMyName) m_labMyName->setString(name);
    if (m_myRowName) {
        m_myRowName->setString(name);
    } else {
        // With no own row to update, a check every 0.1 seconds waits for the name to be stored.
        schedule(static_cast<engine::SEL_SCHEDULE>(&ComRankScene::watchStoredName), 0.1f);
    }
}

// Once the stored name is no longer empty, the timer ends and the rename button is taken away. Its
// pointer is cleared because the timer may be started again and would then remove a button that is
// gone.
void ComRankScene::watchStoredName(float) {
    if (engine::UserDefault::getInstance()->getStringForKey("GameUserName").empty()) return;
    unschedule(static_cast<engine::SEL_SCHEDULE>(&ComRankScene::watchStoredName));
    if (m_btnModifyName) m_btnModifyName->removeFromParent();
    m_btnModifyName = nullptr;
}

// The host can open the page by this name, with category 11, hurdle 0 and black for both colours.
REGISTER_SCENE_FACTORY("ComRankScene", [] {
    return ComRankScene::createScene("rank", 11, 0, engine::Color3B(0, 0, 0), engine::Color3B(0, 0, 0));
});
