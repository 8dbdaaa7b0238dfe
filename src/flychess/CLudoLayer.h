#pragma once
// The screen of the Ludo variant ("LudoLayerName"): the board of "FC_LudoScene.json" turned so
// that the first human seat sits bottom-left, the pieces and one die per playing seat, and the
// turn loop over the Ludo rules (LudoGame). Computer seats roll from the per-frame update and
// choose at their level, human seats roll by tapping their die and choose by tapping a piece.
// The game is saved in "LudoChess.data" after every roll, every move, every passed turn and
// every removal.
#include <functional>
#include <memory>
#include <vector>

#include "engine/Layer.h"
#include "engine/Sprite.h"
#include "engine/ui/Widget.h"
#include "flychess/IFlyReplayLayer.h"
#include "flychess/LudoGame.h"

class CFileRD;
class CLudoDiceSprite;
class CLudoFeijiSprite;

class CLudoLayer : public engine::Layer, public IFlyReplayLayer {
public:
    ENGINE_CREATE_FUNC(CLudoLayer)

    CLudoLayer();
    ~CLudoLayer() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // A new game from the Ludo set-up record; the old one is closed in the save.
    void Replay();
    void Replay(int) override { Replay(); }
    void PauseCb(int code);
    void RemoveCb(int code, std::vector<int> colours);
    void TouchDiceCb(CLudoDiceSprite* die);
    void TouchFeijiCb(CLudoFeijiSprite* piece);

    // The save: 0 when written (or read), -1 otherwise.
    int WriteData(int state);
    int ReadData(Ludo_Data_S* record);

    // ---- the turn ----
    void Play();
    void ContinueGame(const Ludo_Data_S& record);
    void HandleDice(CLudoDiceSprite* die);
    void Fly(CLudoFeijiSprite* piece);
    void CutPlayer();
    void ShowCurGuideSprite();
    void GameOver();
    void ShowTipSprite(int n);

    // ---- dialogs ----
    void touchEventPause();
    void ShowRemoveLayer();
    void ShowGuide();
    void GuideCb();

    // ---- where pieces stand ----
    // The cell's position on the screen (the board panel's child tagged with its id).
    engine::Vec2 CalcPosBy2(const Ludo_Path_S& cell) const;
    // The same, moved aside by the number of pieces already there.
    engine::Vec2 CalcPosBy(const Ludo_Path_S& cell) const;
    void CalcBegPosBy(const std::vector<CLudoFeijiSprite*>& onCell, const Ludo_Path_S& cell);
    void SetShapeBy(CLudoFeijiSprite* piece, const Ludo_Path_S& cell);

    // ---- state, for the scene and for tests ----
    const LudoGame& GetGame() const { return game; }
    LudoGame& GetGameForTest() { return game; }
    CLudoFeijiSprite* GetPiece(int colour, int number) const;
    CLudoDiceSprite* GetDice(int colour) const;
    engine::Node* GetSeatBox(int colour) const;
    engine::Sprite* GetArrow(int colour) const;
    engine::ui::Widget* GetMap() const { return map; }
    bool IsPaused() const { return paused; }
    const int* GetNameIndex() const { return nameIndex; }
    // Lays out every cell's pieces again and turns them (after a test moved them in the rules).
    void RelayoutAll();

    // The move of a piece runs under this action tag.
    static const int kMoveTag = 1;

private:
    void initUI();
    void ClearSeats();
    void CreateFeijiSprite();
    void CreateDiceSprite();
    void CreateGuideSprite();
    void CreateBox();
    void CalcName();
    void RollDie(CLudoDiceSprite* die);
    void AfterMove(CLudoFeijiSprite* piece);
    void AfterCut(const LudoGame::CutResult& cut);
    void FindLap(CLudoFeijiSprite* piece) const;
    void LayoutCell(int cellId);
    std::vector<CLudoFeijiSprite*> PiecesOn(int cellId) const;
    bool AnyRunning() const;
    void PlayingKinds(int* kinds) const;
    void RemoveSeat(int colour);
    // The corner (0 bottom-left, 1 top-left, 2 top-right, 3 bottom-right) of a colour.
    int CornerOf(int colour) const;

    LudoGame game;
    std::unique_ptr<CFileRD> file;
    bool paused;
    engine::ui::Widget* root;
    engine::ui::Widget* map;
    CLudoFeijiSprite* pieces[FLY_COLOR_COUNT][LUDO_PIECES];
    CLudoDiceSprite* dice[FLY_COLOR_COUNT];
    engine::Sprite* arrows[FLY_COLOR_COUNT];
    engine::Node* boxes[FLY_COLOR_COUNT];
    engine::Node* overlays[FLY_COLOR_COUNT];
    int nameIndex[2 * FLY_COLOR_COUNT];
    // The current colour's piece on its way, -1 when none: the save then holds where the move
    // ends, so that leaving during it cannot take it back.
    int movingPiece;
};
