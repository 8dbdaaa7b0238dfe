#pragma once
// Rules of the colour-path linking game: the board of star pairs, the roads the player drags
// between them (cutting the roads they cross and giving cells back when they retreat), the
// solver that orders each colour's solution path, the linked and cover counts, the win and the
// one-colour hint. A plain model: the play layer turns touches into these calls and shows the
// pictures this model says are on the board (plates, road segments, stars, right marks, hint
// bars); tests play whole boards on it.
#include <cstdint>
#include <deque>
#include <vector>

struct st_star_road {
    int32_t x;
    int32_t y;
    int32_t dir;  // from this cell back to the previous one; -1 for a road's first cell
    int32_t colour;
};

struct st_star_pos {
    int32_t x;
    int32_t y;
};

struct GlimVaneLevelEntry;

class GlimVaneBoard {
public:
    static constexpr int MAX_SIDE = 15;
    static constexpr int COLOURS = 10;
    static constexpr int EMPTY = -1;
    enum Kind { KIND_STAR = 0, KIND_DRAWING = 1, KIND_SETTLED = 2 };
    // dx, dy of direction index 0 to 3.
    static const int kDir[4][2];
    // The solver gives up on a colour after this many search steps, so that a downloaded board
    // whose solution grid admits no path cannot hold up a frame.
    static constexpr long SOLVER_STEP_BUDGET = 200000;

    enum TouchResult { TOUCH_REFUSED, TOUCH_CLAIMED };
    enum EndResult { END_NONE, END_FULL_COVER };

    // A road segment or a growing hint bar on a cell.
    struct Segment {
        int colour = -1;  // -1: none
        int dir = -1;
    };
    struct RightMarks {
        bool shown = false;
        st_star_pos first{-1, -1};
        st_star_pos last{-1, -1};
    };

    GlimVaneBoard();

    static int colourOf(int code) { return code < 0 ? -1 : code / 3; }
    static int kindOf(int code) { return code < 0 ? -1 : code % 3; }
    // The direction index i with a + dir i = b, or 4 when they are not neighbours.
    static int getDirFromTwoPoint(const st_star_pos& a, const st_star_pos& b);

    // ---- the board's life ----
    // Every grid to -1, flags, counts and pictures cleared; the board has no size yet.
    void initMemberValue();
    // Roads, solutions, cut lists, right marks, stars and plates removed (before a replay).
    void clearBoard();
    // Size N (1 to 15) with the play screen's geometry.
    void setSize(int n);
    // Size and origin of the guide board.
    void setSizeAndOrigin(int n, float originX, float originY);
    // Cells and solution from a checked level entry (stars as codes, solution lengths counted).
    void fillFromEntry(const GlimVaneLevelEntry& entry);
    // What initGameStar does after loading: the solver, the empty plates, the colour count and
    // the stars.
    void initGameStar();

    // ---- geometry ----
    int getSide() const { return m_n; }
    float getScale() const { return m_scale; }
    float getCellSize() const { return 136.f * m_scale; }
    float getPitch() const { return getCellSize() + 3.f; }
    float getOriginX() const { return m_originX; }
    float getOriginY() const { return m_originY; }
    // Centre of a cell on the screen.
    void cellCentre(int x, int y, float* px, float* py) const;
    // The cell under a screen point; false (and -1, -1) when it hits none.
    bool getXYByPos(float px, float py, int* x, int* y) const;

    // ---- solver ----
    void calTheResultRoad();
    bool calOneRoad(int colour);

    // ---- touches ----
    // The guide's filter is consulted first when the guide runs.
    TouchResult onTouchBegan(float px, float py);
    void onTouchMoved(float px, float py);
    EndResult onTouchEnded();
    // Settled like an ended drag, so a drag the system cancels leaves no drawing cells and no
    // cut road still listing cells it lost.
    EndResult onTouchCancelled();

    // ---- counts ----
    bool checkAndSetOneRoadIsFinish(int colour);
    void refreshLinkedNum();
    void refreshCoverPercent();
    bool checkColorIsLinkHint(int colour) const;
    void setStarHintRight(int colour);
    void removeStarRight(int colour);

    // ---- hint ----
    // False (nothing done, no hint used) when every colour not yet hinted matches its solution.
    bool hintOnce();
    // One step of the hint road; false once the road is whole (the hint's end was then run;
    // hintWon tells whether it completed the board).
    bool delayHintDrawRoad();
    bool hintWon() const { return m_hintWon; }
    void setHintDelayRoad();
    void delayDrawHintBottom();
    void delaySetHintFinish() { m_hintRunning = false; }
    bool isHintRunning() const { return m_hintRunning; }
    int getHintColour() const { return m_hintColour; }

