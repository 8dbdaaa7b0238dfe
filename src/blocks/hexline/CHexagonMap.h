#pragma once
// The board of the hexagon line-clear game on screen: 61 empty cell pictures and, over them, the
// pictures of the placed cells as the rules hold them.
#include "blocks/hexline/CHexagonGroup.h"

class HexBoard;

class CHexagonMap : public CHexagonGroup {
public:
    static CHexagonMap* create();
    bool init() override;
    using CHexagonGroup::init;
    bool init(int, std::function<void(int)>) { return true; }
    void ListenEvent() override {}
    bool onTouchBegan(engine::Touch*, engine::Event*) override { return true; }
    void onTouchMoved(engine::Touch*, engine::Event*) override {}
    void onTouchEnded(engine::Touch*, engine::Event*) override {}
    void onTouchCancelled(engine::Touch*, engine::Event*) override {}

    // Brings the placed pictures in line with the rules: new cells appear, removed ones shrink away.
    void sync(const HexBoard& board);
    CHexagon* placedAt(int row, int column) const;
    // Takes the picture out of the placed matrix (the caller animates and removes it).
    CHexagon* takePlaced(int row, int column);
    // A new placed picture of the colour at the cell.
    CHexagon* addPlaced(int row, int column, int colour);

private:
    std::vector<std::vector<CHexagon*>> m_placed;
};
