#include "blocks/hexline/CHexagonLayer.h"

#include <cmath>
#include <cstring>
#include <string>

#include "blocks/common/CFreeAlive.h"
#include "blocks/common/CFreeOver.h"
#include "blocks/common/CFreePause.h"
#include "blocks/common/CFreePropDialog.h"
#include "blocks/common/GameSetMode.h"
#include "blocks/common/GameState.h"
#include "blocks/common/SceneBackground.h"
#include "blocks/common/TetrisConfig.h"
#include "blocks/common/TetrisTexts.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilCommon.h"
#include "common/Stat.h"
#include "common/UserHelper.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Animate.h"
#include "engine/Animation.h"
#include "engine/AnimationCache.h"
#include "engine/AudioEngine.h"
#include "engine/ClippingNode.h"
#include "engine/Director.h"
#include "engine/LabelAtlas.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "services/CGameBaseInfo.h"
#include "shell/AudioHelper.h"
#include "shell/CGuideUI.h"
#include "shell/MyUserHelper.h"

namespace {

const char* const kGuideKey = "hexmodeguide";
const char* const kBreakAnimation = "BreakAnimationName";
const char* const kAddAnimation = "AddAnimation";
const char* const kEndStep = "hex_end_step";
const char* const kSoundOn = "common/ico_audio_on.png";
const char* const kSoundOff = "common/ico_audio_off.png";
constexpr int kZDialog = 100;

engine::Vec2 boardPoint(hexline::Cell c) {
    const hexline::Point p = hexline::CalcPosBy(hexline::BOARD_ROWS, c.row, c.column);
    return engine::Vec2(static_cast<float>(p.x), static_cast<float>(p.y));
}

int userGold() { return ns_common::MyUserHelper::getInstance()->getTotalUserGold(); }

void changeGold(int delta) { ns_common::MyUserHelper::getInstance()->changeUserGold(delta); }

}  // namespace

// The banner offset is an online parameter read through Java: read once here, not per dealt piece.
CHexagonLayer::CHexagonLayer()
    : m_model(new HexBoard("hex.data")), m_bannerOffset(static_cast<float>(QuenzilAd::getAdBannerOffset("tetris_hex"))) {}

CHexagonLayer::~CHexagonLayer() = default;

bool CHexagonLayer::init() {
    if (!engine::Layer::init()) return false;
    setName("CHexagonLayer");
    // A visit left in the middle of a drag must not leave the next one unable to pick a piece up.
    g_hex_control = 0;
    LoadAnimation();
    InitUi();
    const bool continued = m_model->start();
    CreateMap();
    syncTray();
    ResetUi();
    // A continued game that offers nothing placeable ends as a drop would end it.
    if (continued && !m_model->anyFits()) GameOverCb(0);
    scheduleUpdate();
    return true;
}

void CHexagonLayer::LoadAnimation() {
    engine::AnimationCache* cache = engine::AnimationCache::getInstance();
    const struct {
        const char* name;
        const char* folder;
    } animations[] = {{kBreakAnimation, "animation/break/"}, {kAddAnimation, "animation/addAction/"}};
    for (const auto& a : animations) {
        if (cache->getAnimation(a.name)) continue;
        engine::Animation* animation = engine::Animation::create();
        for (int n = 1; n <= 5; ++n) animation->addSpriteFrameWithFile(std::string(a.folder) + std::to_string(n) + ".png");
        animation->setDelayPerUnit(0.15f);
        cache->addAnimation(animation, a.name);
    }
}

engine::Vec2 CHexagonLayer::trayPlace(int slot) const {
    const float W = engine::Director::getInstance()->getVisibleSize().width;
    return engine::Vec2(W / 6 + slot * W / 3, m_bannerOffset + 160);
}

