#pragma once
// The falling colour-squares game's layer over its rules: the well and its squares, the panels,
// the hidden speed panel, the row labels and warning line, the control buttons by layout with
// held rotation, the per-frame landing cycle, help pages, pause and the end of a game.
#include <map>

#include "blocks/fallsquares/CColorSquare.h"
#include "blocks/fallsquares/FallWell.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
namespace ui {
class Button;
class Layout;
}  // namespace ui
}  // namespace engine

class CFallSquareLayer : public engine::Layer {
public:
    static constexpr int STEP = CColorSquare::SIZE + 2;
    static constexpr int HOLD_FRAMES = 9;

    CFallSquareLayer();
    ~CFallSquareLayer() override;
    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return false; }
    void onTouchMoved(engine::Touch*, engine::Event*) override {}
    void onTouchEnded(engine::Touch*, engine::Event*) override {}

    virtual void AddEventListener();
    engine::ui::Layout* getLayoutCoin() const { return m_coin; }
    void setLayoutCoin(engine::ui::Layout* layout) { m_coin = layout; }

    // The centre of a well cell; negative rows are the parking places below the well.
    static engine::Vec2 CalcPostionByRowAndCol(int row, int column);
    void PauseGame(bool paused) { m_paused = paused; }
    bool isPaused() const { return m_paused; }
    void NewGame();
    void SetPlayMode(int mode);
    // The pause layer's result: 0 resumes, 1 a new game; the layout and sound are read again.
    int PauseCallback(engine::Node* node, void* code);
    void PlayGameCallback(engine::Node* node, void* code);
    void TouchEventModeBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void GameOver();

    // For tests and the host.
    FallWell& getWell() { return m_well; }
    engine::ui::Button* getControl(const std::string& name) const;
    CColorSquare* spriteOf(int id) const;
    engine::Node* getWarningLine() const { return m_warning; }
    engine::LabelAtlas* getRowLabel(int i) const { return m_rowLabels[i]; }
    engine::LabelAtlas* scoreLabel(int tag) const;

private:
    void InitUi();
    void UpdateUiShow();
    void AdjustRowFlagTextArr(int height, int reserveRows);
    void HandleLongPushModeBtn();
    void showRow();
    // Brings the square pictures in line with the rules, moving them in the given time.
    void sync(float seconds, const std::vector<int>& tipPath);
    bool wellAtRest() const;
    void runStep();
    void showPoints(int points);
    void playAudio(const char* file) const;
    void onButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void openHelp();
    void guideCallBack();
    void applySettings();

    FallWell m_well;
    std::map<int, CColorSquare*> m_squares;  // by square id: the well's and the reserve's
    CColorSquare* m_row[FallWell::GROUP] = {};
    engine::ui::Layout* m_coin = nullptr;
    engine::LabelAtlas* m_coinLabel = nullptr;
    engine::LabelAtlas* m_rowLabels[5] = {};
    engine::LabelAtlas* m_speedLabel = nullptr;
    engine::Node* m_warning = nullptr;
    engine::Node* m_help = nullptr;
    int m_best = 0;
    int m_sound = 1;
    int m_playMode = 2;
    bool m_paused = false;
    int m_left = 0, m_right = 0, m_down = 0;
};
