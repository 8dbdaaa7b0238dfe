/*
 * Builds the pause dialog and turns its button presses into actions. init() makes the board with
 * initUI() before it listens for touches, so a missing board picture ends creation without a
 * listener. Replay and continue report their code and then remove the dialog, home goes through
 * goHome(), and the rank branch pushes a scene while the dialog stays where it is.
 */
#include "blocks/common/CFreePause.h"

#include "blocks/common/RankScene.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"

CFreePause* CFreePause::create(int zOrder) { return engine::createInstance<CFreePause>(zOrder); }

bool CFreePause::init(int zOrder) {
    if (!initDialog(zOrder, "CFreePause")) return false;
    if (!initUI()) return false;
    listenForTouches();
    return true;
}

bool CFreePause::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* board = engine::Sprite::create("pasue/ico_pause_bg.png");
    if (!board) return false;
    board->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(board);
    engine::Sprite* title = engine::Sprite::create("pasue/ico_pause.png");
    title->setAnchorPoint(engine::Vec2(0, 0));
    title->setPosition(engine::Vec2(25, 270));
    board->addChild(title);

    // Positions are in the board's own coordinates; the buttons stand 130 apart on one row, at x
    // 80, 210, 340 and 470.
    addButton(board, "common/ico_home.png", engine::Vec2(80, 135), TAG_HOME, 0);
    addButton(board, "common/ico_replay.png", engine::Vec2(210, 135), TAG_REPLAY, 0);
    addButton(board, "common/ico_continue.png", engine::Vec2(340, 135), TAG_CONTINUE, 0);
    if (engine::ui::Button* rank = addButton(board, "common/ico_rank.png", engine::Vec2(470, 135), TAG_RANK, 0))
        rank->setVisible(false);
    return true;
}

void CFreePause::onButton(int tag) {
    switch (tag) {
        case TAG_HOME:
            goHome();
            break;
        case TAG_REPLAY:
            // Reported first, because removal may drop the last reference to the dialog.
            report(FREE_CODE_REPLAY);
            removeFromParent();
            break;
        case TAG_CONTINUE:
            report(FREE_CODE_CONTINUE);
            removeFromParent();
            break;
        case TAG_RANK:
            if (engine::Scene* scene = RankScene::createScene()) engine::Director::getInstance()->pushScene(scene);
            break;
        default:
            break;
    }
}
