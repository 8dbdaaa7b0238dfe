/*
 * Shows a ranking page with the player's own name, rank and score above a list of rows, and a
 * dialog for choosing a name. init builds the fixed parts; onEnter then sends the question and
 * starts a per-frame poll, which hands each answered row to getItem and stops. Choosing a name
 * sends it, shows it at once and then polls the settings until the name is stored there. The
 * answers wait in lists held by CNetOper, outside this scene, so they are emptied both on entering
 * and on leaving.
 */
#include "blocks/common/RankScene.h"

#include <cstring>

#include "blocks/common/BlockStars.h"
#include "blocks/common/CTextFieldMyTTF.h"
#include "blocks/common/GameSetMode.h"
#include "blocks/common/TetrisTexts.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/EventDispatcher.h"
#include "engine/Label.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "services/CGameBaseInfo.h"
#include "shell/CBaseScene.h"
#include "shell/SceneRegistry.h"

// Registers the factory while statics are initialised, so the scene can be made from its name.
REGISTER_SCENE_FACTORY("RankScene", [] { return RankScene::createScene(); });

namespace {

const engine::Color3B kHeaderColour(200, 200, 200);
const engine::Color3B kRowColour(230, 220, 10);
// A non-empty value under this key means the player has a name. initUI and customUpdate both take
// the modify button away on that sign.
const char* const kNameKey = "GameUserName";
constexpr float kMoveSeconds = 0.2f;

// The service's nickname field need not end in a zero.
std::string boundedName(const char (&field)[32]) { return std::string(field, strnlen(field, sizeof field)); }

// Anchored at the left edge, so longer text grows to the right and stays clear of its caption. The
// dashes remain until getItem meets the player's own row.
engine::Label* headerLabel(engine::Node* panel, const engine::Vec2& position) {
    engine::Label* label = engine::Label::createWithSystemFont("---", "", 30);
    label->setAnchorPoint(engine::Vec2(0, 0.5f));
    label->setPosition(position);
    label->setColor(kHeaderColour);
    panel->addChild(label);
    return label;
}

// Anchored at the right edge: captions end at x 256 and their values start at x 270, which leaves
// a gap of 14 whatever the picture's width.
void caption(engine::Node* panel, const char* picture, const engine::Vec2& position) {
    engine::Sprite* sprite = engine::Sprite::create(picture);
    sprite->setAnchorPoint(engine::Vec2(1, 0.5f));
    sprite->setPosition(position);
    panel->addChild(sprite);
}

}  // namespace

engine::Scene* RankScene::createScene() {
    CBaseScene* scene = engine::createInstance<CBaseScene>();
    if (!scene) return nullptr;
    RankScene* layer = engine::createInstance<RankScene>();
    if (!layer) return nullptr;
    scene->addChild(layer);
    return scene;
}

// The number is the row's place in the answer, not the player's rank.
std::string RankScene::rowName(int index) { return "rank_row_" + std::to_string(index); }

bool RankScene::init() {
    if (!engine::Layer::init()) return false;
    auto* keys = engine::EventListenerKeyboard::create();
    keys->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* event) {
        onKeyReleased(code, event);
    };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    auto* touches = engine::EventListenerTouchOneByOne::create();
    // Swallowing works together with onTouchBegan returning true: touches that reach this layer go
    // no further down.
    touches->setSwallowTouches(true);
    touches->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(touches, this);
    m_requestState = REQUEST_DONE;
    // The id may still be 0 here; RecvResult asks for it again when the answer arrives.
    m_playerId = CGameBaseInfo::GetGameFlag();
    initUI();
    return true;
}

