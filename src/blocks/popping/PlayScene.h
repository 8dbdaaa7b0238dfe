#pragma once
// The block-popping game layer: the screen over "MainLayer.json", the grid's blocks and the
// animations of what the rules model reports (removals, fall, close, end of level), the score
// texts and praise, the level flow with its targets, revive and game over, the save file and
// progress records, and the five items.
#include <memory>
#include <string>

#include "blocks/common/GameItem.h"
#include "blocks/popping/PopBoard.h"
#include "engine/Layer.h"
#include "engine/ui/Widget.h"

namespace engine {
class ClippingNode;
class EventListenerTouchOneByOne;
class Scene;
class Sprite;
class UserDefault;
namespace ui {
class Button;
class ImageView;
class TextAtlas;
}  // namespace ui
}  // namespace engine

class PopSaveFile;
class GameItemUI;
class StarSprite;

// Process-wide values of the game.
extern int Cur_Level;       // 1 when the process starts, 0 after a game over or a new game
extern int Cur_LevelScore;  // total score when the current level began
extern bool Is_OpenSound;
extern bool Is_Continue;  // the next level set-up resumes the saved game
extern bool Is_Record;    // the next level set-up loads the progress record g_recordFileName
extern std::string g_recordFileName;

void doLuckyEvent();
void doMagicColorEvent();
void doRefreshEvent();
void doUndoEvent();
void doBreakEvent();

class PlayScene : public engine::Layer {
public:
    static constexpr int TAG = 3;
    // Item order of the counters, as the progress records keep them.
    enum Item { ITEM_MAGICCOLOR = 0, ITEM_LUCKY, ITEM_REFRESH, ITEM_UNDO, ITEM_BREAK, ITEM_RETRY, ITEM_COUNT };
    static constexpr int ITEM_LIMIT = 3;

    // The scene while it exists, else a new one.
    static engine::Scene* createScene();
    // The game layer of the scene, or null.
    static PlayScene* getInstance();
    ENGINE_CREATE_FUNC(PlayScene)

    // Grid geometry in design points.
    static engine::Size getCellSize();
    static engine::Size getStarSize();
    static engine::Vec2 getGridOrigin();
    static engine::Vec2 getCellPosition(int col, int row);
    // The praise picture for a group of that size, or null below 8.
    static const char* praisePicture(int count);

    PlayScene();
    ~PlayScene() override;
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void onExitTransitionDidStart() override;
    void update(float dt) override;
    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    virtual void onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event* event);

    using TouchType = engine::ui::Widget::TouchEventType;
    virtual void pauseCallback(engine::Ref* sender, TouchType type);
    virtual void setSoundCallback(engine::Ref* sender, TouchType type);
    virtual void aboutCallBack(engine::Ref* sender, TouchType type);
    virtual void goHomeCallback(engine::Ref* sender, TouchType type);
    virtual void helpCallback(engine::Ref* sender, TouchType type);
    virtual void startCallback(engine::Ref* sender, TouchType type);
    virtual void continueCallback(engine::Ref* sender, TouchType type);
    virtual void shareCallback(engine::Ref* sender, TouchType type);
    // The block games' leaderboard; no button of this screen calls it.
    virtual void rankingCallback(engine::Ref* sender, TouchType type);
    virtual void gameItemCallback(engine::Ref* sender, TouchType type);
    virtual void colorChangeCallback(engine::Ref* sender, TouchType type);
    virtual void toShareCallBack(engine::Ref* sender, TouchType type);
    virtual void closeDialogCallBack(engine::Ref* sender, TouchType type);
    virtual void shareActionCallBack(engine::Ref* sender, TouchType type);
    virtual void r_newGameCallBack(engine::Ref* sender, TouchType type);
    virtual void r_continueCallBack(engine::Ref* sender, TouchType type);
    virtual void r_readRecordCallBack(engine::Ref* sender, TouchType type);
    virtual std::string getRecordFileName() const { return m_recordFileName; }
    virtual void setRecordFileName(const std::string& name) { m_recordFileName = name; }
    virtual void gotoRecordListAction(float dt);

    // ---- flow ----
    void pauseGame();
    void playGameCallBack(engine::Node* node, void* code);
    void checkWinStar();
    void doRetryLevel();
    void FreeRetry();
    void resetGame();
    void gameOver();
    void initGame();
    void goHome();
    void refreshGold();
    static int GetShowCoins();

    // ---- grid and rules ----
    StarSprite* getStarByPoint(const engine::Vec2& point) const;
    int checkSameColorStars(StarSprite* star);
    void removeSameColorStars();
    void fallStar();
    void combineStar();
    void checkDeadStar();
    void checkPassLevel();
    void checkWin_Standard(int remaining);
    void addTotalScore(int points);
    int getTotalScore() const { return m_board.getTotalScore(); }
    int getTargetScore() const { return m_board.getTargetScore(); }
    int getBestScore() const { return m_board.getBestScore(); }

    // ---- score texts ----
    void updateScoreShow();
    void addScores(const engine::Vec2& point, int points, const engine::Color3B& colour);
    void addScoreTips(int count, int points, const engine::Color3B& colour, int kind);
    void cleanTips(int count, const engine::Vec2& point);
    void surplusTips(int remaining);
    void rewardTips(int bonus);

    // ---- save and records ----
    void saveGame();
    void readGameData();
    void initMap(const std::string& text);
    void saveRecord();
    void sharePlatForm(int type);
    void gotoRecordList();
    void loadRecord();
    void showSaveRecordDialog();
    void hiddenSaveRecordDialog();
    void showShareList();
    void hiddenShareList();
    void showReadRecordDialog();
    void hiddenReadRecordDialog();
    void setEnabledReadRecord(bool enabled);

    // ---- items ----
    void doLucky();
    void doMagicColor();
    void doRefresh();
    void doUndo();
    void doBreak();
    void checkGameItemEnable();
    void breakStar(StarSprite* star);
    int getItemCount(Item item) const { return m_itemGame[item]; }
    int getItemLevelCount(Item item) const { return m_itemLevel[item]; }

    // ---- what tests and the host look at ----
    PopBoard& board() { return m_board; }
    StarSprite* starAt(int col, int row) const;
    bool isTouchEnabled() const { return m_touchEnabled; }
    engine::ui::Widget* getLayout() const { return m_layout; }
    engine::Node* getEffectsNode() const { return m_effects; }
    engine::Node* getOverlay() const;
    engine::Node* getColourPanel() const { return m_colourPanel; }
    GameItemUI* getItemDialog() const { return m_itemDialog; }
    engine::Sprite* getPraise() const { return m_praise; }
    engine::Node* getTipLine() const { return m_tipLine; }
    engine::Node* getBigScore() const;
    engine::Node* getPassedMark() const;
    StarSprite* getChosenStar() const { return m_chosen; }

