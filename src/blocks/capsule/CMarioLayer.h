#pragma once
// The capsule game layer ("MarioLayerName"): the bottle with its viruses and capsules, the score,
// best score, hurdle and stock panels, the four control buttons of the chosen layout, pause and
// help; it steps the rules once a frame, runs the animations they wait for, saves after every
// capsule and hands over to the falling-piece games' pause, game-over and layout layers.
#include <map>
#include <set>

#include "blocks/capsule/MarioBottle.h"
#include "blocks/capsule/MarioSaveFile.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
class Sprite;
}  // namespace engine

class CMarioLayer : public engine::Layer {
public:
    static constexpr const char* HURDLE_KEY = "MarioHurdleIdTag";
    static constexpr const char* SCORE_KEY = "MarioCurScoreTag";
    static constexpr const char* BEST_KEY = "MarioHighestTag";
    static constexpr const char* GUIDE_KEY = "mariomodeguide";

    static CMarioLayer* create();
    CMarioLayer();
    ~CMarioLayer() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void NewStart();
    void ReplayGame();
    void GameSuccess();
    void GameOver();
    void KeepOnGame() { m_bottle.setBlocked(false); }
    void setBlocked(bool blocked) { m_bottle.setBlocked(blocked); }
    void AddScore(int points, const engine::Vec2& position);
    int playGameCallBack(engine::Node* node, void* data);
    void SetPlayMode(int layout);
    void TouchEventPauseBtn();
    void TouchEventHelpBtn();
    bool ShowGuide();
    void GuideCallback();
    void WriteData(int state);

    MarioBottle& getBottle() { return m_bottle; }
    int getScore() const { return m_score; }
    int getBest() const { return m_best; }
    engine::Node* getBottleNode() const { return m_bottleNode; }
    // Where a control button stands (MarioBottle::Button), for scripts and tests.
    engine::Vec2 getButtonPosition(int button) const;

private:
    void InitUi();
    void ResetUi();
    void ResetData();
    void TinkUiByMode(int layout);
    void CreateLayoutNext();
    void showLayoutChoice();
    void TouchEventModeBtn(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void handleEvents();
    void syncSprites(bool animateMoves);
    void placeCell(int id, const MarioBottle::Piece& piece, int r, int c, bool shadow, bool animate);
    engine::Node* makePanel(const char* picture, int tag, float width, engine::LabelAtlas** label,
                            const char* labelSheet, int glyphW, int glyphH);
    void playSound(const char* file);

    MarioBottle m_bottle;
    MarioSaveFile m_save;
    engine::Node* m_bottleNode = nullptr;
    engine::Sprite* m_grid = nullptr;
    engine::Node* m_bestPanel = nullptr;
    engine::Node* m_scorePanel = nullptr;
    engine::Node* m_hurdlePanel = nullptr;
    engine::Node* m_stockPanel = nullptr;
    engine::LabelAtlas* m_bestLabel = nullptr;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    engine::LabelAtlas* m_hurdleLabel = nullptr;
    engine::LabelAtlas* m_stockLabel = nullptr;
    engine::Node* m_buttons[4] = {};
    engine::Node* m_helpButton = nullptr;
    engine::Node* m_usedUp = nullptr;
    std::map<int, engine::Sprite*> m_sprites;  // by cell id; shadow cells under negative ids
    std::set<int> m_vanishing;
    unsigned m_shownVersion = ~0u;
    float m_removeTimer = 0.f;
    float m_moveTimer = 0.f;
    int m_score = 0;
    int m_best = 0;
};
