#pragma once
// The tetromino game layer ("CTetrisGame"): draws the well, the preview, the scores and the four
// control buttons of the chosen layout, steps the rules once a frame, saves the game at each new
// piece and hands the end of a game to the game-over layer.
#include <memory>

#include "blocks/tetromino/TetrisSaveFile.h"
#include "blocks/tetromino/TetrisWell.h"
#include "engine/Layer.h"
#include "engine/Types.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
class Sprite;
}  // namespace engine

class CTetrisGame : public engine::Layer {
public:
    enum { BTN_ROTATE = 0, BTN_RIGHT = 1, BTN_LEFT = 2, BTN_DOWN = 3, BTN_PAUSE = 5 };
    static constexpr int CELL = 44;

    static CTetrisGame* create(int zOrder);
    CTetrisGame();
    ~CTetrisGame() override;
    using engine::Layer::init;
    virtual bool init(int zOrder);
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void initUI();
    void setPlayMode(int mode, bool create);
    void touchEventItem(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void startGame();
    void newGame();
    int playGameCallBack(engine::Node* node, void* data);
    void setPauseStat();
    void processGameOver();
    int saveCurGame();
    bool HasSaveGame() { return m_save.HasSaveGame(); }
    int reloadGame();
    void playAudio(const char* file);
    void playBackGroundAudio();
    void startForecast();
    void updateForecast();
    void stopForecast();

    TetrisWell& getWell() { return m_well; }
    int getPlayModeInUse() const { return m_playMode; }
    engine::Vec2 getWellOrigin() const { return m_wellOrigin; }
    // Where a control button stands (tags as above), for scripts and tests.
    engine::Vec2 getButtonPosition(int tag) const;

private:
    void createSprites();
    void syncSprites();
    void handleEvents();
    void refreshLabels();
    void shakeTable();
    engine::Sprite* cellSprite(int colour);
    engine::Vec2 wellPosition(int column, int row) const;

    TetrisWell m_well;
    TetrisSaveFile m_save;
    int m_soundState = 1;
    int m_forecast = 1;
    bool m_shadowMade = false;
    int m_playMode = 2;
    unsigned m_shownVersion = ~0u;
    engine::Vec2 m_wellOrigin;
    engine::Vec2 m_previewOrigin;

    engine::Sprite* m_frame = nullptr;
    engine::Sprite* m_frameBg = nullptr;
    engine::Sprite* m_curCaption = nullptr;
    engine::Sprite* m_bestCaption = nullptr;
    engine::Sprite* m_linesCaption = nullptr;
    engine::Sprite* m_levelCaption = nullptr;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    engine::LabelAtlas* m_bestLabel = nullptr;
    engine::LabelAtlas* m_linesLabel = nullptr;
    engine::LabelAtlas* m_levelLabel = nullptr;

    // A sprite per well cell, per piece cell and per shadow cell, made once; what a cell shows
    // changes only when the rules change it.
    engine::Sprite* m_settled[TetrisWell::ROWS][TetrisWell::COLUMNS] = {};
    int m_settledShown[TetrisWell::ROWS][TetrisWell::COLUMNS] = {};
    engine::Sprite* m_current[4][4] = {};
    engine::Sprite* m_next[4][4] = {};
    engine::Sprite* m_shadow[4][4] = {};
};
