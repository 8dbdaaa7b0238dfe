/*
 * Builds a new start menu and gives it to the director only when its creation succeeded.
 */
#include "flychess/FlyChessHome.h"

#include "engine/Director.h"
#include "engine/Log.h"
#include "shell/CStartScene.h"

void GoToStartMenu() {
    CStartScene* home = CStartScene::create();
    if (!home) {
        engine::log("FlyChess: the start menu cannot be opened");
        return;
    }
    engine::Director::getInstance()->replaceScene(home);
}