void RankScene::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* bg = engine::Sprite::create("common/ico_scene_bg.jpg");
    bg->setAnchorPoint(engine::Vec2(0, 0));
    bg->setPosition(engine::Vec2(0, 0));
    const engine::Size bgSize = bg->getContentSize();
    // A picture without a size would otherwise cause a division by zero.
    if (bgSize.width > 0 && bgSize.height > 0) {
        bg->setScaleX(visible.width / bgSize.width);
        bg->setScaleY(visible.height / bgSize.height);
    }
    // True only for an exact 3:4 screen, such as 768 by 1024, where both sides give 256. The
    // background is then a third wider than the screen, and since it is anchored at the left the
    // extra runs off the right edge.
    if (visible.width / 3 == visible.height / 4) bg->setScaleX(bg->getScaleX() * 4.f / 3.f);
    addChild(bg, -1);

    addBlockStars(this);

    // Connects a widget to a member handler. The listener passes on every touch phase, so each
    // handler has to pick out ENDED itself or it would act several times for one tap.
    auto bind = [this](engine::ui::Widget* widget,
                       void (RankScene::*handler)(engine::Ref*, engine::ui::Widget::TouchEventType)) {
        widget->setTouchEnabled(true);
        widget->addTouchEventListener([this, handler](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            // Holds the layer until the handler has returned, because backCallBack pops the scene
            // and could otherwise release the layer while its own code is still running.
            engine::RefPtr<RankScene> keep(this);
            (this->*handler)(sender, type);
        });
    };

    engine::ui::Button* back = engine::ui::Button::create("rank/ico_btn_back.png");
    back->setName("rank_back");
    back->setPosition(engine::Vec2(back->getContentSize().width / 2 + 60, visible.height - 58));
    bind(back, &RankScene::backCallBack);
    addChild(back, 10);

    engine::Sprite* panel = engine::Sprite::create("rank/ico_rank_bg.png");
    panel->setAnchorPoint(engine::Vec2(0.5f, 0));
    panel->setPosition(engine::Vec2(visible.width / 2, 50));
    // The drawing order on the layer is background -1, panel 9, back button 10, rows 12 and rename
    // dialog 50. The rows are children of the layer, not of the panel, so they need a higher
    // number than the panel to be seen.
    addChild(panel, 9);
    const float h = panel->getContentSize().height;
    caption(panel, "rank/ico_my_name_str.png", engine::Vec2(256, h - 100));
    m_nameLabel = headerLabel(panel, engine::Vec2(270, h - 100));
    m_modifyButton = engine::ui::Button::create("rank/ico_btn_modify_name.png");
    m_modifyButton->setName("rank_modify");
    m_modifyButton->setPosition(engine::Vec2(560, h - 100));
    bind(m_modifyButton, &RankScene::modifyCallBack);
    panel->addChild(m_modifyButton);
    caption(panel, "rank/ico_my_rank_str.png", engine::Vec2(256, h - 155));
    m_rankLabel = headerLabel(panel, engine::Vec2(270, h - 155));
    caption(panel, "rank/ico_my_score_str.png", engine::Vec2(256, h - 205));
    m_scoreLabel = headerLabel(panel, engine::Vec2(270, h - 205));
    struct Head {
        const char* picture;
        float x;
    } heads[] = {{"rank/ico_rank.png", 165}, {"rank/ico_name.png", 340}, {"rank/ico_score.png", 525}};
    for (const Head& head : heads) {
        engine::Sprite* sprite = engine::Sprite::create(head.picture);
        sprite->setPosition(engine::Vec2(head.x, h - 280));
        panel->addChild(sprite);
    }

    // Built once and kept hidden. Opening and closing the dialog only switches its visibility, so
    // the text field and buttons live as long as the page.
    engine::LayerColor* rename = engine::LayerColor::create(engine::Color4B(20, 20, 20, 240), visible.width,
                                                            visible.height);
    rename->setName("rank_rename");
    rename->setVisible(false);
    addChild(rename, 50);
    m_renameLayer = rename;
    m_dialog = engine::Sprite::create("rank/ico_dialog_bg.png");
    m_dialog->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    rename->addChild(m_dialog);
    const float d = m_dialog->getContentSize().height;
    engine::Sprite* title = engine::Sprite::create("rank/ico_modity_str.png");
    title->setPosition(engine::Vec2(100, d - 40));
    m_dialog->addChild(title);
    engine::ui::ImageView* prompt = engine::ui::ImageView::create("rank/ico_new_name_str.png");
    prompt->setPosition(engine::Vec2(100, d - 155));
    bind(prompt, &RankScene::popAttachWithIME);
    m_dialog->addChild(prompt);
    engine::ui::ImageView* input = engine::ui::ImageView::create("rank/ico_input.png");
    input->setName("rank_input");
    // Without this the widget would keep its picture's size instead of the 316 by 66 set next.
    input->ignoreContentAdaptWithSize(false);
    input->setContentSize(engine::Size(316, 66));
    input->setAnchorPoint(engine::Vec2(0, 0.5f));
    // The input is anchored at its left edge and the prompt at its centre, so half the prompt's
    // width plus 5 puts the box just right of the prompt. A prompt 120 wide at x 100 gives 100 +
    // 60 + 5 = 165.
    input->setPosition(engine::Vec2(prompt->getPositionX() + prompt->getContentSize().width / 2 + 5, d - 155));
    bind(input, &RankScene::pushAttachWithIME);
    m_dialog->addChild(input);
    m_sureButton = engine::ui::Button::create("rank/ico_btn_sure.png");
    m_sureButton->setName("rank_sure");
    m_sureButton->setPosition(engine::Vec2(405, d - 260));
    bind(m_sureButton, &RankScene::sureCallBack);
    m_dialog->addChild(m_sureButton);
    m_cancelButton = engine::ui::Button::create("rank/ico_btn_cancel.png");
    m_cancelButton->setName("rank_cancel");
    m_cancelButton->setPosition(engine::Vec2(140, d - 260));
    bind(m_cancelButton, &RankScene::cancelCallBack);
    m_dialog->addChild(m_cancelButton);

    m_nameField = CTextFieldMyTTF::textFieldWithPlaceHolder("", "", 45, input, kHeaderColour);
    // The field may be null. Each later use checks for that, and sureCallBack then treats the name
    // as empty.
    if (m_nameField) {
        m_nameField->setMaxStringLength(NAME_LIMIT);
        m_nameField->setTextColor(engine::Color4B::WHITE);
        const engine::Size box = input->getContentSize();
        m_nameField->setPosition(engine::Vec2(box.width / 2, box.height / 2));
        m_nameField->setMaxLineWidth(1);
        m_nameField->setContentSize(box);
        input->addChild(m_nameField);
    }

    const std::string stored = engine::UserDefault::getInstance()->getStringForKey(kNameKey, "");
    // Choosing a name is offered only while none is stored. The button pointer must become null
    // along with the removal, since customUpdate tests it before touching the button.
    if (stored.empty()) {
        m_nameLabel->setString("----");
    } else {
        m_nameLabel->setString(stored);
        m_modifyButton->removeFromParent();
        m_modifyButton = nullptr;
    }
}

