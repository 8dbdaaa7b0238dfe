#pragma once
// The play layer of the hexagon cover puzzle: it draws one pass's board, borders and tray from the
// pass's tile map, turns touches into the picks, drags and drops of QorvexBoard and shows what the
// board says, and runs the pass: title, timer, buttons and sound switch, blinking hints, the
// three-step guide of the first pass, the return, restart and pause pop-ups and the end of the pass.
#include <map>
#include <string>
#include <vector>

#include "engine/Layer.h"
#include "engine/ui/CheckBox.h"
#include "engine/ui/Widget.h"
#include "hexcover/QorvexBoard.h"

namespace engine {
class Sprite;
class Scene;
}  // namespace engine

class QorvexGameLayer : public engine::Layer {
public:
    static const char* const kName;  // "qorvex_game_layer"
    static constexpr int kReturnTag = 0;
    static constexpr int kResetTag = 1;
    static constexpr int kHintTag = 2;
    static constexpr int kNextPassTag = 6;
    static constexpr int kPlayAgainTag = 7;

    ENGINE_CREATE_FUNC(QorvexGameLayer)
    QorvexGameLayer();
    bool init() override;
    void onEnter() override;
    void onExit() override;

    void initUI();
    void initVirable();
    void titleUI();
    void timeUI();
    void buttonUI();
    void guideUI();
    void showAnimation(float dt);
    void showTime(float dt);
    void continueTime();
    void continueGame();
    void unReset();
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void btnReturn();
    void btnReset();
    void btnPause();
    void touchBtnReturn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchBtnReset(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void touchBtnGameOver(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void checkBoxMusicCallback(engine::Ref* sender, engine::ui::CheckBox::EventType type);
    void showHintTimes();
    void changeHintColor();
    void showHintPart(float dt);
    void hideHintPart(float dt);
    void hideHintPartDelay(float dt);
    void sharlingHint(float dt);
    void showGuide(float dt);
    void checkIsPutInPart(float dt);
    void gameOver();
    void delayGameOver(float dt);

    void setTmx(const std::string& path) { m_tmxPath = path; }
    const std::string& tmx() const { return m_tmxPath; }
    // False when the map did not load or was refused (the board stays empty).
    bool drawMap();
    void drawMapBoard();
    void drawPart();

    bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    void onTouchMoved(engine::Touch* touch, engine::Event* event);
    void onTouchEnded(engine::Touch* touch, engine::Event* event);
    void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    const QorvexBoard& board() const { return m_board; }
    int level() const { return m_level; }
    int pass() const { return m_pass; }
    int elapsedSeconds() const { return m_elapsed; }
    // The sprites that show a piece: its tray cells, and while in hand or on the board its full-size cells.
    const std::vector<engine::Sprite*>& traySprites(int colour) const { return m_traySprites[colour]; }
    const std::vector<engine::Sprite*>& fullSprites(int colour) const { return m_fullSprites[colour]; }
    const std::vector<engine::Sprite*>& previewSprites(int colour) const { return m_previewSprites[colour]; }
    const std::vector<engine::Sprite*>& hintSprites(int colour) const { return m_hintSprites[colour]; }
    // Borders drawn around the board cell (column, row), by side (0 top ... 5 upper left).
    std::vector<int> bordersOf(int column, int row) const;
    bool isLastChallengePass() const;
    // The tile map of a pass: the installed packs' folder once packs are installed, else the packaged maps.
    static std::string mapPathOf(int level, int pass);

private:
    engine::Scene* scene() const;
    // A new level chooser (levels) or pass chooser replaces the scene.
    void openChooser(bool levels);
    void playButtonSound() const;
    bool openPopupAllowed() const;
    void rebuild();
    void clearSpriteTables();
    void syncPieces();
    void removeFamily(std::vector<engine::Sprite*>* family);
    std::vector<std::pair<int, int>> cellsOf(int colour) const;
    void addTimeLabels(engine::Node* parent, const engine::Vec2& at, float below);

    QorvexBoard m_board;
    std::string m_tmxPath;
    int m_bannerOffset = 0;
    int m_level = 0;
    int m_pass = 0;
    unsigned int m_startTick = 0;
    int m_elapsed = 0;
    bool m_redraw = true;
    std::map<int, engine::Sprite*> m_cellSprites;  // by board cell column * 17 + row
    std::vector<engine::Sprite*> m_traySprites[QorvexBoard::kColours];
    std::vector<engine::Sprite*> m_fullSprites[QorvexBoard::kColours];
    std::vector<engine::Sprite*> m_previewSprites[QorvexBoard::kColours];
    std::vector<engine::Sprite*> m_hintSprites[QorvexBoard::kColours];
    engine::ui::Widget* m_buttons[3] = {nullptr, nullptr, nullptr};
    engine::Node* m_hintCounter = nullptr;
    engine::Node* m_hintCounterBottom = nullptr;
};
