/*
 * Builds the level menu from a layout file and keeps its "new" marks in step with the flags in the
 * user defaults. A tap stores the chosen level for the pass screen and replaces the scene. On each
 * entry a downloaded pack is applied first, and every level it reports gets its mark on the spot.
 * Buttons, levels and flag keys are tied together by widget tags, so the tags in the layout must
 * match the constants here.
 */
#include "hexcover/ChooseLevelLayer.h"

#include "common/PUB_String.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "hexcover/ChoosePassScene.h"
#include "hexcover/QorvexAnimations.h"
#include "hexcover/QorvexGameLayer.h"
#include "hexcover/QorvexKeys.h"
#include "hexcover/QorvexLevelPack.h"
#include "services/CCheckUpdateLevels.h"
#include "shell/AudioHelper.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"

namespace {
engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
// Level n, counted from 0, sits on the button with tag n + 3. With four levels that is 3 to 6,
// which ends just below the return button's tag.
constexpr int kFirstLevelTag = 3;
constexpr int kReturnTag = 7;
}  // namespace

bool ChooseLevelLayer::init() {
    if (!engine::Layer::init()) return false;
    createUseDirectory();
    initUI();
    return true;
}

void ChooseLevelLayer::onEnter() {
    engine::Layer::onEnter();
    isUpdateLevel();
}

void ChooseLevelLayer::onExit() { engine::Layer::onExit(); }

void ChooseLevelLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* background = engine::Sprite::create("homeLayer/bac.jpg");
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    showAnimation(0);
    scheduleOnce([this](float dt) { showAnimation(dt); }, 6.f, "qorvex_show_animation");
    m_layout = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("chooseLevelLayer/chooseLevelsLayer_1.json");
    // Without a layout the layer still shows its background, and createNewImg checks for the same
    // null.
    if (!m_layout) return;
    m_layout->setName("layer_widget");
    addChild(m_layout, 2);
    for (const char* name : {"Button_easy", "Button_medium", "Button_hard", "Button_challenge", "Button_return"})
        if (engine::ui::Widget* button = engine::ui::Helper::seekWidgetByName(m_layout, name))
            button->addTouchEventListener(
                [this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
    // Flag keys count levels from 1, so level 0 reads the key made with 1.
    for (int level = 0; level < qorvex::kLevels; ++level)
        if (store()->getBoolForKey(PUB_strformat(qorvex::kPassNewFormat, level + 1).c_str(), false)) createNewImg(level);
}

void ChooseLevelLayer::showAnimation(float) { QorvexAddBackgroundAnimation(this); }

void ChooseLevelLayer::createNewImg(int level) {
    if (!m_layout) return;
    const std::string name = PUB_strformat("img_new_update_%d", level);
    // A level can be marked by initUI and again when a pack is applied; the name keeps it to one
    // picture.
    if (m_layout->getChildByName(name)) return;
    engine::ui::Widget* button = engine::ui::Helper::seekWidgetByTag(m_layout, level + kFirstLevelTag);
    if (!button) return;
    engine::ui::ImageView* mark = engine::ui::ImageView::create("chooseLevelLayer/new.png");
    mark->setName(name);
    mark->setPosition(button->getPosition() + engine::Vec2(245, 70));
    m_layout->addChild(mark, 2);
}

void ChooseLevelLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node) return;
    if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 1) AudioPlaySound(qorvex::kButtonSound);
    const int tag = node->getTag();
    engine::Director* director = engine::Director::getInstance();
    if (tag >= kFirstLevelTag && tag < kFirstLevelTag + qorvex::kLevels) {
        // The tag turns into two numberings: tag 5 clears the "new" flag of key number 3 and
        // stores level index 2. The index must be stored before the pass screen is created,
        // because that reads the choice while it is being built.
        store()->setBoolForKey(PUB_strformat(qorvex::kPassNewFormat, tag - 2).c_str(), false);
        store()->setIntegerForKey(qorvex::kChooseLevel, tag - kFirstLevelTag);
        if (engine::Scene* next = ChoosePassScene::create()) director->replaceScene(next);
    } else if (tag == kReturnTag) {
        if (engine::Scene* start = CStartScene::create()) director->replaceScene(start);
    }
}

void ChooseLevelLayer::createUseDirectory() { QorvexLevelPack::copyTilePictures(); }

void ChooseLevelLayer::isUpdateLevel() {
    const std::string version = QorvexLevelPack::version();
    ns_common::CCheckUpdateLevels* updater = ns_common::CCheckUpdateLevels::Instance();
    // The pack's counts go in only when its maps are there.
    if (updater && updater->HasDownLoadlevels("hex_update") == 1 && QorvexLevelPack::isInstalled())
        updatePassCallback();
    if (updater) updater->CheckHasNewLevels("hex_update", version);
}

void ChooseLevelLayer::updatePassCallback() {
    for (int level : QorvexLevelPack::apply()) createNewImg(level);
}
