#include "shell/CBaseScene.h"

CBaseScene::CBaseScene() = default;

CBaseScene::~CBaseScene() = default;

bool CBaseScene::init() { return engine::Scene::init(); }

void CBaseScene::EnterBackGround() {}

void CBaseScene::EnterForeGround() {}

void CBaseScene::onKeyReleased(engine::EventKeyboard::KeyCode, engine::Event*) {}