    // ---- guide ----
    void setGuide(bool on) { m_guide = on; }
    bool isGuide() const { return m_guide; }
    int getGuideStep() const { return m_guideStep; }
    void setGuideStep(int step) { m_guideStep = step; }
    bool checkIsCantInGuide(float px, float py) const;
    // True when the step went on (the colour of the step was finished).
    bool checkIsFinishGuide();

    // ---- state ----
    int getCell(int x, int y) const;
    int getSolution(int x, int y) const;
    int getSolutionLength(int colour) const;
    const std::vector<st_star_road>& getRoad(int colour) const { return m_road[clampColour(colour)]; }
    const std::vector<st_star_road>& getSolutionPath(int colour) const { return m_sol[clampColour(colour)]; }
    const std::vector<st_star_pos>& getCutList(int colour) const { return m_cut[clampColour(colour)]; }
    bool isFinished(int colour) const { return m_finished[clampColour(colour)]; }
    bool isHinted(int colour) const { return m_hinted[clampColour(colour)]; }
    int getColourCount() const { return m_colourCount; }
    int getLinkedCount() const { return m_linked; }
    float getCoverPercent() const { return m_cover; }
    bool isGameOver() const { return m_gameOver; }
    void setGameOver(bool over) { m_gameOver = over; }
    bool isTouchActive() const { return m_touchActive; }
    int getCurrentColour() const { return m_curColour; }
    // The most search steps one colour took in the last solve.
    long getSolverSteps() const { return m_solverSteps; }

    // ---- pictures on the board ----
    bool hasNullPlates() const { return m_nullPlates; }
    bool hasStarPicture(int x, int y) const;
    // Colour of the plate under the cell, -1 for none.
    int getPlate(int x, int y) const;
    Segment getSegment(int x, int y) const;
    Segment getHintBar(int x, int y) const;
    const RightMarks& getRightMarks(int colour) const { return m_right[clampColour(colour)]; }

private:
    static int clampColour(int c) { return c < 0 ? 0 : (c >= COLOURS ? COLOURS - 1 : c); }
    bool inBoard(int x, int y) const { return x >= 0 && y >= 0 && x < m_n && y < m_n; }
    bool isStar(int x, int y) const { return inBoard(x, y) && kindOf(m_code[x][y]) == KIND_STAR; }
    bool sameAsSolution(int colour) const;
    void syncRightMarks(int colour);
    int findInRoad(int colour, int x, int y) const;

    void drawStar(int x, int y);
    void drawColorBottom(int x, int y, int colour);
    void removeColorBottom(int x, int y);
    void delAllBottomByColor(int colour);
    void drawSegment(int x, int y, int colour, int dir);
    void removeSegment(int x, int y);
    void drawVirtualRoad(int x, int y, int colour, int dir);
    void drawRealRoad(const st_star_road& step);
    void drawHintRoad(const st_star_road& step);
    void delOneRoad(int x, int y);
    void delAllRoadByColor(int colour);
    int delRoadAfter(int x, int y, bool removePlates);
    bool testDelRoad(int x, int y);
    void recoverTheCutVec(int x, int y);
    void recoverRoad(int colour);
    int getCurMoveDir(int x, int y) const;
    void resetDrag();
    void finishHint();

    int m_n = 0;
    float m_scale = 1.f;
    float m_originX = 0.f;
    float m_originY = 0.f;
    int m_code[MAX_SIDE][MAX_SIDE];
    int m_solution[MAX_SIDE][MAX_SIDE];
    int m_solLen[COLOURS];
    std::vector<st_star_road> m_road[COLOURS];
    std::vector<st_star_road> m_sol[COLOURS];
    bool m_visited[MAX_SIDE][MAX_SIDE];
    long m_solverSteps = 0;
    long m_colourSteps = 0;
    std::vector<st_star_pos> m_cut[COLOURS];
    bool m_recoverNeeded[COLOURS];
    bool m_cutThisDrag[COLOURS];
    bool m_finished[COLOURS];
    bool m_hinted[COLOURS];
    int m_colourCount = 0;
    int m_linked = 0;
    float m_cover = 0.f;

    bool m_touchActive = false;
    bool m_onBoard = false;
    int m_curX = -1;
    int m_curY = -1;
    int m_curColour = -1;

    bool m_hintRunning = false;
    bool m_hintWon = false;
    int m_hintColour = -1;
    int m_hintStep = 0;
    std::deque<st_star_road> m_hintQueue;
    st_star_road m_delayed{-1, -1, -1, -1};
    bool m_gameOver = false;

    bool m_guide = false;
    int m_guideStep = 0;

    bool m_nullPlates = false;
    bool m_starShown[MAX_SIDE][MAX_SIDE];
    int m_plate[MAX_SIDE][MAX_SIDE];
    Segment m_segment[MAX_SIDE][MAX_SIDE];
    Segment m_hintBar[MAX_SIDE][MAX_SIDE];
    RightMarks m_right[COLOURS];
};
