#pragma once
// One block shape built from a row of the shape table, and the list of shapes a game may draw.
#include <vector>

#include "engine/Ref.h"

namespace engine {
class Node;
class Sprite;
}  // namespace engine

// One occupied cell, counted from the shape's top-left corner.
struct ShapeCell {
    float row;
    float column;
};

class Shapes : public engine::Ref {
public:
    // A new shape for a shape id from 1 to 45; the caller holds the creation reference. An id
    // outside the table gives null.
    static Shapes* initShape(int id);
    ~Shapes() override;

    int id = 0;
    int family = 0;
    int rotation = 0;
    // (row, column) of each occupied cell, in the order of the table's text.
    std::vector<ShapeCell> cells;
    int largestRow = 0;     // height - 1
    int largestColumn = 0;  // width - 1
    int slot = 0;           // tray slot 1 to 3; 0 once the shape has left the tray
    int color = 0;
    int weight = 0;  // draw weight, set by ShapeFromat
    // Ids of every row of the same family, in table order, this shape's own included.
    std::vector<int> familyIds;

    // Pictures are the game screen's: one sprite per cell, and the node carrying them in the tray.
    // The shape holds a reference to each while it has them.
    void addCellSprite(engine::Sprite* sprite);
    const std::vector<engine::Sprite*>& getCellSprites() const { return m_cellSprites; }
    void clearCellSprites();
    void setTrayNode(engine::Node* node);
    engine::Node* getTrayNode() const { return m_trayNode; }

private:
    Shapes() = default;
    std::vector<engine::Sprite*> m_cellSprites;
    engine::Node* m_trayNode = nullptr;
};

// The shapes of CurGameSet's pairs whose shape id is not 0, in pair order, each with its weight;
// total is set to the sum of the weights. The caller owns the list's references.
std::vector<engine::RefPtr<Shapes>> ShapeFromat(int& total);
