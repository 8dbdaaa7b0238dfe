#pragma once
// The screen of the fight variant: the board of the orientation colour, one die per playing seat,
// the planes and the turn loop over the rules of FightBoard. Computer seats roll from the
// per-frame update, human seats by tapping their die and choose by tapping a plane; a move is a
// chain of step actions with shells, aim boxes and bombs, whose end passes the turn. The layer
// saves to "zhandoufly.data", shows the rule tips and hit counters, pauses, removes players,
// restarts and opens the result board when a colour has won.
#include <memory>
#include <vector>

#include "common/CFileRD.h"
#include "engine/Action.h"
#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Widget.h"
#include "flychess/FightBoard.h"
#include "flychess/FlyChessSetting.h"
#include "flychess/IFlyReplayLayer.h"

class CFeiJi;
class CLudoDiceSprite;

class CFlyFightLayer : public engine::Layer, public IFlyReplayLayer {
public:
    ENGINE_CREATE_FUNC(CFlyFightLayer)

    CFlyFightLayer();
    ~CFlyFightLayer() override;

    virtual bool getPause() const { return Pause; }
    virtual void setPause(bool flag) { Pause = flag; }
    virtual engine::Sprite* getSpriteTip() const { return SpriteTip; }
    virtual void setSpriteTip(engine::Sprite* sprite) { SpriteTip = sprite; }
    virtual engine::ui::Button* getBtnGo() const { return BtnGo; }
    virtual void setBtnGo(engine::ui::Button* button) { BtnGo = button; }
    virtual engine::ui::ImageView* getImgEndFlag() const { return ImgEndFlag; }
    virtual void setImgEndFlag(engine::ui::ImageView* image) { ImgEndFlag = image; }
    virtual engine::Sprite* getImgEndFlag2() const { return ImgEndFlag2; }
    virtual void setImgEndFlag2(engine::Sprite* sprite) { ImgEndFlag2 = sprite; }
    virtual engine::Sprite* getSpriteShoot() const { return SpriteShoot; }
    virtual void setSpriteShoot(engine::Sprite* sprite) { SpriteShoot = sprite; }
    virtual engine::Sprite* getSpriteDice2() const { return SpriteDice2; }
    virtual void setSpriteDice2(engine::Sprite* sprite) { SpriteDice2 = sprite; }
    virtual engine::Sprite* getSpriteDice() const { return SpriteDice; }
    virtual void setSpriteDice(engine::Sprite* sprite) { SpriteDice = sprite; }

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // ---- turns ----
    static int GetRoll();
    void DiceCb(CLudoDiceSprite* die);
    void HandleDice();
    void SetFeiJiStatus();
    void AI_SetFeiJiStatus();
    void AI_Fly();
    void CutPlayer();
    void ShowCurGuideSprite();
    void ResetDiceSprite();
    void SetDiceSpriteIcon();

    // ---- moves ----
    void Fly(CFeiJi* plane);
    void FlyRecursion(CFeiJi* plane, size_t from);
    void FlyRecursionOver(CFeiJi* plane, bool bombed);
    void FlyTo(CFeiJi* plane, const PathPoint& cell, bool animated);
    void HitOne(CFeiJi* plane, const std::vector<FightPlane*>& enemies);
    void HitOver(CFeiJi* plane, const std::vector<FightPlane*>& enemies);
    engine::Vec2 CalcPosBy(const PathPoint& cell) const;
    engine::Vec2 CalcPosBy2(const PathPoint& cell) const;
    void SetFeijiTexture(CFeiJi* plane, const PathPoint& cell);

    // ---- tips, dialogs, end ----
    void ShowMsg(CFeiJi* plane, int value, bool bombed, bool shot);
    void ShowTip(int code);
    void ShowTaskTip();
    void GameOver();
    void PauseCb(int code);
    void ShowRemoveLayer();
    void RemoveCb(int code, std::vector<int> colours);
    // A new game from the fight set-up record (the result board and the choice dialog).
    void Replay(int flag) override;

    // ---- the save ----
    void WriteData(int state);
    int ReadData(FightFlyData* data);

    // ---- state, for the scene and for tests ----
    FightBoard& GetBoard() { return board; }
    const std::vector<CFeiJi*>& GetPlanes() const { return planes; }
    CFeiJi* FindPlane(const FightPlane* state) const;
    CLudoDiceSprite* GetDice(int colour) const { return colour >= 0 && colour < 4 ? dice[colour] : nullptr; }
    int GetOrientation() const { return orientation; }
    const Fly_Chess_Setting_S& GetSetting() const { return setting; }
    const int* GetNameIndex() const { return nameIndex; }
    engine::ui::Widget* GetMap() const { return map; }
    engine::ui::Widget* GetRoot() const { return root; }
    // A die, a plane's move, the shell or a pulsing plane keeps the turn from going on.
    bool IsBusy() const;
    // The current colour's roll or move runs and will decide the turn at its end.
    bool IsTurnUnderWay() const { return RollRuns() || moveUnderWay; }
    // A node under the layout root by tag.
    engine::Node* FindSeatNode(int tag) const;
    static int SeatTag(int colour, int k) { return 1000 * (colour + 1) + k; }

private:
    void ResetSomeData();
    void CalcName();
    bool LoadMap();
    void CreateAllFeiJi();
    void CreateAllFeiJi(const FightFlyData& data);
    CFeiJi* AddFeiJi(FightPlane* state);
    void RemoveAllFeiJi();
    void CreateDiceSprite();
    void CreateNameImg();
    void CreateShootSprite();
    void CreateMarkers();
    void BindPauseButton();
    void TouchEventPauseBtn();
    void HideEmptySeats();
    void FlashTip(const char* picture);
    void PulsePlanes(const std::vector<FightPlane*>& movable);
    bool TapPlane(CFeiJi* plane);
    // The aim box, the two extra shells and the shell itself from the plane to the target cell;
    // the shell's own steps after its flight come last.
    void Shoot(CFeiJi* plane, const PathPoint& target, const char* aimSound,
               std::vector<engine::FiniteTimeAction*> after);
    void EndGame();
    bool AnyPlaneRuns(int tag) const;
    bool AnyDieRuns() const;
    // A plane walks or flies home, or the shell is under way.
    bool MoveRuns() const;
    // The current colour's die rolls, or waits before the turn passes.
    bool RollRuns() const;
    // The current colour leaves in the middle of its turn: its roll and choice go with it.
    void DropTurn();
    void WriteRecord(const FightFlyData& data);

    FightBoard board;
    std::vector<CFeiJi*> planes;
    bool Pause;
    engine::Sprite* SpriteTip;
    engine::ui::Button* BtnGo;
    engine::ui::ImageView* ImgEndFlag;
    engine::Sprite* ImgEndFlag2;
    engine::Sprite* SpriteShoot;
    engine::Sprite* SpriteDice2;
    engine::Sprite* SpriteDice;
    int orientation;
    Fly_Chess_Setting_S setting;
    CLudoDiceSprite* dice[FLY_COLOR_COUNT];
    int nameIndex[8];
    engine::ui::Widget* map;
    engine::ui::Widget* root;
    std::unique_ptr<CFileRD> file;
    // From a move's (or take-off's) start until it decides the turn.
    bool moveUnderWay;
    // The position last saved: a removal during a move saves it without the removed colours,
    // since the board is then between two positions.
    FightFlyData lastRecord;
};
