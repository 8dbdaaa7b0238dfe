/*
 * Builds the level buttons from a layout file, wires the tags 3 to 8 to a single touch handler and
 * fills the count labels from GlimVanePlayFlow. A level is its button's tag minus 3, so tags 3 to
 * 7 stand for levels 0 to 4, and tag 8 leads to the start scene. The chosen level and the guide
 * flag travel to the next scene through UserDefault, not as arguments. init has to make the widget
 * first, because onEnter then applies a downloaded update record, marks the levels that grew and
 * fills the counts again.
 */
#include "pathlink/GlimVaneChooseLevelLayer.h"

#include <cstdio>
#include <vector>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/TextAtlas.h"
#include "pathlink/GlimVaneChoosePassScene.h"
#include "pathlink/GlimVaneGameScene.h"
#include "pathlink/GlimVaneLevelFile.h"
#include "pathlink/GlimVanePlayFlow.h"
#include "services/CCheckUpdateLevels.h"
#include "shell/AudioHelper.h"
#include "shell/CStartScene.h"
#include "shell/MyUserHelper.h"

namespace {

engine::UserDefault* settings() { return engine::UserDefault::getInstance(); }

// The pattern must take exactly one int. A result longer than 63 characters is cut off by
// snprintf.
std::string named(const char* pattern, int value) {
    char s[64];
    snprintf(s, sizeof s, pattern, value);
    return s;
}

// The two parts are joined without a separator, so one of them has to bring it.
std::string updateFolder() {
    return engine::FileUtils::getInstance()->getWritablePath() + GlimVaneLevelFile::kUpdateFolder;
}

}  // namespace

// initUI returns nothing, so m_widget stands for its success: a layout that gives no widget makes
// init fail.
bool GlimVaneChooseLevelLayer::init() {
    if (!engine::Layer::init()) return false;
    initUI();
    return m_widget != nullptr;
}

void GlimVaneChooseLevelLayer::onEnter() {
    engine::Layer::onEnter();
    isUpdatePass();
}

// The old tree leaves the layer before the pointer is overwritten, as nothing else here could find
// it afterwards. A failed load leaves m_widget null, which the other methods check for.
void GlimVaneChooseLevelLayer::setLayerWidget(const std::string& layoutFile) {
    if (m_widget) m_widget->removeFromParent();
    m_widget = engine::ui::GUIReader::getInstance()->widgetFromJsonFile(layoutFile);
    if (m_widget) addChild(m_widget, 1, "glim_vane_choose_level_widget");
}

void GlimVaneChooseLevelLayer::initUI() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* background = engine::Sprite::create("glimVaneHomePageSceneUI/bac.png");
    background->setPosition(engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background, 0);
    setLayerWidget("glimVaneChooseLevelLayer/glimVaneChooseLevelsLayer_1.json");
    initButton(3, 8);
    refreshFinishPass();
}

// Levels 3 and 4 get a face that shows whether they are open. With an open level of 3, tag 6
// (level 3) shows its open picture, while tag 7 (level 4) gets the locked one, loses touch and has
// its labels removed.
void GlimVaneChooseLevelLayer::initButton(int firstTag, int lastTag) {
    if (!m_widget) return;
    const int open = GlimVanePlayFlow::openLevel();
    for (int tag = firstTag; tag <= lastTag; ++tag) {
        engine::ui::Widget* w = engine::ui::Helper::seekWidgetByTag(m_widget, tag);
        if (!w) continue;
        w->addTouchEventListener([this](engine::Ref* s, engine::ui::Widget::TouchEventType t) { touchButton(s, t); });
        const int level = tag - 3;
        // Tag 8 gives level 5 and stops here too, with its listener already attached.
        if (level != 3 && level != 4) continue;
        auto* button = dynamic_cast<engine::ui::Button*>(w);
        const bool unlocked = level <= open;
        if (button)
            button->loadTextureNormal(level == 3 ? (unlocked ? "glimVaneChooseLevelLayer/zellopChallengeOpen.png"
                                                             : "glimVaneChooseLevelLayer/zellopChallenge.png")
                                                 : (unlocked ? "glimVaneChooseLevelLayer/btnHardestOpen.png"
                                                             : "glimVaneChooseLevelLayer/btnHardestLock.png"));
        if (unlocked) continue;
        w->setTouchEnabled(false);
        // The labels of a locked level are gone for the life of this widget tree;
        // refreshFinishPass skips labels it can't find.
        for (const char* pattern : {"AtlasLabel_passNum_%d", "AtlasLabel_finishNum_%d", "Image_10_%d"})
            if (engine::ui::Widget* label = engine::ui::Helper::seekWidgetByName(m_widget, named(pattern, level)))
                label->removeFromParent();
    }
}

