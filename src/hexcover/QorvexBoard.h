#pragma once
// The rules of one pass of the hexagon cover puzzle, without the engine: the board, solution and
// tray grids in doubled coordinates, the two hit tests, the pick, drag and drop of pieces with
// their fit test, the win, and the choice of the colour a hint shows. The play layer turns
// touches into calls here and draws what the state says.
//
// Cells: (column, row), rows counting upwards; a board cell lies where column + row is odd, a
// tray cell where it is even. Board cells stand 62 x 37 px apart, tray cells half that.
#include <array>
#include <cstddef>
#include <vector>

struct QorvexPoint {
    float x = 0.f;
    float y = 0.f;
};

// The "type" of every tile of a map's layer, top tile row first; -1 for no tile or a tile
// without properties.
struct QorvexMapData {
    int width = 0;
    int height = 0;
    std::vector<int> types;
    int typeAt(int column, int tileRow) const { return types[static_cast<std::size_t>(tileRow * width + column)]; }
};

class QorvexBoard {
public:
    static constexpr int kMapColumns = 11;
    static constexpr int kMapRows = 17;
    static constexpr int kPartColumns = 19;
    static constexpr int kPartRows = 19;
    static constexpr int kColours = 13;      // values 0 to 12
    static constexpr int kFirstColour = 2;   // piece colours run 2 to 12
    static constexpr int kLastColour = 12;
    static constexpr signed char kNoCell = 0;
    static constexpr signed char kEmptyCell = 1;
    static constexpr signed char kNotToFill = 20;
    static constexpr float kCellWidth = 62.f;
    static constexpr float kCellHeight = 37.f;
    static constexpr float kPartCellWidth = 31.f;
    static constexpr float kPartCellHeight = 18.5f;
    static constexpr float kLiftAboveFinger = 100.f;
    static constexpr int kNoColour = -1;     // chosen colour: nothing in hand
    static constexpr int kTookNothing = 0;   // chosen colour: a guided touch that took nothing
    static constexpr int kNoHint = 13;       // hint colour: every colour is hinted or in place

    enum class PieceState { InTray, InHand, OnBoard };
    enum class Drop { Ignored, Snapped, Returned, Won };

    QorvexBoard();

    // Grids zero, nothing chosen or placed, no hints shown (the play layer's variable reset).
    void reset();
    // Fills the board and solution grids from the top 17 tile rows and the tray from the bottom
    // 19; the map must have passed QorvexMapReader's checks.
    void load(const QorvexMapData& map);

    // Origins from the visible size (and the banner offset for the tray), centred on the cells.
    void placeMap(float visibleWidth, float visibleHeight);
    void placePart(float visibleWidth, int bannerOffset);
    QorvexPoint mapOrigin() const { return m_mapOrigin; }
    QorvexPoint partOrigin() const { return m_partOrigin; }
    QorvexPoint mapCellPosition(int column, int row) const;
    QorvexPoint partCellPosition(int column, int row) const;
    QorvexPoint getOffsetMap() const;
    QorvexPoint getOffsetPart() const;

    // The board value under the position, -1 for none (column and row set only on success).
    int getMapBlockByPos(QorvexPoint position, int& column, int& row) const;
    // The colour of the tray piece under the position, 0 for nothing, -1 outside the tray or for a
    // piece lying on the board.
    int getPartBlockByPos(QorvexPoint position) const;
    // Lowest cell of the colour (smallest row, then smallest column); (19, 19) / (11, 17) for none.
    void getMinXYInPart(int colour, int& column, int& row) const;
    void getMinXYInMap(int colour, int& column, int& row) const;

    // Pick, drag and drop. touchBegan answers whether the touch is claimed.
    bool touchBegan(QorvexPoint position);
    void touchMoved(QorvexPoint position);
    Drop touchEnded(QorvexPoint position);
    bool isGameOver() const;

    // The first-play guide: only the step's colour is taken, and it fits only over its own cells.
    void setGuide(bool on, int step);
    bool guideOn() const { return m_guide; }
    int guideStep() const { return m_guideStep; }
    static int guideColour(int step);
    // True when every solution cell of the colour holds it (a colour without cells is in place).
    bool isColourInPlace(int colour) const;

    // Hints: the next colour to show (12 when none is left), and the colours shown so far.
    int changeHintColor();
    int hintColour() const { return m_hintColour; }
    void setHintShown(int colour);
    bool hintShown(int colour) const { return colour >= 0 && colour < kColours && m_hintShown[colour]; }

    int mapValue(int column, int row) const { return m_map[index(column, row)]; }
    int solutionValue(int column, int row) const { return m_solution[index(column, row)]; }
    int partValue(int column, int row) const { return m_part[partIndex(column, row)]; }
    bool placed(int colour) const { return colour >= 0 && colour < kColours && m_placed[colour]; }
    PieceState pieceState(int colour) const;
    int chosenColour() const { return m_chosen; }
    // Where the tray cell (0, 0) of the piece in hand or on the board would stand at full size;
    // its cell (i, j) stands 62 i, 37 j further.
    QorvexPoint piecePosition(int colour) const { return m_piecePosition[static_cast<std::size_t>(colour)]; }
    QorvexPoint pieceCellPosition(int colour, int column, int row) const;
    bool fits() const { return m_fits; }
    bool previewShown() const { return m_previewShown; }
    // Where the preview's tray cell (0, 0) stands.
    QorvexPoint previewPosition() const;
    bool finished() const { return m_finished; }
    void setFinished(bool finished) { m_finished = finished; }
    bool touchActive() const { return m_touchActive; }
    // Colours that have cells in the tray, in order.
    std::vector<int> pieceColours() const;

private:
    static int index(int column, int row) { return column * kMapRows + row; }
    static int partIndex(int column, int row) { return column * kPartRows + row; }
    void takeFromPart(QorvexPoint touch);
    void liftFromMap(int colour, QorvexPoint touch);
    void snapChosen();
    void recoverPart(int colour);

    std::array<signed char, kMapColumns * kMapRows> m_map{};
    std::array<signed char, kMapColumns * kMapRows> m_solution{};
    std::array<signed char, kPartColumns * kPartRows> m_part{};
    std::array<bool, kColours> m_placed{};
    std::array<bool, kColours> m_hintShown{};
    std::array<QorvexPoint, kColours> m_piecePosition{};
    std::array<bool, kColours> m_inHand{};
    QorvexPoint m_mapOrigin;
    QorvexPoint m_partOrigin;
    int m_chosen = kNoColour;
    QorvexPoint m_lastTouch;
    bool m_fits = false;
    QorvexPoint m_snap;  // (0, 0): none
    int m_refPartColumn = 0;
    int m_refPartRow = 0;
    int m_refMapColumn = 0;
    int m_refMapRow = 0;
    bool m_previewShown = false;
    bool m_finished = false;
    bool m_touchActive = false;
    bool m_guide = false;
    int m_guideStep = 0;
    int m_hintColour = 1;
};
