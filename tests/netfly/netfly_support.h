#pragma once
// Boards of the online rules for tests: planes put on positions by colour and index.
#include <ostream>
#include <vector>

#include "netfly/NetFlyGameLogic.h"

namespace netfly_test {

struct At {
    int colour;
    int plane;
    int pos;
};

struct Step {
    int pos;
    int result;
    int kind;
    bool operator==(const Step& o) const { return pos == o.pos && result == o.result && kind == o.kind; }
};

inline std::ostream& operator<<(std::ostream& os, const Step& s) {
    return os << "{" << s.pos << "," << s.result << "," << s.kind << "}";
}

inline std::vector<Step> stepsOf(const std::vector<net_plane_road>& road) {
    std::vector<Step> out;
    for (const net_plane_road& r : road) out.push_back(Step{r.position, r.result, r.kind});
    return out;
}

// Four players in colour order, every plane in its hangar, then the given planes placed.
inline void setBoard(NetFlyGameLogic& logic, int model, const std::vector<At>& at) {
    logic.gameReset();
    logic.setGameModel(model);
    logic.setPlayerNum(4);
    const int colours[FLY_COLOR_COUNT] = {0, 1, 2, 3};
    logic.setPlayerColor(colours);
    for (const At& a : at) logic.getPlane(a.colour, a.plane)->setPos(a.pos);
}

}  // namespace netfly_test
