#pragma once
// The hexagon line-clear game's layer over its rules: the board and tray pictures, the score and
// gold panels, the buttons, the prop overlay, the end of a game with its revive offer and game-over
// dialog, and the help pages.
#include <memory>
#include <vector>

#include "blocks/hexline/CHexagonGroup.h"
#include "blocks/hexline/CHexagonMap.h"
#include "blocks/hexline/HexBoard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class LabelAtlas;
namespace ui {
class Button;
}
}  // namespace engine

class CHexagonLayer : public engine::Layer {
public:
    static constexpr float END_DELAY = 3.0f;
    static constexpr int GOLD_SHOWN_MAX = 9999999;
    enum { TAG_SOUND = 20, TAG_HELP, TAG_PAUSE, TAG_REFRESH, TAG_DEL_CELL, TAG_ADD_CELL };

    CHexagonLayer();
    ~CHexagonLayer() override;
    bool init() override;
    void update(float dt) override;
    void onEnter() override;
    void onExit() override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

    // ---- what the pieces ask ----
    // Whether a piece may be picked up now.
    bool takesPieces() const;
    bool IsInMap(const engine::Vec2& boardPoint, hexline::Cell* at) const;
    void pieceDropped(CHexagonGroup* piece, const std::vector<hexline::Cell>& targets, const engine::Vec2& touch);

    // ---- the dialogs' result codes ----
    void playGameCallBack(engine::Node* node, void* code);
    void OverGameCallback(engine::Node* node, void* code);

    void GameOverCb(int);
    void Replay();

    // For tests and the host.
    HexBoard* getModel() const { return m_model.get(); }
    CHexagonMap* getMap() const { return m_map; }
    const std::vector<engine::RefPtr<CHexagonGroup>>& getTray() const { return m_tray; }
    engine::ui::Button* getButton(int tag) const;
    engine::LabelAtlas* getScoreLabel() const { return m_scoreLabel; }
    engine::LabelAtlas* getBestLabel() const { return m_bestLabel; }
    engine::LabelAtlas* getGoldLabel() const { return m_goldLabel; }
    engine::Node* getClip() const { return m_clip; }
    // Where the tray piece of the slot stands.
    engine::Vec2 trayPlace(int slot) const;

private:
    void LoadAnimation();
    void InitUi();
    void CreateMap();
    void syncTray();
    CHexagonGroup* makePiece(int id, int slot);
    void ResetHex();
    void ResetUi();
    void AddScore(int points, const engine::Vec2& at);
    void showClear(const HexBoard::ClearResult& clear);
    void SetClip();
    void DelClipNode();
    void Alive();
    void GameOver();
    void endStep();
    void onButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void openProp(int tag);
    void guideCallBack();
    void playSound(const char* file) const;
    void propShort();

    std::unique_ptr<HexBoard> m_model;
    float m_bannerOffset;
    CHexagonMap* m_map = nullptr;
    std::vector<engine::RefPtr<CHexagonGroup>> m_tray;
    engine::Node* m_help = nullptr;
    engine::Node* m_clip = nullptr;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    engine::LabelAtlas* m_bestLabel = nullptr;
    engine::LabelAtlas* m_goldLabel = nullptr;
    engine::ui::Button* m_soundButton = nullptr;
};