// Runs once from initUI and again after an update record was applied. The loop ends at the open
// level or at the last level there is, whichever comes first.
void GlimVaneChooseLevelLayer::refreshFinishPass() {
    if (!m_widget) return;
    const int open = GlimVanePlayFlow::openLevel();
    for (int level = 0; level <= open && level < GlimVaneLevelFile::LEVELS; ++level) {
        if (auto* passes = dynamic_cast<engine::ui::TextAtlas*>(
                engine::ui::Helper::seekWidgetByName(m_widget, named("AtlasLabel_passNum_%d", level))))
            passes->setString(named("%d", GlimVanePlayFlow::passCount(level)));
        if (auto* cleared = dynamic_cast<engine::ui::TextAtlas*>(
                engine::ui::Helper::seekWidgetByName(m_widget, named("AtlasLabel_finishNum_%d", level))))
            cleared->setString(named("%d", GlimVanePlayFlow::clearedCount(level)));
    }
}

void GlimVaneChooseLevelLayer::touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    auto* widget = dynamic_cast<engine::Node*>(sender);
    if (!widget) return;
    if (ns_common::MyUserHelper::getInstance()->GetSoundSwitch() == 1) AudioPlaySound("gv_sound/button.mp3");
    const int tag = widget->getTag();
    if (tag >= 3 && tag <= 7) {
        const int level = tag - 3;
        // initButton disables touch for levels 3 and 4 alone, so this test is what holds back a
        // lower level that is not open.
        if (level > GlimVanePlayFlow::openLevel()) return;
        settings()->setIntegerForKey("glim_vane_choose_level", level);
        // A missing key reads as true, so the first level ever chosen raises the guide flag. Both
        // writes must come before the read below, which then picks the game scene instead of the
        // pass chooser. The flag stays set until something clears it.
        if (settings()->getBoolForKey("glim_vane_is_first_play", true)) {
            settings()->setBoolForKey("glim_vane_is_first_play", false);
            settings()->setBoolForKey("glim_vane_is_guide", true);
        }
        if (settings()->getBoolForKey("glim_vane_is_guide", false)) {
            if (GlimVaneGameScene* game = GlimVaneGameScene::createScene())
                engine::Director::getInstance()->replaceScene(game);
        } else if (GlimVaneChoosePassScene* passes = GlimVaneChoosePassScene::create()) {
            engine::Director::getInstance()->replaceScene(passes);
        }
    } else if (tag == 8) {
        if (CStartScene* start = CStartScene::create()) engine::Director::getInstance()->replaceScene(start);
    }
}

// The version found in the update folder is what the updater compares against. A finished download
// is applied here, at the layer's entry.
void GlimVaneChooseLevelLayer::isUpdatePass() {
    const std::string version = GlimVaneLevelFile::readVersion(updateFolder());
    ns_common::CCheckUpdateLevels* updater = ns_common::CCheckUpdateLevels::Instance();
    if (!updater) return;
    updater->CheckHasNewLevels("glimVane_update", version);
    if (updater->HasDownLoadlevels("glimVane_update") == 1) updatePassCallback();
}

void GlimVaneChooseLevelLayer::updatePassCallback() {
    std::vector<int> grown;
    if (!GlimVaneLevelFile::applyUpdateRecord(updateFolder(), &grown)) return;
    // The counts were filled during init, before the record was applied, so they are read again
    // after the marks are placed.
    for (int level : grown) createNewImg(level);
    refreshFinishPass();
}

void GlimVaneChooseLevelLayer::createNewImg(int level) {
    if (!m_widget || level > GlimVanePlayFlow::openLevel()) return;
    engine::ui::Widget* button = engine::ui::Helper::seekWidgetByTag(m_widget, level + 3);
    const std::string name = named("img_new_update_%d", level);
    // The mark's name doubles as a guard: a second update of the same level finds it and adds no
    // other.
    if (!button || engine::ui::Helper::seekWidgetByName(m_widget, name)) return;
    engine::ui::ImageView* mark = engine::ui::ImageView::create("glimVaneChooseLevelLayer/imgNew.png");
    mark->setName(name);
    mark->setScale(1.4f);
    // The offset is in the button's parent's coordinates: a button at (100, 500) puts the mark at
    // (410, 560).
    mark->setPosition(button->getPosition() + engine::Vec2(310, 60));
    m_widget->addChild(mark, 3);
}
