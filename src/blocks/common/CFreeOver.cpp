/*
 * Builds the dialog shown when a block game ends and keeps its figures up to date. init() sets up
 * the base dialog, then the board with its children, and after that starts touches and the
 * per-frame update. setScore() and setGold() store a number and write it to its label, which reads
 * "---" until then. The beaten label is filled by update(), which stops itself once an answer has
 * come. When the board has slid in, showInterstitialCallBack() places the ad buttons and calls the
 * game-over hook; button presses end in onButton().
 */
#include "blocks/common/CFreeOver.h"

#include <string>

#include "blocks/common/GameState.h"
#include "common/PUB_FeatureSwitch.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilReward.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Label.h"
#include "engine/LabelAtlas.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "services/CNetOper.h"
#include "services/ShowAdsButton.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"
#include "shell/ShareRewards.h"

namespace {
const engine::Color3B kTextColour(200, 200, 200);
constexpr int kJapanese = 3;
}  // namespace

CFreeOver* CFreeOver::create(int zOrder) { return engine::createInstance<CFreeOver>(zOrder); }

bool CFreeOver::init(int zOrder) {
    if (!initDialog(zOrder, "CFreeOver")) return false;
    if (!initUI()) return false;
    listenForTouches();
    scheduleUpdate();
    // Comes last, so a failed step above leaves the banner as it was.
    QuenzilAd::hideBanner();
    return true;
}

bool CFreeOver::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_board = engine::Sprite::create("gameover/ico_bg.png");
    if (!m_board) return false;
    m_board->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 + 100));
    addChild(m_board);
    const engine::Size box = m_board->getContentSize();

    m_scoreLabel = engine::Label::createWithSystemFont("---", "Arial", 60);
    m_scoreLabel->setPosition(engine::Vec2(box.width / 2, 370));
    m_scoreLabel->setColor(kTextColour);
    m_board->addChild(m_scoreLabel, 10);

    engine::Sprite* defeat = engine::Sprite::create("gameover/defeat.png");
    defeat->setPosition(engine::Vec2(box.width / 2, 200));
    m_board->addChild(defeat, 9);

    m_beaten = engine::Label::createWithSystemFont("---", "Arial", 40);
    const bool japanese = getCurrentLanguageEx() == kJapanese;
    // Japanese puts the label at x 110; other languages centre it, so a board 600 wide gives x
    // 300.
    m_beaten->setPosition(japanese ? engine::Vec2(110, 200) : engine::Vec2(box.width / 2, 200));
    m_beaten->setColor(kTextColour);
    m_board->addChild(m_beaten, 10);

    m_goldLabel = engine::LabelAtlas::create("---", "common/number2.png", 24, 34, '0');
    // Anchored at its left edge, so a longer number grows to the right while its start stays 20
    // right of the board's centre.
    m_goldLabel->setAnchorPoint(engine::Vec2(0, 0.5f));
    m_goldLabel->setPosition(engine::Vec2(box.width / 2 + 20, 285));
    m_board->addChild(m_goldLabel, 10);

    addButton(m_board, "common/ico_replay.png", engine::Vec2(90, 80), TAG_REPLAY, 10);
    addButton(m_board, "common/ico_home.png", engine::Vec2(220, 80), TAG_HOME, 10);
    QuenzilAd::createVideoPalyBtn(m_board, "gameover/ico_video.png", engine::Vec2(360, 80), 10, VIDEO_FLAG_GOLD,
                                  coinVideoCallback);
    const bool shareRewarded =
        !quenzil::common::isRewardShare(86400) && ns_common::MyUserHelper::getInstance()->needShowReputation();
    engine::ui::Button* share = addButton(m_board, shareRewarded ? "common/ico_share1.png" : "common/ico_share.png",
                                          engine::Vec2(500, 80), TAG_SHARE, 10);
    if (share) {
        share->setVisible(PUB_IsShowShare());
        // Half a second up to 1.1 times and half a second back, so one cycle lasts a second.
        engine::ScaleBy* grow = engine::ScaleBy::create(0.5f, 1.1f);
        share->runAction(engine::RepeatForever::create(engine::Sequence::create(grow, grow->reverse(), nullptr)));
    }

    slideIn(m_board, [this] { showInterstitialCallBack(); });
    return true;
}

void CFreeOver::showInterstitialCallBack() {
    ns_common::ComShosAdsBtnsInRow(this, 320, 2);
    Tetris_OverShow(0, this);
}

void CFreeOver::setScore(int score) {
    m_score = score;
    if (m_scoreLabel) m_scoreLabel->setString(std::to_string(score));
}

void CFreeOver::setGold(int gold) {
    m_gold = gold;
    if (m_goldLabel) m_goldLabel->setString(std::to_string(gold));
}

void CFreeOver::update(float) {
    const std::vector<_cmd_res_score_rank> answers = CNetOper::GetInstance()->TakeScoreRankList();
    if (answers.empty()) return;
    for (const _cmd_res_score_rank& answer : answers) {
        // Several answers in one frame overwrite each other, so the last in the list stays on
        // show.
        if (m_beaten) m_beaten->setString(std::to_string(CNetOper::BeatenShare(answer)));
    }
    // Reached only with an answer in hand; a frame with an empty list returns above and polling
    // goes on.
    unscheduleUpdate();
}

void CFreeOver::onButton(int tag) {
    switch (tag) {
        case TAG_REPLAY:
            report(FREE_CODE_REPLAY);
            removeFromParent();
            break;
        case TAG_HOME:
            goHome();
            break;
        case TAG_SHARE:
            // Shares the score last given to setScore(), or 0 if there was none.
            shareApp(m_score);
            break;
        default:
            break;
    }
}