void CHexagonLayer::InitUi() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float W = visible.width;
    const float H = visible.height;
    addStretchedSceneBackground(this, 0);

    auto scorePanel = [&](int tag, const char* picture, float y) {
        engine::ui::Layout* panel = engine::ui::Layout::create();
        panel->setContentSize(engine::Size(290, 60));
        panel->setPosition(engine::Vec2(W / 2 - 330, y));
        panel->setTag(tag);
        engine::Sprite* caption = engine::Sprite::create(picture);
        caption->setAnchorPoint(engine::Vec2(0, 0.5f));
        caption->setPosition(engine::Vec2(20, 30));
        panel->addChild(caption);
        engine::LabelAtlas* label = engine::LabelAtlas::create("0", "common/number2.png", 24, 34, '0');
        label->setName("TextScore");
        label->setAnchorPoint(engine::Vec2(0, 0.5f));
        label->setPosition(engine::Vec2(caption->getBoundingBox().getMaxX() + 20, 30));
        panel->addChild(label);
        addChild(panel, 1);
        return label;
    };
    m_bestLabel = scorePanel(0, "TetrisGame/CTGhighscore.png", H - 80);
    m_scoreLabel = scorePanel(1, "TetrisGame/CTGcurscore.png", H - 140);

    engine::ui::Layout* coin = engine::ui::Layout::create();
    coin->setName("LayoutNameCoin");
    coin->setBackGroundImage("StartScene/CoinLayout.png");
    engine::Sprite* coinPicture = engine::Sprite::create("StartScene/CoinLayout.png");
    const engine::Size coinSize = coinPicture->getContentSize();
    coin->setContentSize(engine::Size(coinSize.width + 20, coinSize.height));
    coin->setPosition(engine::Vec2(W / 2 + 40, H - 100));
    m_goldLabel = engine::LabelAtlas::create("0", "common/number2.png", 24, 34, '0');
    m_goldLabel->setName("TextAtlasNameCoin");
    m_goldLabel->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_goldLabel->setPosition(engine::Vec2((coinSize.width + 20) / 2 + 12, coinSize.height / 2));
    coin->addChild(m_goldLabel);
    addChild(coin, 1);
    update(0);

    auto button = [this](const char* picture, int tag, float x, float y, int z) {
        engine::ui::Button* b = engine::ui::Button::create(picture);
        b->setName(picture);
        b->setTag(tag);
        b->setPosition(engine::Vec2(x, y));
        b->addTouchEventListener([this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
            engine::RefPtr<CHexagonLayer> keep(this);
            onButton(sender, type);
        });
        addChild(b, z);
        return b;
    };
    const float row = H - 190;
    m_soundButton = button(TetrisConfig::instance()->getSoundState() ? kSoundOn : kSoundOff, TAG_SOUND, W / 2 + 65,
                           row, 2);
    float x = W / 2 + 182;
    const struct {
        const char* picture;
        int tag;
    } right[] = {{"main/ico_about.png", TAG_HELP}, {"main/ico_stop.png", TAG_PAUSE}};
    for (const auto& r : right) x += button(r.picture, r.tag, x, row, 1)->getContentSize().width + 20;
    x = W / 2 - 280;
    const struct {
        const char* picture;
        int tag;
    } props[] = {{"main/ico_reset_controller.png", TAG_REFRESH},
                 {"main/ico_del_cell.png", TAG_DEL_CELL},
                 {"main/ico_add_cell.png", TAG_ADD_CELL}};
    for (const auto& p : props) x += button(p.picture, p.tag, x, row, 1)->getContentSize().width + 30;
}

engine::ui::Button* CHexagonLayer::getButton(int tag) const {
    return dynamic_cast<engine::ui::Button*>(getChildByTag(tag));
}

void CHexagonLayer::CreateMap() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_map = CHexagonMap::create();
    m_map->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    m_map->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 + 45));
    addChild(m_map, 0);
    m_map->sync(*m_model);
}

CHexagonGroup* CHexagonLayer::makePiece(int id, int slot) {
    const hexline::HexPieceDef* def = hexline::HexPieceOf(id);
    if (!def) return nullptr;
    CHexagonGroup* piece = CHexagonGroup::create(id, def->colour, [this](int code) { GameOverCb(code); });
    if (!piece) return nullptr;
    piece->setOwner(this);
    piece->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    piece->setPosition(trayPlace(slot));
    piece->setHome(trayPlace(slot));
    piece->setTraySlot(slot);
    if (CHexagonGroup* hint = piece->clone()) {
        hint->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
        hint->setPosition(engine::Vec2(26, 26));
        hint->setVisible(false);
        hint->setName("NodeHintName");
        piece->addChild(hint, -1);
    }
    piece->setScale(CHexagonGroup::TRAY_SCALE);
    addChild(piece, 1);
    return piece;
}

