/*
 * Builds the revive dialog and reports the player's choice to the owner through the base class.
 * The revive count decides which buttons appear, and creation fails when none can be offered. Gold
 * and giving up answer from the button handler. A watched video only sets a static flag, which the
 * open dialog polls every frame and turns into a report.
 */
#include "blocks/common/CFreeAlive.h"

#include "common/CVideoBtn.h"
#include "common/QuenzilAd.h"
#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"

// Static because the video callback is a plain function that receives no dialog to act on.
int CFreeAlive::s_rewardState = 0;

namespace {
const char* notEnoughGold() {
    switch (getCurrentLanguageEx()) {
        case 1: return "金币不足";
        case 2: return "金幣不足";
        case 3: return "コインが足りない";
        default: return "gold not enough";
    }
}
}  // namespace

CFreeAlive* CFreeAlive::create(int zOrder, int count) { return engine::createInstance<CFreeAlive>(zOrder, count); }

bool CFreeAlive::init(int zOrder, int count) {
    if (count == COUNT_NONE_LEFT) return false;
    if (!initDialog(zOrder, "")) return false;
    m_count = count;
    if (!initUI()) return false;
    listenForTouches();
    return true;
}

bool CFreeAlive::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* board = engine::Sprite::create("pasue/ico_alive_bg.png");
    if (!board) return false;
    board->setPosition(engine::Vec2(visible.width / 2, visible.height / 2 + 100));
    addChild(board);
    const engine::Size box = board->getContentSize();

    engine::Sprite* title = engine::Sprite::create("pasue/alive_title.png");
    title->setPosition(engine::Vec2(box.width / 2, box.height - title->getContentSize().height / 2 - 60));
    board->addChild(title);
    engine::Sprite* noPicture = engine::Sprite::create("pasue/ico_alive_no.png");
    const engine::Size noSize = noPicture->getContentSize();
    addButton(board, "pasue/ico_alive_no.png",
              engine::Vec2(box.width - noSize.width / 2 - 10, box.height - noSize.height / 2 - 10), TAG_GIVE_UP, 0);

    const float row = box.height - 230;
    // Count 0 tries both ways, count 1 the video alone, count 2 gold alone.
    if (m_count != 2) {
        CVideoBtn* video = QuenzilAd::createVideoPalyBtn(board, "ico_video_alive.png", engine::Vec2(box.width / 4, row),
                                                         1, VIDEO_FLAG_ALIVE, aliveVideoCallback);
        // A video button that comes back hidden counts as no video, so it is removed and the
        // layout below treats it as absent.
        if (video && !video->isVisible()) {
            video->removeFromParent();
            video = nullptr;
        }
        if (!video && m_count == 1) return false;
        m_videoButton = video;
    }
    scheduleUpdate();
    // The button cannot be null here, since count 1 without a video has already returned.
    if (m_count == 1) {
        m_videoButton->setPosition(engine::Vec2(box.width / 2, row));
    } else {
        // Gold takes the right-hand place beside a video button, or the middle when it stands
        // alone.
        const float x = m_videoButton ? box.width * 3 / 4 : box.width / 2;
        m_aliveButton = addButton(board, "pasue/ico_alive_ok.png", engine::Vec2(x, row), TAG_ALIVE_GOLD, 0);
    }
    slideIn(board, nullptr);
    return true;
}

// Any result but 1 leaves the dialog open and unchanged, so the player can still choose.
void CFreeAlive::aliveVideoCallback(int result) {
    if (result != 1) return;
    s_rewardState = 1;
    quenzil::common::onEvent("show_video", "alive");
}

void CFreeAlive::update(float) {
    if (s_rewardState != 1) return;
    // The owner's handler may remove the dialog during the report, and the lines after it still
    // use this object.
    engine::RefPtr<CFreeAlive> keep(this);
    report(FREE_CODE_ALIVE_FREE);
    unscheduleUpdate();
    // Without this reset the next dialog to open would grant a free revive on its first update.
    s_rewardState = 0;
    removeFromParent();
}

void CFreeAlive::onButton(int tag) {
    switch (tag) {
        case TAG_ALIVE_GOLD:
            // Exactly 100 gold is enough. The balance is only tested here, not reduced; with too
            // little, the toast shows and the dialog stays open.
            if (ns_common::MyUserHelper::getInstance()->getTotalUserGold() > PRICE - 1) {
                report(FREE_CODE_ALIVE_GOLD);
                removeFromParent();
            } else {
                quenzil::common::showToast(notEnoughGold());
            }
            break;
        case TAG_GIVE_UP:
            report(FREE_CODE_GIVE_UP);
            removeFromParent();
            break;
        default:
            break;
    }
}
