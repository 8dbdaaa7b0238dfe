/*
 * Builds the set-up screen from its layout file and turns taps into changes of the shared record
 * g_stSetting. A tap handler looks up its button's place in a name table, uses that index to
 * change the record and calls a Refresh method, which repaints the whole group from the record, so
 * the pictures hold no state of their own. The chosen variant is also kept in CFlyDefaultCfg, and
 * the start handler reads it from there. init has to find the frame panel before it wires or
 * paints, because Find searches below that panel.
 */
#include "flychess/CSettingNewLayer.h"

#include <cstdio>
#include <cstring>

#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/ui/Button.h"
#include "engine/ui/GUIReader.h"
#include "engine/ui/Helper.h"
#include "flychess/CFlyDefaultCfg.h"
#include "flychess/CFlyFightScene.h"
#include "flychess/CFlyingChessScene.h"
#include "flychess/CLudoScene.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/FlyChessHome.h"
#include "flychess/FlyDialogTouch.h"

namespace {

// The tables are tied to the record by position: entry i stands for game id i, and likewise for
// colours, seat kinds, levels and take-off rules. Reordering one changes which value a tap stores
// or which picture lights up, so a name table and its picture table must move together.
const char* const kTabs[FLY_GAME_COUNT] = {"Button_jingdian", "Button_zhandou", "Button_ludo"};
const char* const kTabPictures[FLY_GAME_COUNT] = {"jingdian", "zhandou", "ludo"};
const char* const kSeats[FLY_COLOR_COUNT] = {"Btn_Red", "Btn_Yellow", "Btn_Blue", "Btn_Green"};
const char* const kSeatColours[FLY_COLOR_COUNT] = {"Red", "Yellow", "Blue", "Green"};
const char* const kSeatKinds[3] = {"User", "Sys", "Null"};
const char* const kLevels[3] = {"Btn_Easy", "Btn_Normal", "Btn_Hard"};
const char* const kLevelPictures[3] = {"Easy", "Normal", "Hard"};
const char* const kModes[3] = {"Btn_Mode246", "Btn_Mode56", "Btn_Mode6"};
const char* const kModePictures[3] = {"246", "56", "6"};

// Gives the position of an exact match or -1, which callers must test before they index with it.
int IndexOf(const char* const* names, int count, const std::string& name) {
    for (int i = 0; i < count; ++i)
        if (name == names[i]) return i;
    return -1;
}

// A null widget passes through quietly, since dynamic_cast of null yields null, so callers hand
// over the result of Find unchecked. A widget that is not a Button is left alone.
void SetPicture(engine::ui::Widget* widget, const char* picture) {
    if (auto* button = dynamic_cast<engine::ui::Button*>(widget)) button->loadTextureNormal(picture);
}

}  // namespace

CSettingNewLayer::CSettingNewLayer() : m_frameBox(nullptr), m_tipSprite(nullptr) {}

