#pragma once
// The start menu: the game buttons (tags 120 to 128), feedback and share, the rewarded-video
// button, the rate-to-unlock lock on the hexagon cover puzzle's button, and the real-name
// prompt. It is also a receiver of game-server messages, for the online entry.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "shell/CNetMsgManagerBase.h"

// The capture animation that the local chess plays, put into the animation cache by the menu.
extern const char* const g_pAnimationHitName;          // "AnimationHitName"
extern const char* const g_arrAnimationHitIcon[5];     // "HitAnimition/001.png" to "HitAnimition/005.png"

class CStartLayer2 : public engine::Layer, public CNetMsgManagerBase {
public:
    enum {
        TAG_LOCAL_CHESS = 120,
        TAG_ONLINE_CHESS = 121,
        TAG_DRAG_BLOCKS = 122,
        TAG_CLICK_ADD_ONE = 126,
        TAG_COLOUR_PATH = 127,
        TAG_HEX_COVER = 128,
        TAG_FEEDBACK = 201,
        TAG_SHARE = 202,
    };
    // The child of the locked button.
    static const char* const kLockName;  // "Lock"

    ENGINE_CREATE_FUNC(CStartLayer2)

    CStartLayer2();
    ~CStartLayer2() override;
    bool init() override;
    void onEnter() override;
    void update(float dt) override;
    // Claims every touch: the online entry's waiting overlay swallows touches through it.
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;

    void TouchEventMainBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void TouchEventOtherBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // Every 30 s: settles a rating the player came back from; once it is rewarded the lock goes
    // and the check stops.
    void CheckLock(float dt);
    // Removes the locks and ends the checks once the rating is dealt with.
    void liftLockIfRated();

    // The real-name form, for channels that must offer it in the first five days of a build.
    void showRealNameLayer();
    void delayShowRealNameLayer(float dt);

    // The single start button layout (tag 120 alone); nothing builds it.
    void DanJi_CreateStartItem();
    // The alternative start page whose one button opens a Ludo game of one human and three
    // computers; nothing builds it. The page, or null.
    engine::Node* StartBeiAn();

    // Whether the hexagon cover puzzle's button carries the lock: the rating reward was not paid
    // and the rating rules still want a rating.
    static bool isLockWanted();

private:
    engine::ui::Widget* addGameButton(const char* picture, int tag, const engine::Vec2& position);
    engine::ui::Widget* addOtherButton(const char* picture, int tag, const engine::Vec2& position);
    void createGameButtons(bool hiddenGamesShown);
    void createOtherButtons(bool hiddenGamesShown);
    void putLockOn(engine::Node* button);
    static void cacheHitAnimation();

    bool m_hasRealName = false;
};