// The tray pictures from the rules' tray list, in its order.
void CHexagonLayer::syncTray() {
    for (auto& piece : m_tray) piece->removeFromParent();
    m_tray.clear();
    for (const HexBoard::TrayPiece& p : m_model->tray())
        if (CHexagonGroup* piece = makePiece(p.id, p.slot)) m_tray.emplace_back(piece);
}

void CHexagonLayer::ResetHex() {
    if (m_map) m_map->removeFromParent();
    m_map = nullptr;
    CreateMap();
    syncTray();
}

void CHexagonLayer::ResetUi() {
    m_scoreLabel->setString(std::to_string(m_model->getScore()));
    m_bestLabel->setString(std::to_string(m_model->getBestScore()));
}

void CHexagonLayer::AddScore(int points, const engine::Vec2& at) {
    engine::LabelAtlas* label = engine::LabelAtlas::create(std::to_string(points), "common/number2.png", 24, 34, '0');
    label->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    label->setPosition(at);
    addChild(label, 6);
    label->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::FadeIn::create(0), engine::ScaleTo::create(0.3f, 2.0f),
                              engine::MoveBy::create(0.3f, engine::Vec2(30, 80)), nullptr),
        engine::Sequence::create(engine::DelayTime::create(0.1f), engine::MoveBy::create(0.2f, engine::Vec2(0, 20)),
                                 nullptr),
        engine::Spawn::create(engine::ScaleTo::create(0.1f, 0.8f), engine::MoveBy::create(0.1f, engine::Vec2(15, 40)),
                              engine::FadeOut::create(0.1f), nullptr),
        engine::RemoveSelf::create(), nullptr));
    ResetUi();
}

void CHexagonLayer::playSound(const char* file) const {
    if (TetrisConfig::instance()->getSoundState()) engine::AudioEngine::getInstance()->playEffect(file, false);
}

// Sweeps over the cleared lines, the cleared cells shrinking away.
void CHexagonLayer::showClear(const HexBoard::ClearResult& clear) {
    for (const HexBoard::Line* line : clear.full) {
        const char* picture = line->kind == HexBoard::LINE_ROW       ? "main/ico_clean_row.png"
                              : line->kind == HexBoard::LINE_FALLING ? "hex/ico_clean_down.png"
                                                                      : "hex/ico_clean_up.png";
        engine::Sprite* sweep = engine::Sprite::create(picture);
        sweep->setPosition(boardPoint(line->cells.front()));
        m_map->addChild(sweep, 2);
        sweep->runAction(engine::Sequence::create(engine::MoveTo::create(0.4f, boardPoint(line->cells.back())),
                                                  engine::RemoveSelf::create(), nullptr));
    }
    m_map->sync(*m_model);
    for (size_t i = 0; i < clear.removed.size(); ++i) playSound("sound/s_clean_11.mp3");
}

bool CHexagonLayer::takesPieces() const {
    return !m_model->isEndPending() && m_model->getPropMode() == HexBoard::PROP_NONE;
}

bool CHexagonLayer::IsInMap(const engine::Vec2& p, hexline::Cell* at) const { return m_model->IsInMap(p.x, p.y, at); }

void CHexagonLayer::pieceDropped(CHexagonGroup* piece, const std::vector<hexline::Cell>& targets,
                                 const engine::Vec2& touch) {
    engine::RefPtr<CHexagonGroup> keep(piece);
    const HexBoard::DropResult r = m_model->drop(piece->getTraySlot(), targets);
    if (!r.placed) {
        if (engine::Node* h = piece->hint()) h->setVisible(false);
        piece->setPosition(piece->getHome());
        piece->setScale(CHexagonGroup::TRAY_SCALE);
        return;
    }
    engine::Animation* add = engine::AnimationCache::getInstance()->getAnimation(kAddAnimation);
    for (const hexline::Cell& c : r.cells) {
        m_map->addPlaced(c.row, c.column, r.colour);
        engine::Sprite* flash = engine::Sprite::create();
        flash->setPosition(boardPoint(c));
        m_map->addChild(flash, 200);
        if (add) flash->runAction(engine::Sequence::create(engine::Animate::create(add), engine::RemoveSelf::create(), nullptr));
        else flash->removeFromParent();
    }
    playSound("sound/s_move.wav");
    for (auto it = m_tray.begin(); it != m_tray.end(); ++it) {
        if (it->get() != piece) continue;
        m_tray.erase(it);
        break;
    }
    showClear(r.clear);
    AddScore(r.clear.points, touch);
    if (r.dealt) syncTray();
    if (r.gameOver) {
        engine::log("game over");
        GameOverCb(0);
    }
    piece->removeFromParent();
}