bool CSettingNewLayer::init() {
    if (!engine::Layer::init()) return false;
    setName("SettingNewLayer");
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const engine::Vec2 origin = engine::Director::getInstance()->getVisibleOrigin();
    engine::Sprite* background = engine::Sprite::create("StartScene/Bg.png");
    background->setPosition(origin + engine::Vec2(visible.width / 2, visible.height / 2));
    addChild(background);
    engine::Sprite* tip = engine::Sprite::create("SettingScece/Tip.png");
    tip->setPosition(engine::Vec2(origin.x + visible.width / 2, 790));
    // Starts hidden because FlashWarning takes a visible sprite as a warning still on show.
    tip->setVisible(false);
    addChild(tip, 3);
    setTipSprite(tip);

    engine::ui::Widget* root = engine::ui::GUIReader::getInstance()->widgetFromJsonFile("FC_SetScene9.json");
    if (!root) return false;
    addChild(root, 1);
    m_frameBox = engine::ui::Helper::seekWidgetByName(root, "Panel_FrameBox");
    if (!m_frameBox) {
        engine::log("SettingNewLayer: FC_SetScene9.json has no Panel_FrameBox");
        return false;
    }

    // The layout lists the tabs in the opposite order to the one shown.
    engine::ui::Widget* first = Find(kTabs[0]);
    engine::ui::Widget* third = Find(kTabs[2]);
    if (first && third) {
        // The old place is saved before the first tab moves, otherwise the third would be put back
        // where it already was.
        const engine::Vec2 firstAt = first->getPosition();
        first->setPosition(third->getPosition());
        third->setPosition(firstAt);
    }

    // The screen always opens on the Ludo tab.
    g_stSetting.gameId = FLY_GAME_LUDO;
    // Both stores must agree: RefreshTabs paints from g_stSetting, while TouchEventStartBtn picks
    // the game from this one.
    CFlyDefaultCfg::GetInstance()->SetGameId(FLY_GAME_LUDO);

    for (const char* name : kTabs) Wire(name, &CSettingNewLayer::TouchEventTab);
    for (const char* name : kSeats) Wire(name, &CSettingNewLayer::TouchEventSeat);
    for (const char* name : kLevels) Wire(name, &CSettingNewLayer::TouchEventLevel);
    for (const char* name : kModes) Wire(name, &CSettingNewLayer::TouchEventMode);
    RefreshTabs();
    RefreshSeats();
    RefreshLevel();
    RefreshMode();
    if (engine::ui::Widget* help = Find("Button_Help")) help->setVisible(false);
    if (engine::ui::Widget* start = Find("Btn_StartGame")) {
        start->setPositionX(360);
        Wire("Btn_StartGame", &CSettingNewLayer::TouchEventStartBtn);
    }
    Wire("Button_Close", &CSettingNewLayer::TouchEventCloseBtn);
    return true;
}

engine::ui::Widget* CSettingNewLayer::Find(const char* name) const {
    return m_frameBox ? engine::ui::Helper::seekWidgetByName(m_frameBox, name) : nullptr;
}

// Connects one named widget to a member handler. A missing widget is logged and skipped, so the
// remaining controls still get wired. One handler serves a whole group; it receives the tapped
// widget and tells the members apart by name.
void CSettingNewLayer::Wire(const char* name, void (CSettingNewLayer::*handler)(engine::ui::Widget*)) {
    engine::ui::Widget* widget = Find(name);
    if (!widget) {
        engine::log("SettingNewLayer: FC_SetScene9.json has no %s", name);
        return;
    }
    if (auto* button = dynamic_cast<engine::ui::Button*>(widget)) button->setPressedActionEnabled(true);
    FlyDialogOnRelease(widget, [this, handler](engine::ui::Widget* sender) { (this->*handler)(sender); });
}

void CSettingNewLayer::RefreshTabs() {
    char picture[64];
    for (int i = 0; i < FLY_GAME_COUNT; ++i) {
        snprintf(picture, sizeof picture, "SettingScece/%s_%s.png", kTabPictures[i],
                 g_stSetting.gameId == i ? "light" : "dark");
        SetPicture(Find(kTabs[i]), picture);
    }
}

void CSettingNewLayer::RefreshSeats() {
    char picture[64];
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        const int kind = g_stSetting.flyerType[c];
        // A kind outside the range from human to empty is drawn as an empty seat, which also keeps
        // the index inside kSeatKinds.
        snprintf(picture, sizeof picture, "SettingScece/%s%s.png", kSeatColours[c],
                 kSeatKinds[kind >= FLY_SEAT_HUMAN && kind <= FLY_SEAT_EMPTY ? kind : FLY_SEAT_EMPTY]);
        SetPicture(Find(kSeats[c]), picture);
    }
}

void CSettingNewLayer::RefreshLevel() {
    char picture[64];
    for (int i = 0; i < 3; ++i) {
        snprintf(picture, sizeof picture, "SettingScece/%s%s.png", kLevelPictures[i],
                 g_stSetting.level == i ? "Light" : "Dark");
        SetPicture(Find(kLevels[i]), picture);
    }
}

void CSettingNewLayer::RefreshMode() {
    char picture[64];
    for (int i = 0; i < 3; ++i) {
        snprintf(picture, sizeof picture, "SettingScece/Mode%s%s.png", g_stSetting.flyMode == i ? "Light" : "Dark",
                 kModePictures[i]);
        SetPicture(Find(kModes[i]), picture);
    }
}