void RankScene::onEnter() {
    engine::Layer::onEnter();
    QuenzilAd::hideBanner();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_waiting = engine::Label::createWithSystemFont(Ln_Loading ? Ln_Loading : "", "", 30);
    m_waiting->setName("rank_waiting");
    m_waiting->setColor(engine::Color3B::WHITE);
    m_waiting->setPosition(engine::Vec2(visible.width / 2, 355));
    addChild(m_waiting, 1);
    scheduleUpdate();
    // An answer meant for an earlier visit must not fill this one.
    CNetOper::GetInstance()->TakePositionList();
    // The old answers have to be dropped before this call, or a fresh one could be thrown away
    // with them. The returned state controls the polling: unless it is REQUEST_SENT or
    // REQUEST_DEFERRED, update does nothing and the waiting text stays.
    m_requestState = CGameBaseInfo::SendCmdForGetMyPostion(CurGameSet.rankId, 0, "rank");
}

void RankScene::update(float) { RecvResult(); }

void RankScene::RecvResult() {
    // A deferred question is sent from the service's own callback once the player id arrives, so
    // its answer is waited for as well.
    if (m_requestState != REQUEST_SENT && m_requestState != REQUEST_DEFERRED) return;
    const std::vector<_cmd_res_my_position> rows = CNetOper::GetInstance()->TakePositionList();
    // An empty list counts as no answer yet, so the waiting text stays and the next frame looks
    // again.
    if (rows.empty()) return;
    if (m_waiting) {
        m_waiting->removeFromParent();
        m_waiting = nullptr;
    }
    // This has to come before the rows are built, because getItem compares each row's user id with
    // it to find the player's own row.
    if (m_playerId == 0) m_playerId = CGameBaseInfo::GetGameFlag();
    for (size_t i = 0; i < rows.size(); ++i) getItem(static_cast<int>(i), rows[i]);
    // Both steps end the polling: the state makes RecvResult return early, and unscheduling stops
    // the calls each frame. The rows are therefore built once per answer.
    m_requestState = REQUEST_DONE;
    unscheduleUpdate();
}