// ---- the end of a game ----

void CHexagonLayer::GameOverCb(int) {
    m_model->setEndPending(true);
    _best_value best;
    std::memset(&best, 0, sizeof best);
    best.mode = CurGameSet.rankId;
    best.level = 0;
    best.value = std::max(m_model->getBestScore(), m_model->getScore());
    std::strncpy(best.name, "rank", sizeof best.name - 1);
    best.order = '1';
    CGameBaseInfo::SendCmdForSetBestValue(&best, 1);
    CGameBaseInfo::SendCmdForGetScoreRank(CurGameSet.rankId, 0, m_model->getScore(), '1', "rank");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* end = engine::Sprite::create("gameover/ico_end.png");
    end->setName("hex_end_picture");
    end->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(end, 99);
    end->runAction(engine::Sequence::create(engine::ScaleTo::create(0.8f, 1.2f), engine::ScaleTo::create(1.2f, 0.4f),
                                            engine::RemoveSelf::create(), nullptr));
    scheduleOnce([this](float) { endStep(); }, END_DELAY, kEndStep);
}

void CHexagonLayer::endStep() {
    if (m_model->canOfferRevive()) Alive();
    else GameOver();
}

void CHexagonLayer::Alive() {
    CFreeAlive* alive = CFreeAlive::create(getLocalZOrder() + 1, HexBoard::reviveCount());
    if (!alive) {
        GameOver();
        return;
    }
    alive->setCallbackFunc(this, freedialog_selector(CHexagonLayer::OverGameCallback));
    alive->setGold(HexBoard::PRICE);
    addChild(alive, kZDialog);
}

void CHexagonLayer::GameOver() {
    m_model->setEndPending(false);
    engine::Node* parent = getParent() ? getParent() : this;
    Tetris_OverShow(1, parent);
    CFreeOver* over = CFreeOver::create(getLocalZOrder() + 1);
    if (!over) return;
    over->setScore(m_model->getScore());
    const int gold = HexBoard::rewardGold(m_model->getScore());
    changeGold(gold);
    over->setGold(gold);
    over->setCallbackFunc(this, freedialog_selector(CHexagonLayer::OverGameCallback));
    parent->addChild(over);
}

void CHexagonLayer::OverGameCallback(engine::Node*, void* code) {
    if (!code) return;
    switch (*static_cast<int*>(code)) {
        case FREE_CODE_REPLAY:
            QuenzilAd::showBanner(1);
            Replay();
            break;
        case FREE_CODE_ALIVE_GOLD:
            if (!m_model->aliveGold(userGold())) {
                quenzil::common::showToast(Ln_NoGold);
                GameOver();
                break;
            }
            changeGold(-HexBoard::PRICE);
            syncTray();
            break;
        case FREE_CODE_GIVE_UP:
            GameOver();
            break;
        case FREE_CODE_ALIVE_FREE:
            m_model->aliveFree();
            syncTray();
            break;
        default:
            break;
    }
}

void CHexagonLayer::Replay() {
    // An end step still waiting belongs to the game that is being thrown away.
    unschedule(kEndStep);
    if (engine::Node* end = getChildByName("hex_end_picture")) end->removeFromParent();
    DelClipNode();
    m_model->Replay();
    ResetHex();
    ResetUi();
}

// ---- buttons and props ----

