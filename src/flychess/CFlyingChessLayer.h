#pragma once
// The screen of the classic variant: the board of the chosen orientation, the players and their
// dice, and the turn loop. Computer seats roll from the per-frame update, human seats by tapping
// their die; the dice handler marks the movable planes and hands the move to a plane, whose last
// step call-back passes the turn (or keeps it after a six). The layer also pauses, shows the rule
// tips and the guide, removes players, restarts, leaves on the back key and ends the game.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Widget.h"
#include "flychess/CFlyBoard.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/IFlyGameHost.h"
#include "flychess/IFlyReplayLayer.h"

class CAirplane;
class CAirport;
class CFlyer;
class CLudoDiceSprite;
struct AirplaneInfo;

class CFlyingChessLayer : public engine::Layer, public IFlyGameHost, public IFlyReplayLayer {
public:
    ENGINE_CREATE_FUNC(CFlyingChessLayer)

    CFlyingChessLayer();
    ~CFlyingChessLayer() override;

    virtual engine::Sprite* getSpriteTip() const { return spriteTip; }
    virtual void setSpriteTip(engine::Sprite* sprite) { spriteTip = sprite; }
    virtual engine::ui::Widget* getLayoutMap() const { return layoutMap; }
    virtual void setLayoutMap(engine::ui::Widget* map) { layoutMap = map; }
    virtual engine::ui::Widget* getLayoutRoot() const { return layoutRoot; }
    virtual void setLayoutRoot(engine::ui::Widget* root) { layoutRoot = root; }
    virtual engine::ui::Button* getBtnPause() const { return btnPause; }
    virtual void setBtnPause(engine::ui::Button* button) { btnPause = button; }
    virtual engine::ui::Widget* getImgCurPlayer() const { return imgCurPlayer; }
    virtual void setImgCurPlayer(engine::ui::Widget* image) { imgCurPlayer = image; }
    virtual engine::ui::Button* getBtnAudio() const { return btnAudio; }
    virtual void setBtnAudio(engine::ui::Button* button) { btnAudio = button; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // ---- what the planes and the computer players ask of the game ----
    engine::Vec2 GetSitePosition(int siteId) override;
    int GetCurPoints() override { return curPoints; }
    void SetCurPoints(int value) override { curPoints = value; }
    int GetTakeOffRule() override { return setting.flyMode; }
    std::vector<CFlyer*> GetFlyers() override;
    int GetCurUsingGoodsID(int goodsType) override;
    void CutFlyer() override;
    void ShowCurGuideSprite() override;
    void ShowPaiming(int colour, int rank) override;
    void CheckRewarkByPoint(int value) override;
    void ResetRoll(int value) override;
    void SaveGameData() override;
    void ShowTipFrame(int code, std::function<void()> done) override;

    // A new game from the classic set-up record (the result board and the choice dialog).
    void Replay(int flag) override;

    // ---- the turn loop ----
    static int GetRoll();
    // A human's throw: a six in 35 of 100.
    static int GetRollForSys();
    // A throw that takes off under the rule.
    static int GetFlyRoll(int rule);
    static bool CheckFly(int value, int rule);
    // What the current player throws now (the idle rule, the seat kind and the third-six rule).
    int RollValue();
    void Roll(float delay);
    void DiceCb(CLudoDiceSprite* die);
    void HandleDice(int value);
    void FlyerRun(CFlyer* player, CAirplane* plane);
    // All players but one have brought their planes home.
    bool IsGameOver() const;
    void GameOver();

    // ---- pausing, dialogs, guide ----
    void Pause(bool flag) { paused = flag; }
    bool IsPaused() const { return paused; }
    void PauseCb(int code);
    void ShowRemoveLayer();
    void RemoveCb(int code, std::vector<int> colours);
    void ShowGuide();
    void ShowAd(bool flag);
    // A pending value, a moving plane or a rolling die: the back key then waits for the move.
    bool IsInMotion() const;
    // The back key during a move: the screen leaves once the move is over.
    void RequestExitAfterMove();
    int GetExitRequest() const { return exitRequest; }

    // ---- state, for the scene and for tests ----
    CFlyer* GetCurFlyer() const;
    int GetCurFlyerIndex() const { return curFlyer; }
    int GetMapIndex() const { return mapIndex; }
    std::vector<int>& GetPrePointVct() { return prePointVct; }
    const Fly_Chess_Setting_S& GetSetting() const { return setting; }
    CLudoDiceSprite* GetDice(int colour) const;
    CFlyBoard& GetBoard() { return board; }
    const int* GetPlayerNo() const { return playerNo; }
    // The seat kinds of the players still playing; 2 for colours without one or all home.
    void PlayingKinds(int* kinds) const;
    // A node under the layout root by tag (widgets, dice and name labels alike).
    engine::Node* FindSeatNode(int tag) const;

    // The per-colour widget tags: 1000 * (colour + 1) + k.
    static int SeatTag(int colour, int k) { return 1000 * (colour + 1) + k; }

private:
    void ResetAll();
    void LoadAirport();
    // The layout of the orientation (the first human seat's colour, else the first computer's);
    // false when it cannot be loaded.
    bool LoadMap();
    void CreateFlyer(int continuing);
    // Ranks from the save (-1 entries: none saved) for the players already home.
    void RestoreRanks(const int* saved);
    void CreateDiceSprite();
    void CalcName();
    void CreateNameImg();
    void RemoveNameImg();
    void TouchPauseBtn();
    // The start menu replaces this screen.
    void GoHome();
    // The guide viewer's close: the game resumes and the hidden viewer goes.
    void CloseGuide();
    // A saved plane's place: the colour's first unused entry on a ring or home cell, else on one
    // of its hangar places, else on its apron (the entry is then used); null when none is left.
    CAirport* FindAirportBy(int colour, std::vector<AirplaneInfo>& saved, std::vector<bool>& used, int* status);
    void PulsePlane(CAirplane* plane);
    void FlashTip(const char* picture);
    // The index of the first human player; the first player when there is none.
    int FirstHumanFlyer() const;
    // Stops what the current player had going (its die's roll, its pulsing planes) when the turn
    // is taken from it outside a move.
    void AbandonTurn();

    std::vector<int> prePointVct;
    int curPoints;
    CFlyBoard board;  // before the players, which point into it
    std::vector<std::unique_ptr<CFlyer>> flyers;
    int playerNo[8];
    Fly_Chess_Setting_S setting;
    bool paused;
    engine::Sprite* spriteTip;
    engine::ui::Widget* layoutMap;
    engine::ui::Widget* layoutRoot;
    engine::ui::Button* btnPause;
    engine::ui::Widget* imgCurPlayer;
    engine::ui::Button* btnAudio;
    CLudoDiceSprite* dice[FLY_COLOR_COUNT];
    int mapIndex;
    int exitRequest;
    int curFlyer;
};
