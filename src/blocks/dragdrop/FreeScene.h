#pragma once
// The drag-and-drop block game's screen over its rules model: the board and tray pictures, the
// drag with its lift, clamp and drop snapping, the pictures after a placement, the buttons and
// prop modes, the dialogs and the end of a game, and the three-move guided first game.
#include <memory>

#include "blocks/dragdrop/FreeBoard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class Label;
class LabelAtlas;
class Scene;
class Sprite;
namespace ui {
class Button;
}
}  // namespace engine

class FreeScene : public engine::Layer {
public:
    // A scene with tag 0 holding the game layer.
    static engine::Scene* createScene();

    static constexpr int CELL = 63;
    static constexpr int CELL_MARGIN = 2;
    // Furthest the first cell's centre may lie from a board cell's centre, per axis, to snap.
    static constexpr int SNAP = CELL * 499 / 1000;
    static constexpr float TRAY_SCALE = 0.56f;
    static constexpr float DRAG_SCALE = 0.95f;
    static constexpr float CLEAN_SECONDS = 0.4f;
    static constexpr float SCORE_SECONDS = 0.8f;
    static constexpr float REVIVE_DELAY = 2.0f;
    static constexpr float LOADED_OVER_DELAY = 3.0f;
    static constexpr float GUIDE_NEXT_DELAY = 0.9f;
    enum {
        TAG_SOUND = 20,
        TAG_PAUSE,
        TAG_REFRESH,
        TAG_DEL_CELL,
        TAG_ADD_CELL,
        TAG_GOLD,
    };
    static constexpr int GUIDE_STEPS = 3;

    FreeScene();
    ~FreeScene() override;
    bool init() override;

    virtual void initUI();
    virtual void soundCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void stopCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void aboutCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void resetControllerCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    virtual void addGlodCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void addCellCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    void delCellCallBack(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    // The dialogs' result codes 0 to 7.
    void playGameCallBack(engine::Node* node, void* code);

    void onEnter() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;
    void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event) override;

    // The drop cell (row, column) for a tray node whose lower-left corner stands at nodePosition
    // on the layer; (-1, -1) when no cell is close enough or the shape would stick out.
    void containsTouchLocation_end_inGmae(const engine::Vec2& nodePosition, const Shapes* shape, int* row,
                                          int* column) const;
    // The slot (1 to 3) whose band holds the point, or 0.
    int containsTouchLocation(const engine::Vec2& point) const;
    // Where the tray node of a shape of that size stands in its slot.
    engine::Vec2 trayPosition(const Shapes* shape, int slot) const;

    // For tests and the host: the model, the board picture, a tray node, a cell sprite.
    FreeBoard* getBoard() const { return m_model.get(); }
    engine::Sprite* getBoardPicture() const { return m_boardPicture; }
    engine::Node* getTrayNode(int slot) const;
    engine::Sprite* getCellSprite(int row, int column) const;
    engine::ui::Button* getButton(int tag) const;
    bool isGuide() const { return m_guide; }
    int getGuideStep() const { return m_step; }
    bool isGuideWaiting() const { return m_waiting != 0; }
    int getShownScore() const { return m_shownScore; }
    // The guided first game's board and tray as a save record.
    static SAVE_DATA_VALUE guideRecord();

private:
    void initControlShape(int slot);
    void syncTray();
    void refreshCell(int row, int column);
    void refreshAllCells();
    void refreshPropButtons();
    void refreshGold(float dt = 0);
    void payGold();
    void play_sound(const char* file);
    void cancelledMove();
    void afterPlacement(const FreeBoard::MoveResult& result, int dropRow, int dropColumn, const Shapes& placed);
    void clean_ranks(const std::vector<int>& rows, const std::vector<int>& columns);
    void addScore_action();
    void showGain(int gain, int row, int column);
    void showPraise(int lines);
    void beginGameEnd();
    void aliveLayer(float dt);
    void gameover(float dt);
    void cheackGameoverCallBack(float dt);
    void resetGame();
    void propAnimationDone();
    void setMaskLayer(engine::Node* button);
    void removeMask();
    void m_step_show();
    void removeGuideNodes();
    bool buttonsListen() const;
    void openDialog(engine::Node* dialog);

    std::unique_ptr<FreeBoard> m_model;
    float m_bannerOffset;
    engine::Sprite* m_boardPicture = nullptr;
    engine::LabelAtlas* m_scoreLabel = nullptr;
    engine::LabelAtlas* m_bestLabel = nullptr;
    engine::ui::Button* m_goldButton = nullptr;
    engine::ui::Button* m_soundButton = nullptr;
    engine::ui::Button* m_pauseButton = nullptr;
    engine::ui::Button* m_refreshButton = nullptr;
    engine::ui::Button* m_addButton = nullptr;
    engine::ui::Button* m_delButton = nullptr;
    std::vector<engine::Sprite*> m_cells;  // children of the board picture, row-major
    engine::RefPtr<Shapes> m_trayShown[FreeBoard::SLOTS];
    engine::RefPtr<engine::Node> m_trayNodes[FreeBoard::SLOTS];
    engine::Vec2 m_slotPositions[FreeBoard::SLOTS];

    int m_dragSlot = 0;
    float m_fingerOffset = 0;
    float m_lift = 0;
    bool m_dragActive = false;
    int m_sound = 1;
    int m_shownScore = 0;
    int m_shownBest = 0;
    int m_targetScore = 0;
    int m_targetBest = 0;

    // Prop modes.
    int m_propColumn = -1;
    int m_propRow = -1;
    int m_propRunning = 0;
    int m_propFrame = 0;
    int m_propModeShown = 0;
    engine::Sprite* m_propPicture = nullptr;
    engine::Node* m_mask = nullptr;

    // Guided first game.
    bool m_guide = false;
    int m_step = 0;
    int m_waiting = 0;
    engine::Node* m_guideMask = nullptr;
    engine::Sprite* m_hand = nullptr;
};
