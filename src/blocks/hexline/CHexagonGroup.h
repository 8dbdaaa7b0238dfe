#pragma once
// A piece of the hexagon line-clear game on screen, and the base of the board: a hexagon matrix of
// cell pictures. A piece is drawn from its row of the piece table; it carries its dark landing
// hint and takes its own touches: pick-up from the tray, the drag with the hint on the board
// cells under it, and the drop, which its owner layer turns into a placement.
#include <functional>
#include <vector>

#include "blocks/hexline/CHexagon.h"
#include "engine/EventDispatcher.h"

class CHexagonLayer;

// 1 while a piece is being dragged: no second piece is taken and the help, pause and prop buttons
// do nothing.
extern int g_hex_control;

class CHexagonGroup : public engine::Node {
public:
    static constexpr float TRAY_SCALE = 0.55f;
    static constexpr float LIFT = 67.5f;

    // Null for an id outside 0 to 24.
    static CHexagonGroup* create(int shapeId, int colour, std::function<void(int)> gameOverCb);
    using engine::Node::init;
    virtual bool init(int shapeId, int colour, std::function<void(int)> gameOverCb);
    // The dark hint: the same piece in colour + 7.
    virtual CHexagonGroup* clone();
    virtual void InitShape();
    virtual int GetCount() const { return m_count; }
    virtual int GetShapeId() const { return m_shapeId; }
    virtual bool IsNull() const;
    virtual void ListenEvent();
    virtual bool onTouchBegan(engine::Touch* touch, engine::Event* event);
    virtual void onTouchMoved(engine::Touch* touch, engine::Event* event);
    virtual void onTouchEnded(engine::Touch* touch, engine::Event* event);
    virtual void onTouchCancelled(engine::Touch* touch, engine::Event* event);

    // n rows of null cells, or of new pictures in the group's colour at their places.
    void InitMatrixHex(int n, bool empty);
    CHexagon* cellAt(int row, int column) const;
    std::vector<CHexagon*> cells() const;

    void setOwner(CHexagonLayer* owner) { m_owner = owner; }
    int getTraySlot() const { return m_slot; }
    void setTraySlot(int slot) { m_slot = slot; }
    const engine::Vec2& getHome() const { return m_home; }
    void setHome(const engine::Vec2& home) { m_home = home; }
    bool fits() const { return m_fits; }
    int getColour() const { return m_colour; }
    engine::Node* hint() const { return getChildByName("NodeHintName"); }

protected:
    int m_size = 0;
    std::vector<std::vector<CHexagon*>> m_matrix;
    int m_count = 0;
    int m_shapeId = 0;
    int m_colour = 0;
    int m_slot = 0;
    engine::Vec2 m_home;
    bool m_fits = false;
    std::function<void(int)> m_gameOverCb;
    CHexagonLayer* m_owner = nullptr;
};
