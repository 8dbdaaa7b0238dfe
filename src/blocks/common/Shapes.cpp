/*
 * Turns rows of the shape table into shape objects and gathers those the current game may draw.
 * ShapeFromat walks the pairs of CurGameSet, has initShape parse each row's cell text, and adds
 * the weight that initShape leaves at 0. Shapes are reference counted, and hold counted references
 * to their pictures until they are cleared or the shape dies.
 */
#include "blocks/common/Shapes.h"

#include <algorithm>
#include <new>
#include <string>

#include "blocks/common/GameSetMode.h"
#include "blocks/common/Myshape.h"
#include "common/PUB_String.h"
#include "engine/Sprite.h"

Shapes* Shapes::initShape(int id) {
    const MYSHAPE_INFO* row = MyshapeRow(id);
    if (!row) return nullptr;
    Shapes* shape = new (std::nothrow) Shapes();
    if (!shape) return nullptr;

    // The text alternates row and column, whichever of "_" and "," separates them.
    std::string text(row->cells);
    std::replace(text.begin(), text.end(), '_', ',');
    std::vector<std::string> tokens;
    PUB_Split(text.c_str(), ",", tokens);
    std::vector<int> rows, columns;
    for (size_t i = 0; i < tokens.size(); ++i) {
        int value = 0;
        PUB_atoi(tokens[i].c_str(), value);
        (i % 2 == 0 ? rows : columns).push_back(value);
    }

    shape->id = row->id;
    shape->family = row->family;
    shape->rotation = row->rotation;
    // For the text "0_0,0_1,1_0" the rows are 0, 0, 1 and the columns 0, 1, 0, so both maxima are
    // 1.
    shape->largestRow = rows.empty() ? 0 : *std::max_element(rows.begin(), rows.end());
    shape->largestColumn = columns.empty() ? 0 : *std::max_element(columns.begin(), columns.end());
    shape->color = row->color;
    // The shorter list sets the end, so a last row number without its column adds no cell.
    for (size_t i = 0; i < rows.size() && i < columns.size(); ++i) {
        shape->cells.push_back({static_cast<float>(rows[i]), static_cast<float>(columns[i])});
    }
    for (const MYSHAPE_INFO& other : Myshape) {
        if (other.family == shape->family) shape->familyIds.push_back(other.id);
    }
    return shape;
}

Shapes::~Shapes() {
    clearCellSprites();
    setTrayNode(nullptr);
}

void Shapes::addCellSprite(engine::Sprite* sprite) {
    if (!sprite) return;
    sprite->retain();
    m_cellSprites.push_back(sprite);
}

void Shapes::clearCellSprites() {
    for (engine::Sprite* sprite : m_cellSprites) sprite->release();
    m_cellSprites.clear();
}

// The new node is retained before the old one is released, so setting the node already held cannot
// destroy it in between.
void Shapes::setTrayNode(engine::Node* node) {
    if (node) node->retain();
    if (m_trayNode) m_trayNode->release();
    m_trayNode = node;
}

std::vector<engine::RefPtr<Shapes>> ShapeFromat(int& total) {
    std::vector<engine::RefPtr<Shapes>> list;
    total = 0;
    for (const GAME_SET_SHAPE& pair : CurGameSet.shapes) {
        // Skipped pairs add nothing to total, which keeps it equal to the sum of the listed
        // weights.
        if (pair.shapeId == 0) continue;
        Shapes* shape = Shapes::initShape(pair.shapeId);
        if (!shape) continue;
        shape->weight = pair.weight;
        total += pair.weight;
        list.emplace_back(shape);
        shape->release();  // the list's reference replaces the creation one
    }
    return list;
}
