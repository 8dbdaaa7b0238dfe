#pragma once
// The click-plus-one game screen: the layer over "ClickMeAddOneLayer.json" that shows the rules
// model's board, plays each turn's merges, falls and refills as animations, and runs the buttons
// and dialogs around the board: help pages, sound, the restart question, home, the continue offer
// (50 gold or a video), the hand-over to the end board and the bought number change.
#include <memory>
#include <string>

#include "addone/AddOneBoard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class EventListenerTouchOneByOne;
class Label;
class Scene;
class Sprite;
namespace ui {
class Button;
class Text;
class TextAtlas;
}  // namespace ui
}  // namespace engine

class ClickMeAddOneBlock;
class N2048_GameItemUI;

// The game's sound switch, read from "OpenSound" when the layer is made.
extern bool N2048_Is_OpenSound;
// Set when a rewarded video for the continue has been watched; the next frame acts on it.
extern bool g_bResurgenceMark;

class ClickMeAddOneScene : public engine::Layer {
public:
    // The move time of the merge, fall, refill and praise animations.
    static constexpr float g_fMoveTime = 0.15f;
    static int m_col;
    static int m_row;

    // The game in a scene of its own, with the running mode record set afresh.
    static engine::Scene* createScene();
    ENGINE_CREATE_FUNC(ClickMeAddOneScene)
    // The continue's video result: 1 is a watched video.
    static void videoCallback(int result);

    ClickMeAddOneScene();
    ~ClickMeAddOneScene() override;

    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    virtual void goHomeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void restartCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void setSoundCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void initGame(bool newGame);
    virtual void saveGame();
    virtual void updateScoreShow();
    virtual void layerRestartCallBack(engine::Ref* sender, int code);
    virtual ClickMeAddOneBlock* getBlockByPoint_ADDONE(const engine::Vec2& point);
    virtual void showChangeColor();
    virtual void colorChangeCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void initGameZone();
    virtual int getBlockCount();
    virtual GAME_STATE getGameState();
    virtual void setGameState(GAME_STATE state);

    // ---- what tests and the host look at ----
    AddOneBoard& board() { return *m_board; }
    ClickMeAddOneBlock* tileAt(int col, int row) const { return m_tiles[5 * col + row]; }
    engine::ui::Widget* getLayoutRoot() const { return m_root; }
    // Whether a turn's animations are still running.
    bool isTurnRunning() const { return m_turnRunning; }
    N2048_GameItemUI* getItemDialog() const { return m_itemDialog; }
    engine::Node* getOverlay() const;

private:
    void initUI();
    void showGuide();
    void guideCallBack();
    void pauseCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void continueCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void resurgenceCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void resurgenceShow(bool show);
    void BasecheckGameOver();
    void showOverLayer();
    void goHome();
    void restartGame();
    void setupVideoButton();
    void showBoard(bool resumed);
    void removeAllTiles();
    void setHP(int hitPoints);
    void showScore(int score, int best);
    void handleOver(AddOneBoard::OverOutcome over);
    void playTurn(const AddOneBoard::Turn& turn);
    void playMerge();
    void moveBlockCallBack(int col, int row);
    void dropBlock();
    void dropBlockCallBack();
    void randomCreateBlock();
    void randomCreateBlockCallBack();
    void endTurn();
    void initGameItem();
    void checkGameItemEnable();
    void gameItemCallback(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void doGameItemEvent();
    // Takes what the rules spent from the purse.
    void payGold();
    void chooseTile(const engine::Vec2& point);
    void closeOverlay();
    void playEffect(const char* file);
    engine::Vec2 cellCentre(int col, int row) const;

    std::unique_ptr<AddOneBoard> m_board;
    ClickMeAddOneBlock* m_tiles[25] = {};
    engine::ui::Widget* m_root = nullptr;
    engine::ui::Button* m_helpButton = nullptr;
    engine::ui::Button* m_soundButton = nullptr;
    engine::ui::Button* m_restartButton = nullptr;
    engine::ui::Button* m_homeButton = nullptr;
    engine::ui::TextAtlas* m_bestNumber = nullptr;
    engine::ui::TextAtlas* m_scoreNumber = nullptr;
    engine::ui::Text* m_scoreGain = nullptr;
    engine::ui::Widget* m_restartDialog = nullptr;
    engine::ui::Widget* m_resurgenceDialog = nullptr;
    engine::ui::Text* m_goldText = nullptr;
    engine::Node* m_videoButton = nullptr;
    engine::ui::Button* m_changeNumberButton = nullptr;
    N2048_GameItemUI* m_itemDialog = nullptr;
    ClickMeAddOneBlock* m_selectedTile = nullptr;
    int m_selectedCol = 0;
    int m_selectedRow = 0;
    engine::Layer* m_gameZone = nullptr;
    engine::ClippingNode* m_overlay = nullptr;
    engine::Node* m_guide = nullptr;
    engine::Sprite* m_hpSprite = nullptr;
    engine::Sprite* m_effect1 = nullptr;
    engine::Sprite* m_effect2 = nullptr;
    engine::Sprite* m_praise = nullptr;
    engine::Label* m_plusLabel = nullptr;

    // The turn being played and the counters of its running step.
    AddOneBoard::Turn m_turn;
    size_t m_mergeIndex = 0;
    bool m_turnRunning = false;
    int m_moversTotal = 0;
    int m_moversDone = 0;
    int m_dropsStarted = 0;
    int m_dropsDone = 0;
    int m_refillsStarted = 0;
    int m_refillsDone = 0;
};