// Builds one row of the list and, for the player's own entry, also fills the three header labels
// and remembers the name label so that a later rename can change it.
void RankScene::getItem(int index, const _cmd_res_my_position& entry) {
    // An entry with rank 0 gets no row, but its index is still used up, so the rows below it keep
    // their places and a gap remains.
    if (entry.rank == 0) return;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const bool own = entry.userId == m_playerId;
    engine::Sprite* row = engine::Sprite::create(own ? "rank/ico_list_hight_bg.png" : "rank/ico_list_normal_bg.png");
    row->setName(rowName(index));
    // Rows go down in steps of 80 from y 800: index 0 is at 800, index 3 at 560 and index 9 at 80.
    row->setPosition(engine::Vec2(visible.width / 2, 800.f - 80.f * index));
    // With both cascades on, an opacity or colour given to the row also reaches its medal and
    // labels.
    row->setCascadeOpacityEnabled(true);
    row->setCascadeColorEnabled(true);
    const float w = row->getContentSize().width;
    const float hr = row->getContentSize().height;
    // Ranks 1 to 3 have a medal picture named after the rank, such as "rank/ico_no_2.png"; any
    // other rank is written as a number.
    if (entry.rank >= 1 && entry.rank <= 3) {
        engine::Sprite* medal = engine::Sprite::create("rank/ico_no_" + std::to_string(entry.rank) + ".png");
        medal->setName("rank_medal");
        medal->setAnchorPoint(engine::Vec2(0, 0.5f));
        medal->setPosition(engine::Vec2(25, hr / 2));
        row->addChild(medal);
    } else {
        engine::Label* rank = engine::Label::createWithSystemFont(std::to_string(entry.rank), "", 30);
        rank->setName("rank_number");
        rank->setAnchorPoint(engine::Vec2(0, 0.5f));
        rank->setPosition(engine::Vec2(35, hr / 2));
        rank->setColor(engine::Color3B(220, 220, 220));
        rank->setScale(1.4f);
        row->addChild(rank);
    }
    const std::string nickname = boundedName(entry.name);
    // The name is laid out in a box of 160 by 30, which the scale of 1.4 enlarges to 224 by 42 on
    // screen. This bounds the space a long name can take beside the score.
    engine::Label* name = engine::Label::createWithSystemFont(nickname, "", 26, engine::Size(160, 30));
    name->setName("rank_name");
    name->setColor(kRowColour);
    name->setScale(1.4f);
    // The casts drop the fraction so the text sits on whole coordinates: a row 601 wide gives 300
    // for the name, and 500 for the score at five sixths.
    name->setPosition(engine::Vec2(static_cast<float>(static_cast<int>(w * 3 / 6)), static_cast<float>(static_cast<int>(hr / 2))));
    row->addChild(name);
    engine::Label* score = engine::Label::createWithSystemFont(std::to_string(entry.value), "", 26);
    score->setName("rank_score");
    score->setColor(kRowColour);
    score->setScale(1.4f);
    score->setPosition(engine::Vec2(static_cast<float>(static_cast<int>(w * 5 / 6)), static_cast<float>(static_cast<int>(hr / 2))));
    row->addChild(score);
    if (own) {
        // The service's name replaces whatever initUI put here, whether the stored name or the
        // dashes.
        m_nameLabel->setString(nickname);
        m_rankLabel->setString(std::to_string(entry.rank));
        m_scoreLabel->setString(std::to_string(entry.value));
        m_ownRowName = name;
    }
    addChild(row, 12);
}

// Opens the keyboard and raises the dialog to 200 above the centre in 0.2 seconds.
void RankScene::pushAttachWithIMEAction() {
    if (m_nameField) m_nameField->attachWithIME();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // Stopping the old actions also cancels a hide still waiting from
    // popAttachWithIMEAction(true). Otherwise a tap on the input within 0.4 seconds of cancelling
    // would be followed by the dialog vanishing.
    m_dialog->stopAllActions();
    m_dialog->runAction(engine::MoveTo::create(kMoveSeconds, engine::Vec2(visible.width / 2, visible.height / 2 + 200)));
}