private:
    void initUI();
    void initGameZone();
    void showGuide();
    void guideCallBack();
    void prepareReadRecordDialog();
    void isShowReadRecordDialog(float dt);
    void removeAllStars();
    // Stops every removal, fall, end-of-level and set-up step still waiting.
    void stopPendingSteps();
    engine::Action* pending(engine::Action* action);
    void removeStar(int col, int row, int points, bool first, bool last);
    void playRemoveEffect(bool destroy);
    void playEffect(const char* file);
    void rewardScore();
    void placeStar(StarSprite* star);
    void storeItem(Item item);
    bool buyItem(Item item);
    void showChoiceOverlay(bool forBreak);
    void closeChoiceOverlay();
    void chooseStar(const engine::Vec2& point, bool forBreak);
    void clearChosen();
    void writeGameData();
    void setSetting(int key, int value);
    int getSetting(int key, int fallback) const;
    engine::Vec2 correctedPoint(engine::Touch* touch) const;

    PopBoard m_board;
    StarSprite* m_stars[PopBoard::COLUMNS * PopBoard::ROWS] = {};
    bool m_touchEnabled = true;
    StarSprite* m_touched = nullptr;
    std::vector<PopBoard::Cell> m_selection;
    int m_itemGame[ITEM_COUNT] = {};
    int m_itemLevel[ITEM_COUNT] = {};
    std::unique_ptr<PopSaveFile> m_saveFile;
    std::string m_recordFileName;
    // Bumped whenever the board is thrown away, so a step of the old board never acts on a new one.
    int m_generation = 0;

    engine::ui::Widget* m_layout = nullptr;
    engine::Layer* m_effects = nullptr;
    engine::ClippingNode* m_overlay = nullptr;
    engine::EventListenerTouchOneByOne* m_overlayListener = nullptr;
    engine::Node* m_guide = nullptr;
    GameItemUI* m_itemDialog = nullptr;
    StarSprite* m_chosen = nullptr;
    engine::ui::Button* m_soundButton = nullptr;
    engine::Sprite* m_passedMark = nullptr;
    engine::Sprite* m_praise = nullptr;
    engine::Node* m_tipLine = nullptr;
    engine::Node* m_surplusLine = nullptr;
    engine::Node* m_rewardLine = nullptr;
    engine::ui::TextAtlas* m_bigScore = nullptr;
    engine::ui::TextAtlas* m_levelNum = nullptr;
    engine::ui::TextAtlas* m_targetNum = nullptr;
    engine::ui::TextAtlas* m_currentNum = nullptr;
    engine::ui::TextAtlas* m_goldNum = nullptr;
    engine::ui::TextAtlas* m_nextLevelNum = nullptr;
    engine::ui::TextAtlas* m_nextTargetNum = nullptr;
    engine::ui::Widget* m_banner = nullptr;
    engine::ui::Widget* m_writeRecord = nullptr;
    engine::ui::Widget* m_shareList = nullptr;
    engine::ui::Widget* m_readRecord = nullptr;
    engine::ui::Widget* m_shareButton = nullptr;
    engine::ui::Button* m_itemButtons[ITEM_RETRY] = {};
    engine::ui::Widget* m_colourPanel = nullptr;
    engine::ui::Button* m_colourButtons[5] = {};
};
