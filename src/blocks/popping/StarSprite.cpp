/*
 * Builds the block sprites and changes their colour, taking picture, name and tint from parallel
 * tables by colour index. addStar gets a sprite from create, fits it to the grid and starts its
 * drop; attaching it to a parent is left to the caller. The scale addStar stores is what
 * runChangeColorAction later grows the block back to.
 */
#include "blocks/popping/StarSprite.h"

#include "blocks/popping/PlayScene.h"
#include "common/PUB_Random.h"
#include "engine/ActionInstant.h"
#include "engine/ActionInterval.h"

// Upper bound of addRandomStar's draw; it must stay within 1 .. STAR_COLOR_COUNT, as create
// returns null for an index past the tables.
int TotalStarColor = STAR_COLOR_COUNT;

// All the tables below share this order, so index 3 is red in each; reorder or extend them
// together.
const char* const g_starPictures[STAR_COLOR_COUNT] = {"star_b.png", "star_g.png", "star_p.png", "star_r.png",
                                                      "star_y.png"};
const char* const g_starColorNames[STAR_COLOR_COUNT] = {"blue", "green", "purple", "red", "yellow"};
const engine::Color3B g_starColorValues[STAR_COLOR_COUNT] = {
    {0, 185, 255}, {50, 190, 40}, {175, 35, 255}, {190, 20, 20}, {240, 220, 0}};
const char* const g_starNamesZh[STAR_COLOR_COUNT] = {"蓝色方块", "绿色方块", "紫色方块", "红色方块", "黄色方块"};
const char* const g_starNamesJa[STAR_COLOR_COUNT] = {"ブルーボックス", "グリーン広場", "紫色のボックス",
                                                     "赤の広場", "黄色の四角形"};
const char* const g_starNamesEn[STAR_COLOR_COUNT] = {"BlueBlock", "GreenBlock", "PurpleBlock", "RedBlock",
                                                     "YellowBlock"};

StarSprite* StarSprite::create(int col, int row, int colourIndex) {
    if (colourIndex < 0 || colourIndex >= STAR_COLOR_COUNT) return nullptr;
    StarSprite* star = new (std::nothrow) StarSprite();
    if (!star) return nullptr;
    // Done before loading the picture, so the early return on failure needs no delete.
    star->autorelease();
    if (!star->initWithFile(g_starPictures[colourIndex])) return nullptr;
    star->m_id = colourIndex;
    star->m_picture = g_starPictures[colourIndex];
    star->m_colour = g_starColorNames[colourIndex];
    star->m_colourValues = g_starColorValues[colourIndex];
    star->m_row = row;
    star->m_col = col;
    return star;
}

StarSprite* StarSprite::addStar(int col, int row, int colourIndex) {
    StarSprite* star = create(col, row, colourIndex);
    if (!star) return nullptr;
    const float width = star->getContentSize().width;
    // Width alone sets the scale: a picture twice as wide as the star size gets 0.5.
    const float scale = width > 0 ? PlayScene::getStarSize().width / width : 1.f;
    star->setScale(scale);
    star->m_scale = scale;
    star->setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    const float cell = PlayScene::getCellSize().width;
    // Starts in the middle of its column, 3.5 cells right of the origin for column 3.
    star->setPosition(engine::Vec2(PlayScene::getGridOrigin().x + cell / 2 + col * cell, DROP_FROM_Y));
    star->setLocalZOrder(100);
    engine::Action* move = engine::MoveTo::create(DROP_TIME, PlayScene::getCellPosition(col, row));
    move->setTag(MOVE_TAG);
    star->runAction(move);
    return star;
}

StarSprite* StarSprite::addRandomStar(int col, int row) {
    return addStar(col, row, PUB_GetRandWithRange(0, TotalStarColor - 1));
}

void StarSprite::changeColor(int colourIndex) {
    if (colourIndex < 0 || colourIndex >= STAR_COLOR_COUNT) return;
    m_id = colourIndex;
    m_picture = g_starPictures[colourIndex];
    m_colour = g_starColorNames[colourIndex];
    m_colourValues = g_starColorValues[colourIndex];
    setTexture(m_picture);
}

// The colour changes at once while the block has no size; it reappears after 0.1 s and is full
// size at 0.2 s. An index out of range still plays this, in the old colour.
void StarSprite::runChangeColorAction(int colourIndex) {
    setScale(0);
    changeColor(colourIndex);
    runAction(engine::Sequence::create(engine::DelayTime::create(0.1f), engine::ScaleTo::create(0.1f, m_scale)));
}