void CHexagonLayer::onButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    engine::Node* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    const int tag = node->getTag();
    if (tag == TAG_SOUND) {
        const int on = TetrisConfig::instance()->getSoundState() ? 0 : 1;
        TetrisConfig::instance()->setSoundState(on);
        m_soundButton->loadTextureNormal(on ? kSoundOn : kSoundOff);
        if (!on) AudioStopBgMusic();
        return;
    }
    // The end under way or a piece in the hand: these buttons wait.
    if (g_hex_control != 0 || m_model->isEndPending() || m_model->getPropMode() != HexBoard::PROP_NONE) return;
    switch (tag) {
        case TAG_HELP: {
            QuenzilAd::hideBanner();
            CGuideUI* help = CGuideUI::create("guide_hex", [this] { guideCallBack(); }, "", "png");
            if (!help) return;
            m_help = help;
            addChild(help, 9999);
            break;
        }
        case TAG_PAUSE: {
            CFreePause* pause = CFreePause::create(1);
            if (!pause) return;
            pause->setCallbackFunc(this, freedialog_selector(CHexagonLayer::playGameCallBack));
            (getParent() ? getParent() : this)->addChild(pause, 1);
            break;
        }
        default:
            openProp(tag);
            break;
    }
}

void CHexagonLayer::openProp(int tag) {
    CFreeDialog* dialog = nullptr;
    const int gold = userGold();
    if (tag == TAG_REFRESH) {
        CFreePropRefresh* d = CFreePropRefresh::create(getLocalZOrder() + 1);
        if (d) d->setGold(gold);
        dialog = d;
    } else if (tag == TAG_DEL_CELL) {
        CFreeDelCell* d = CFreeDelCell::create(getLocalZOrder() + 1, 1);
        if (d) d->setGold(gold);
        dialog = d;
    } else if (tag == TAG_ADD_CELL) {
        CFreeAddCell* d = CFreeAddCell::create(getLocalZOrder() + 1, 1);
        if (d) d->setGold(gold);
        dialog = d;
    }
    if (!dialog) return;
    dialog->setCallbackFunc(this, freedialog_selector(CHexagonLayer::playGameCallBack));
    addChild(dialog, kZDialog);
}

void CHexagonLayer::propShort() {
    quenzil::common::showToast(Ln_NoGold);
    UserHelper::getInstance()->showGoldGet();
}

void CHexagonLayer::playGameCallBack(engine::Node*, void* code) {
    if (!code) return;
    const int c = *static_cast<int*>(code);
    if (c == FREE_CODE_REPLAY) {
        QuenzilAd::showBanner(1);
        Replay();
        return;
    }
    HexBoard::PropResult result = HexBoard::PROP_REFUSED;
    if (c == FREE_CODE_REFRESH) result = m_model->redeal(userGold());
    else if (c == FREE_CODE_ADD_CELL) result = m_model->beginFill(userGold());
    else if (c == FREE_CODE_DEL_CELL) result = m_model->beginEmpty(userGold());
    else return;
    if (result == HexBoard::PROP_NO_GOLD) {
        propShort();
        return;
    }
    if (result != HexBoard::PROP_DONE && result != HexBoard::PROP_WAIT_TAP) return;
    changeGold(-HexBoard::PRICE);
    if (result == HexBoard::PROP_WAIT_TAP) {
        SetClip();
        return;
    }
    syncTray();
    // A redeal that leaves nothing placeable ends the game as a drop would.
    if (!m_model->anyFits()) GameOverCb(0);
}

void CHexagonLayer::SetClip() {
    DelClipNode();
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::LayerColor* window = engine::LayerColor::create(engine::Color4B(255, 255, 255, 255), visible.width - 10, 690);
    window->setPosition(engine::Vec2(5, 335));
    engine::ClippingNode* clip = engine::ClippingNode::create(window);
    clip->setInverted(true);
    clip->setName("hex_prop_clip");
    engine::LayerColor* dark = engine::LayerColor::create(engine::Color4B(0, 0, 0, 210), visible.width, visible.height);
    clip->addChild(dark, 100);
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event* e) { return onTouchBegan(t, e); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event* e) { onTouchMoved(t, e); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event* e) { onTouchEnded(t, e); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event* e) { onTouchCancelled(t, e); };
    dark->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, dark);
    addChild(clip, 100);
    m_clip = clip;
}

void CHexagonLayer::DelClipNode() {
    if (m_clip) m_clip->removeFromParent();
    m_clip = nullptr;
}

