/*
 * Builds the game-over board, slides it in from above and waits for the player's choice. The owner
 * sets the callback, score and gold after creation; the labels show dashes until then. While the
 * board is up, update polls the score service for the share of players beaten and unschedules
 * itself after the first answer. A finished touch on a button goes to onButton by tag: replay
 * reports to the owner and closes the layer, while home swaps the whole scene.
 */
#include "blocks/tetromino/CTetrisOver.h"

#include <string>

#include "blocks/common/GameState.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "common/QuenzilReward.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "services/CNetOper.h"
#include "services/ShowAdsButton.h"
#include "shell/CStartScene.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"

CTetrisOver* CTetrisOver::create(int zOrder) { return engine::createInstance<CTetrisOver>(zOrder); }

bool CTetrisOver::init(int zOrder) {
    if (!engine::LayerColor::initWithColor(engine::Color4B(0, 0, 0, 192))) return false;
    setLocalZOrder(zOrder);
    setName("CTetrisOver");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_board = engine::Sprite::create("gameover/ico_bg.png");
    if (!m_board) return false;
    // The resting place of the board's centre; the board itself starts off screen and reaches it
    // by the move action at the end of init.
    const engine::Vec2 place(visible.width / 2, visible.height / 2 + 100);
    addChild(m_board);
    const float W = m_board->getContentSize().width;
    const float H = m_board->getContentSize().height;

    const engine::Color3B grey(200, 200, 200);
    m_scoreLabel = engine::Label::createWithSystemFont("---", "Arial", 60);
    m_scoreLabel->setColor(grey);
    m_scoreLabel->setPosition(engine::Vec2(W / 2, 370));
    m_board->addChild(m_scoreLabel, 10);
    if (engine::Sprite* defeat = engine::Sprite::create("gameover/defeat.png")) {
        defeat->setPosition(engine::Vec2(W / 2, 200));
        m_board->addChild(defeat, 9);
    }
    m_beatenLabel = engine::Label::createWithSystemFont("---", "Arial", 40);
    m_beatenLabel->setColor(grey);
    // Language 3 gets its own spot for the number near the left edge; the others have it in the
    // middle of the board.
    m_beatenLabel->setPosition(getCurrentLanguageEx() == 3 ? engine::Vec2(120, 200) : engine::Vec2(W / 2, 200));
    m_board->addChild(m_beatenLabel, 10);
    m_goldLabel = engine::LabelAtlas::create("---", "common/number2.png", 24, 34, '0');
    m_goldLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_goldLabel->setPosition(engine::Vec2(W / 2 + 20, 285));
    m_board->addChild(m_goldLabel, 10);

    // The reward picture needs both conditions: no rewarded share reported for the 86400 argument,
    // and the helper asking for it. It changes only the picture; the tag and the action stay the
    // same.
    const bool shareWithReward = !quenzil::common::isRewardShare(86400) &&
                                 ns_common::MyUserHelper::getInstance()->needShowReputation();
    struct Spec {
        const char* picture;
        int tag;
        engine::Vec2 position;
    } specs[] = {{"common/ico_replay.png", BTN_REPLAY, {90, 80}},
                 {"common/ico_home.png", BTN_HOME, {220, 80}},
                 {shareWithReward ? "common/ico_share1.png" : "common/ico_share.png", BTN_SHARE, {500, 80}}};
    for (const Spec& spec : specs) {
        engine::ui::Button* button = engine::ui::Button::create(spec.picture);
        if (!button) return false;
        button->setTag(spec.tag);
        button->setPosition(spec.position);
        button->addTouchEventListener([this, button](engine::Ref*, engine::ui::Widget::TouchEventType type) {
            if (type == engine::ui::Widget::TouchEventType::ENDED) onButton(button);
        });
        m_board->addChild(button, 10);
        if (spec.tag == BTN_SHARE) {
            // The button is created even when sharing is switched off and is merely hidden. The
            // pulse grows it to 1.1 and back in one second, without end.
            button->setVisible(PUB_IsShowShare());
            button->runAction(engine::RepeatForever::create(engine::Sequence::create(
                engine::ScaleTo::create(0.5f, 1.1f), engine::ScaleTo::create(0.5f, 1.f), nullptr)));
        }
    }
    QuenzilAd::createVideoPalyBtn(m_board, "gameover/ico_video.png", engine::Vec2(360, 80), 10, 0, coinVideoCallback);

    // With its centre half a board height above the top edge, the board starts just out of view.
    // The advertisement step follows the one-second move in the same sequence, so it does not run
    // while the board is still sliding.
    m_board->setPosition(engine::Vec2(place.x, visible.height + H / 2));
    m_board->runAction(engine::Sequence::create(engine::MoveTo::create(1.f, place),
                                                engine::CallFunc::create([this] { showInterstitialCallBack(); }),
                                                nullptr));
    TetrisLayerSwallowTouches(this);
    scheduleUpdate();
    QuenzilAd::hideBanner();
    return true;
}

void CTetrisOver::showInterstitialCallBack() {
    ns_common::ComShosAdsBtnsInRow(this, 320, 2);
    Tetris_OverShow(0, this);
}

void CTetrisOver::setScore(int score) {
    m_score = score;
    m_scoreLabel->setString(std::to_string(score));
}

void CTetrisOver::setGold(int gold) {
    m_gold = gold;
    m_goldLabel->setString(std::to_string(gold));
}

// With several answers in one frame each overwrites the label, so the last one stays. With none,
// the method returns before unscheduling and tries again next frame.
void CTetrisOver::update(float) {
    const std::vector<_cmd_res_score_rank> answers = CNetOper::GetInstance()->TakeScoreRankList();
    if (answers.empty()) return;
    for (const _cmd_res_score_rank& answer : answers)
        m_beatenLabel->setString(std::to_string(CNetOper::BeatenShare(answer)));
    unscheduleUpdate();
}

void CTetrisOver::onButton(engine::ui::Widget* sender) {
    // Keeps the layer alive to the end of the switch, although replay removes it from its parent
    // and home replaces the scene it stands in.
    engine::RefPtr<CTetrisOver> keep(this);
    switch (sender->getTag()) {
    case BTN_REPLAY:
        // The owner is told while the layer is still attached; the removal comes after, so the
        // owner need not remove it.
        m_receiver.report(1);
        removeFromParent();
        break;
    case BTN_HOME:
        // If the start scene cannot be made, the layer stays open with its buttons working and
        // only a log line is written.
        if (CStartScene* home = CStartScene::create()) engine::Director::getInstance()->replaceScene(home);
        else engine::log("CTetrisOver: the start menu cannot be opened");
        break;
    case BTN_SHARE:
        shareApp(m_score);
        break;
    default:
        break;
    }
}
