#pragma once
// One block of the block-popping grid: a sprite that knows its colour (index, picture, name and
// RGB value), its grid cell and the scale it was placed with; the five colour tables.
#include "engine/Sprite.h"
#include "engine/Types.h"

// Number of colours in use, set at every level set-up.
extern int TotalStarColor;

constexpr int STAR_COLOR_COUNT = 5;
extern const char* const g_starPictures[STAR_COLOR_COUNT];
// Two blocks share a colour exactly when they hold the same entry of this table.
extern const char* const g_starColorNames[STAR_COLOR_COUNT];
extern const engine::Color3B g_starColorValues[STAR_COLOR_COUNT];
extern const char* const g_starNamesZh[STAR_COLOR_COUNT];
extern const char* const g_starNamesJa[STAR_COLOR_COUNT];
extern const char* const g_starNamesEn[STAR_COLOR_COUNT];

class StarSprite : public engine::Sprite {
public:
    // Tag of the moves that bring a block to its cell; a new one replaces the running one.
    static constexpr int MOVE_TAG = 9;
    // Height from which new blocks drop in.
    static constexpr float DROP_FROM_Y = 1300.f;
    static constexpr float DROP_TIME = 0.36f;

    // Null for a colour outside the tables.
    static StarSprite* create(int col, int row, int colourIndex);
    // A block scaled to the block size, starting above the grid and moving to its cell.
    static StarSprite* addStar(int col, int row, int colourIndex);
    static StarSprite* addRandomStar(int col, int row);

    // Takes the tables' entries of the colour; row, column and scale stay.
    void changeColor(int colourIndex);
    // The block pops up again in its new colour.
    void runChangeColorAction(int colourIndex);

    virtual int getMyID() const { return m_id; }
    virtual void setMyID(int id) { m_id = id; }
    virtual const char* getMyPic() const { return m_picture; }
    virtual void setMyPic(const char* picture) { m_picture = picture; }
    virtual const char* getMyColor() const { return m_colour; }
    virtual void setMyColor(const char* colour) { m_colour = colour; }
    virtual engine::Color3B getMyColorValues() const { return m_colourValues; }
    virtual void setMyColorValues(const engine::Color3B& values) { m_colourValues = values; }
    virtual int getMyRow() const { return m_row; }
    virtual void setMyRow(int row) { m_row = row; }
    virtual int getMyCol() const { return m_col; }
    virtual void setMyCol(int col) { m_col = col; }
    virtual float getMyScale() const { return m_scale; }
    virtual void setMyScale(float scale) { m_scale = scale; }

    StarSprite() = default;

private:
    int m_id = 0;
    const char* m_picture = g_starPictures[0];
    const char* m_colour = g_starColorNames[0];
    engine::Color3B m_colourValues{0, 0, 0};
    int m_row = 0;
    int m_col = 0;
    float m_scale = 0.f;
};