bool CHexagonLayer::onTouchBegan(engine::Touch*, engine::Event*) { return true; }

void CHexagonLayer::onTouchMoved(engine::Touch*, engine::Event*) {}

void CHexagonLayer::onTouchEnded(engine::Touch* touch, engine::Event*) {
    const int mode = m_model->getPropMode();
    if (mode == HexBoard::PROP_NONE || !m_map) return;
    const engine::Vec2 p = m_map->convertToNodeSpace(touch->getLocation());
    for (int r = 0; r < hexline::BOARD_ROWS; ++r) {
        for (int c = 0; c < hexline::RowLength(hexline::BOARD_ROWS, r); ++c) {
            const engine::Vec2 centre = boardPoint({r, c});
            if (std::hypot(p.x - centre.x, p.y - centre.y) >= hexline::HALF_STEP) continue;
            const int value = m_model->getCell(r, c);
            if (mode == HexBoard::PROP_FILL && value == 0) {
                HexBoard::ClearResult clear;
                const int points = m_model->applyFill({r, c}, &clear);
                if (points < 0) return;
                CHexagon* cell = m_map->addPlaced(r, c, 1);
                cell->setScale(0.2f);
                cell->runAction(engine::ScaleTo::create(0.4f, 1.0f));
                const engine::Vec2 at = m_map->getPosition();
                runAction(engine::Sequence::create(engine::DelayTime::create(0.4f), engine::CallFunc::create([this, clear, points, at] {
                                                        showClear(clear);
                                                        AddScore(points, at);
                                                        DelClipNode();
                                                        // A fill that leaves nothing placeable ends the game.
                                                        if (!m_model->anyFits()) GameOverCb(0);
                                                    }),
                                                    nullptr));
                return;
            }
            if (mode == HexBoard::PROP_EMPTY && value > 0) {
                if (getChildByName("DestroyOneHex")) return;
                if (!m_model->applyEmpty({r, c})) return;
                CHexagon* gone = m_map->takePlaced(r, c);
                engine::Sprite* breaking = engine::Sprite::create();
                breaking->setName("DestroyOneHex");
                breaking->setPosition(touch->getLocation());
                addChild(breaking, 200);
                engine::RefPtr<CHexagon> keepGone(gone);
                auto done = engine::CallFunc::create([this, keepGone] {
                    if (keepGone) keepGone->removeFromParent();
                    DelClipNode();
                });
                engine::Animation* animation = engine::AnimationCache::getInstance()->getAnimation(kBreakAnimation);
                if (animation)
                    breaking->runAction(engine::Sequence::create(engine::Animate::create(animation), done,
                                                                 engine::RemoveSelf::create(), nullptr));
                else
                    breaking->runAction(engine::Sequence::create(done, engine::RemoveSelf::create(), nullptr));
                return;
            }
        }
    }
}

void CHexagonLayer::onTouchCancelled(engine::Touch*, engine::Event*) {}

// ---- lifecycle ----

void CHexagonLayer::update(float) {
    const int gold = std::min(userGold(), GOLD_SHOWN_MAX);
    const std::string text = std::to_string(gold);
    if (m_goldLabel && m_goldLabel->getString() != text) m_goldLabel->setString(text);
}

void CHexagonLayer::guideCallBack() {
    QuenzilAd::showBanner(1);
    if (m_help) m_help->removeFromParent();
    m_help = nullptr;
    engine::UserDefault::getInstance()->setBoolForKey(kGuideKey, false);
}

void CHexagonLayer::onEnter() {
    engine::Layer::onEnter();
    Stat_GameStartTime();
    QuenzilAd::showBanner(1);
    if (engine::UserDefault::getInstance()->getBoolForKey(kGuideKey, true) && !m_help) {
        QuenzilAd::hideBanner();
        CGuideUI* help = CGuideUI::create("guide_hex", [this] { guideCallBack(); }, "", "png");
        if (help) {
            m_help = help;
            addChild(help, 9999);
        }
    }
}

void CHexagonLayer::onExit() {
    g_hex_control = 0;
    Stat_GameStopTime(CurGameSet.titleEn);
    AudioStopBgMusic();
    QuenzilAd::hideBanner();
    engine::Layer::onExit();
}