void CSettingNewLayer::TouchEventTab(engine::ui::Widget* sender) {
    const int tab = IndexOf(kTabs, FLY_GAME_COUNT, sender->getName());
    // An unknown name falls back to the classic variant, whereas the seat, level and mode handlers
    // ignore it.
    g_stSetting.gameId = tab < 0 ? FLY_GAME_CLASSIC : tab;
    CFlyDefaultCfg::GetInstance()->SetGameId(g_stSetting.gameId);
    RefreshTabs();
    RefreshSeats();
    RefreshLevel();
    RefreshMode();
}

void CSettingNewLayer::TouchEventSeat(engine::ui::Widget* sender) {
    const int c = IndexOf(kSeats, FLY_COLOR_COUNT, sender->getName());
    if (c < 0) return;
    // Each tap steps the seat to its next kind and wraps: 0 becomes 1, 1 becomes 2, and 2 becomes
    // (2 + 1) % 3 = 0.
    g_stSetting.flyerType[c] = (g_stSetting.flyerType[c] + 1) % 3;
    RefreshSeats();
}

void CSettingNewLayer::TouchEventLevel(engine::ui::Widget* sender) {
    const int level = IndexOf(kLevels, 3, sender->getName());
    if (level < 0) return;
    g_stSetting.level = level;
    RefreshLevel();
}

void CSettingNewLayer::TouchEventMode(engine::ui::Widget* sender) {
    const int mode = IndexOf(kModes, 3, sender->getName());
    if (mode < 0) return;
    g_stSetting.flyMode = mode;
    RefreshMode();
}

void CSettingNewLayer::FlashWarning(int warning) {
    // Drops the request while a warning is on show, so repeated taps neither restart its second of
    // display nor stack sequences. The action count also catches a sequence that is running while
    // the sprite is hidden.
    if (!m_tipSprite || m_tipSprite->isVisible() || m_tipSprite->getNumberOfRunningActions() > 0) return;
    m_tipSprite->setTexture(warning == WARN_NO_HUMAN ? "SettingScece/Tip2.png" : "SettingScece/Tip.png");
    m_tipSprite->runAction(engine::Sequence::create(engine::Show::create(), engine::DelayTime::create(1.f),
                                                    engine::Hide::create()));
}

void CSettingNewLayer::TouchEventStartBtn(engine::ui::Widget*) {
    int occupied = 0;
    int humans = 0;
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        if (g_stSetting.flyerType[c] != FLY_SEAT_EMPTY) ++occupied;
        if (g_stSetting.flyerType[c] == FLY_SEAT_HUMAN) ++humans;
    }
    // Tested before the seat count, so four empty seats give the no-human warning. One human with
    // three empty seats passes here and fails below with occupied = 1.
    if (humans == 0) {
        FlashWarning(WARN_NO_HUMAN);
        return;
    }
    if (occupied < 2) {
        FlashWarning(WARN_TOO_FEW);
        return;
    }
    const int game = CFlyDefaultCfg::GetInstance()->GetGameId();
    if (game == FLY_GAME_FIGHT) {
        // The copy has to come before Reset, otherwise the player's choices would be gone from the
        // filed record.
        g_stArrSetting[FLY_GAME_FIGHT] = g_stSetting;
        g_stSetting.Reset();
        CFlyFightScene* scene = CFlyFightScene::create(0);
        if (!scene) {
            engine::log("SettingNewLayer: the fight game cannot be opened");
            return;
        }
        engine::Director::getInstance()->replaceScene(scene);
        return;
    }
    // With the fight game handled above, an id other than classic opens Ludo.
    if (game != FLY_GAME_CLASSIC) {
        g_stArrSetting[FLY_GAME_LUDO] = g_stSetting;
        g_stSetting.Reset();
        if (CLudoScene* scene = CLudoScene::create())
            engine::Director::getInstance()->replaceScene(scene);
        else
            engine::log("SettingNewLayer: the Ludo game cannot be opened");
        return;
    }
    g_stArrSetting[FLY_GAME_CLASSIC] = g_stSetting;
    g_stSetting.Reset();
    CFlyingChessScene* scene = CFlyingChessScene::create();
    if (!scene) {
        engine::log("SettingNewLayer: the classic game cannot be opened");
        return;
    }
    engine::Director::getInstance()->replaceScene(scene);
}

void CSettingNewLayer::TouchEventCloseBtn(engine::ui::Widget*) {
    GoToStartMenu();
}
