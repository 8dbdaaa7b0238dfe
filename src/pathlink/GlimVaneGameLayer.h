#pragma once
// The colour-path game's play layer: shows the board of GlimVaneBoard (plates, roads, stars,
// right marks, growing hint bars) and hands it the touches; the play layout with its counters,
// the pass clock and play-time clock, the hint, pause, replay and shop buttons, the pause, hint
// offer and end-of-pass pop-ups, the win's bookkeeping and moving on; and the first-play guide
// on its fixed board with the grey masks and the finger.
#include <string>

#include "engine/Layer.h"
#include "engine/ui/Widget.h"
#include "pathlink/GlimVaneBoard.h"
#include "shell/XMLFileUnit.h"

class GlimVaneGameLayer : public engine::LayerColor {
public:
    ENGINE_CREATE_FUNC(GlimVaneGameLayer)
    bool init() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    GlimVaneBoard& getBoard() { return m_board; }
    engine::ui::Widget* getLayerWidget() const { return m_widget; }
    void setLayerWidget(const std::string& layoutFile);

    void initUI();
    void initButton(int firstTag, int lastTag);
    void initTitle();
    void initLevel();
    void initMemberValue();
    void initGameStar();
    void resetGame();

    // ---- clocks (seconds of the frames' time, which never runs backwards) ----
    void resetGameTime();
    void stopGameTime();
    void continueGameTime();
    void refreshGameTime(float dt);
    void continueWriteTime();
    void stopWriteTime();
    void refreshWriteTime(float dt);
    int getElapsedSeconds() const { return m_elapsed; }
    int getPlayedSeconds() const { return m_played; }
    bool isGameTimeRunning() const { return m_gameTimeRunning; }

    void refreshHintNum();
    void refreshGoldNum();
    void refreshCounters();

    void gameOver();
    void showEndLayer(float dt);
    void showStopLayer();
    void showHintLayer();
    void delayGoPassScene(float dt);
    void touchButton(engine::Ref* sender, engine::ui::Widget::TouchEventType type);
    bool onTouchBeganEndLayer(engine::Touch* touch, engine::Event* event);
    bool isAllPassDone() const { return m_allPassDone; }

    // ---- hint ----
    void hintOnce();

    // ---- guide ----
    void initGuideStar();
    void animationCache();
    void runFinger();
    void moveFinger(float dt);
    engine::Vec2 getFingerCDByPos(int x, int y) const;
    void createGrayLayer(int x, int y);
    void createGuideLayer();
    void checkIsFinishGuide();

    // The board's pictures brought in line with the model.
    void syncBoardPictures();

    static const char* const kName;        // "glim_vane_game_layer"
    static const char* const kStopLayer;   // "glim_vane_stop_layer"
    static const char* const kHintLayer;   // "glim_vane_hint_layer"
    static const char* const kEndLayer;    // "glim_vane_end_layer"
    static const char* const kShopLayer;   // "glim_vane_shop_layer"

private:
    bool touchBegan(engine::Touch* touch);
    void touchMoved(engine::Touch* touch);
    void touchEnded(bool cancelled);
    void afterTouchEnd(GlimVaneBoard::EndResult result, int guideStepBefore);
    engine::Node* addPopup(const char* name, const std::string& layoutFile, const int* tags, int tagCount);
    void setLabel(engine::ui::Widget* root, const char* name, const std::string& text);
    std::string text(const char* key) const;
    // One step of the hint road; false once it is whole.
    bool hintStep(float dt);
    void removeAllBoardPictures();
    engine::Node* popupOnScene(const char* name) const;

    GlimVaneBoard m_board;
    engine::ui::Widget* m_widget = nullptr;
    XMLFileUnit m_texts;
    bool m_textsLoaded = false;
    bool m_guide = false;
    bool m_allPassDone = false;
    int m_level = 0;
    int m_pass = 0;

    float m_now = 0.f;
    float m_startTime = 0.f;
    int m_elapsed = 0;
    bool m_gameTimeRunning = false;
    float m_writeStart = 0.f;
    int m_played = 0;
    bool m_writeTimeRunning = false;
    int m_hintSerial = 0;

    // What is on the screen, to be compared with the model.
    int m_shownSide = 0;
    bool m_shownNullPlates = false;
    bool m_shownStar[GlimVaneBoard::MAX_SIDE][GlimVaneBoard::MAX_SIDE] = {};
    int m_shownPlate[GlimVaneBoard::MAX_SIDE][GlimVaneBoard::MAX_SIDE];
    GlimVaneBoard::Segment m_shownSegment[GlimVaneBoard::MAX_SIDE][GlimVaneBoard::MAX_SIDE];
    GlimVaneBoard::Segment m_shownBar[GlimVaneBoard::MAX_SIDE][GlimVaneBoard::MAX_SIDE];
    bool m_shownRight[GlimVaneBoard::COLOURS] = {};
};