// Closes the keyboard and lowers the dialog to the centre. With close true the whole dialog layer
// is hidden afterwards; with false it stays open.
void RankScene::popAttachWithIMEAction(bool close) {
    if (m_nameField) m_nameField->detachWithIME();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_dialog->stopAllActions();
    engine::FiniteTimeAction* lower = engine::MoveTo::create(kMoveSeconds, engine::Vec2(visible.width / 2, visible.height / 2));
    if (!close) {
        m_dialog->runAction(lower);
        return;
    }
    engine::Node* layer = m_renameLayer;
    // The dialog moves for 0.2 seconds, waits another 0.2 and is then hidden. The callback
    // captures the layer, which is the dialog's parent. The closing null ends the variable
    // argument list and must stay last.
    m_dialog->runAction(engine::Sequence::create(lower, engine::DelayTime::create(kMoveSeconds),
                                                 engine::CallFunc::create([layer] { layer->setVisible(false); }),
                                                 nullptr));
}

void RankScene::backCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // Popping returns to the scene below, so this page has to be pushed onto the scene stack, not
    // run in place of the scene before it.
    engine::Director::getInstance()->popScene();
}

void RankScene::showIosRankCallBack(engine::Ref*, engine::ui::Widget::TouchEventType) {}

void RankScene::modifyCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    m_renameLayer->setVisible(true);
    pushAttachWithIMEAction();
}

void RankScene::pushAttachWithIME(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    pushAttachWithIMEAction();
}

// Bound to the prompt picture beside the input: tapping it puts the keyboard away but leaves the
// dialog open.
void RankScene::popAttachWithIME(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    popAttachWithIMEAction(false);
}

void RankScene::cancelCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    popAttachWithIMEAction(true);
}

void RankScene::sureCallBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    // A missing field and an empty field take the same path: a message is shown, nothing is sent
    // and the dialog stays open.
    const std::string text = m_nameField ? m_nameField->getString() : std::string();
    if (text.empty()) {
        quenzil::common::showToast(Ln_EmptyNewName);
        return;
    }
    // The result is not awaited here. The labels below change at once, while the modify button
    // stays until customUpdate sees the name in the settings.
    CGameBaseInfo::SendCmdForModifyName(text.c_str());
    // False is enough because the layer is hidden directly below, without the delay. The move
    // still brings the dialog back to the centre for its next opening.
    popAttachWithIMEAction(false);
    m_nameLabel->setString(text);
    m_renameLayer->setVisible(false);
    // Null when no row of the answer belonged to the player; then only the header shows the new
    // name.
    if (m_ownRowName) m_ownRowName->setString(text);
    schedule(schedule_selector(RankScene::customUpdate), 0.1f);
}

// Runs every 0.1 seconds after a name was sent. While nothing is stored the button stays, so
// another name can be tried. Once the button is gone, the first check turns the remaining ticks
// into no-ops.
void RankScene::customUpdate(float) {
    if (!m_modifyButton) return;
    if (engine::UserDefault::getInstance()->getStringForKey(kNameKey, "").empty()) return;
    m_modifyButton->removeFromParent();
    m_modifyButton = nullptr;
}

// Receives touches that no widget above has taken. With the dialog open, such a touch puts the
// keyboard away and centres the dialog without closing it.
bool RankScene::onTouchBegan(engine::Touch*, engine::Event*) {
    if (m_renameLayer && m_renameLayer->isVisible()) popAttachWithIMEAction(false);
    return true;
}

void RankScene::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    // Either key leaves the page directly; the rename dialog is not checked, so an open one does
    // not hold the player back.
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        engine::Director::getInstance()->popScene();
}

void RankScene::onExit() {
    CNetOper* oper = CNetOper::GetInstance();
    // The results of these two calls are dropped on purpose: taking the lists empties them for
    // whichever page asks next.
    oper->TakeMyRankList();
    oper->TakeTotalRankList();
    // Nor may an answer that comes after leaving fill the next visit.
    oper->TakePositionList();
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    // Without a running scene the tag becomes -1, which fails the range test and leaves the banner
    // hidden. Only scenes tagged 0 to 3 get back the banner that onEnter hid.
    const int tag = running ? running->getTag() : -1;
    if (tag >= 0 && tag <= 3) QuenzilAd::showBanner(1);
    engine::Layer::onExit();
}
