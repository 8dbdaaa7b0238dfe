// Prints the road of one move of an online match, for checking cases by hand:
//   netfly_road --model classic --at 0:0=15 --at 2:1=54 --die 4 --move 0:0
// Options:
//   --model classic|fight|ludo   game model (default classic)
//   --players 4|2                player count; with 2 the colours are 0 and 2 (default 4)
//   --at C:P=POS                 plane P of colour C stands on POS (all others in their hangars)
//   --die N                      die value 1..6
//   --move C:P                   the plane to move
//   --choose C                   let the computer chooser pick the plane of colour C instead
//   --action 0|1|5               take off, move (default), or back to the hangar
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "netfly/FlyPlaneAI.h"
#include "netfly/NetFlyGameLogic.h"

namespace {

// parse() tries each index below FLY_GAME_COUNT, so this table needs a name for every model
// number, in that order. With fewer names the search would read past the end.
const char* const kModels[] = {"classic", "fight", "ludo"};
// Indexed by the kind of a road step; main() lets 0..3 through, so a new entry means widening that
// bound too.
const char* const kKinds[] = {"walk", "take-off", "jump", "flight"};
const char* const kResults[] = {"-", "stack", "strike one", "strike many", "six on blockade"};

// A die of 0 and a colour of -1 mean "not given": number() can't produce either for those options,
// so parse() can tell what is missing.
struct Options {
    int model = FLY_GAME_CLASSIC;
    int players = 4;
    int die = 0;
    int colour = -1;
    int plane = -1;
    bool choose = false;
    int action = NetFlyGameLogic::ACTION_MOVE;
    // Indexed [colour][plane]; one constant serves for both, as colours and planes each run 0..3.
    int positions[FLY_COLOR_COUNT][FLY_COLOR_COUNT] = {};
};

int usage(const char* why) {
    std::fprintf(stderr,
                 "netfly_road: %s\n"
                 "usage: netfly_road [--model classic|fight|ludo] [--players 4|2] [--at C:P=POS]...\n"
                 "                   --die N (--move C:P | --choose C) [--action 0|1|5]\n",
                 why);
    // Handed on by main() as the exit status, which sets bad options apart from a finished run.
    return 2;
}

// A whole decimal number within [lo, hi].
bool number(const std::string& text, int lo, int hi, int* out) {
    // Three characters at most keep the value within 999, so strtol cannot overflow and errno
    // needs no check.
    if (text.empty() || text.size() > 3) return false;
    char* end = nullptr;
    const long v = std::strtol(text.c_str(), &end, 10);
    // A tail such as the x in "4x" leaves end short of the terminator and is refused; *out is
    // written only on success.
    if (*end != '\0' || v < lo || v > hi) return false;
    *out = static_cast<int>(v);
    return true;
}

// "C:P" with both 0..3; the rest after the pair is handed back.
bool colourPlane(const std::string& text, int* colour, int* plane, std::string* rest) {
    // For "2:1=54" the colon is at 1 and the equals sign at 3, so p is "1" and rest is "54".
    // Without an equals sign rest is empty, which number() then refuses, so --at demands a
    // position.
    const size_t colon = text.find(':');
    if (colon == std::string::npos) return false;
    const size_t stop = text.find('=');
    const std::string p = text.substr(colon + 1, stop == std::string::npos ? std::string::npos : stop - colon - 1);
    if (rest) *rest = stop == std::string::npos ? "" : text.substr(stop + 1);
    return number(text.substr(0, colon), 0, 3, colour) && number(p, 0, 3, plane);
}

// Expects *error to be empty on entry, since the final result is read from it. Every option takes
// exactly one value, and a repeated option overrides the earlier one.
bool parse(int argc, char** argv, Options* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (i + 1 >= argc) {
            *error = "missing value after " + arg;
            return false;
        }
        const std::string value = argv[++i];
        bool ok = true;
        if (arg == "--model") {
            ok = false;
            for (int m = 0; m < FLY_GAME_COUNT; ++m)
                if (value == kModels[m] || value == std::to_string(m)) {
                    o->model = m;
                    ok = true;
                }
        } else if (arg == "--players") {
            // The range 2..4 would admit 3, which has no colour layout in main().
            ok = number(value, 2, 4, &o->players) && o->players != 3;
        } else if (arg == "--at") {
            int c = 0;
            int p = 0;
            int pos = 0;
            std::string rest;
            // Parsed into locals first, so a half-valid value never reaches the positions table.
            ok = colourPlane(value, &c, &p, &rest) && number(rest, 0, NET_FLY_POS_GOAL, &pos);
            if (ok) o->positions[c][p] = pos;
        } else if (arg == "--die") {
            ok = number(value, 1, 6, &o->die);
        } else if (arg == "--move") {
            ok = colourPlane(value, &o->colour, &o->plane, nullptr);
        } else if (arg == "--choose") {
            ok = number(value, 0, 3, &o->colour);
            // Never reset: with both --choose and --move given, the chooser picks the plane, for
            // the colour named last.
            o->choose = true;
        } else if (arg == "--action") {
            ok = number(value, 0, 5, &o->action);
        } else {
            *error = "unknown option " + arg;
            return false;
        }
        if (!ok) {
            *error = "bad value for " + arg + ": " + value;
            return false;
        }
    }
    // Checked only after the loop, because the options may come in any order.
    if (o->die == 0) *error = "--die is needed";
    else if (o->colour < 0) *error = "--move or --choose is needed";
    return error->empty();
}

void printBoard(const char* title, const NetFlyGameLogic& logic) {
    std::printf("%s", title);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) {
        std::printf("  colour %d:", c);
        for (int k = 0; k < logic.getPlaneNum(); ++k) std::printf(" %d", logic.getPlane(c, k)->getPos());
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    Options o;
    std::string error;
    if (!parse(argc, argv, &o, &error)) return usage(error.c_str());

    NetFlyGameLogic logic;
    logic.setGameModel(o.model);
    logic.setPlayerNum(o.players);
    const int four[FLY_COLOR_COUNT] = {0, 1, 2, 3};
    // With two players only the first two entries name colours; -1 fills the rest.
    const int two[FLY_COLOR_COUNT] = {0, 2, -1, -1};
    logic.setPlayerColor(o.players == 2 ? two : four);
    for (int c = 0; c < FLY_COLOR_COUNT; ++c)
        for (int k = 0; k < FLY_COLOR_COUNT; ++k) logic.getPlane(c, k)->setPos(o.positions[c][k]);
    logic.setCurPlayer(o.colour);
    logic.setDiceCount(o.die);

    if (o.choose) {
        // The chooser holds its own picture of the board, so the positions are entered a second
        // time, before planeAction() changes anything in logic.
        FlyPlaneAI ai;
        ai.setModel(o.model);
        ai.setPlayerNum(o.players);
        ai.setPlaneNum(logic.getPlaneNum());
        // The message printed below states the take-off rule as fixed text, so change both
        // together.
        ai.setCanStartCount(2);
        ai.setCurPlayer(o.colour);
        for (int c = 0; c < FLY_COLOR_COUNT; ++c)
            for (int k = 0; k < FLY_COLOR_COUNT; ++k) ai.setPlaneStatus(c, k, o.positions[c][k], o.model);
        o.plane = ai.getBestMovePlane(o.die);
        std::printf("chooser picks plane %d of colour %d (take-off on 5 or 6)\n", o.plane, o.colour);
        // A negative plane means there is nothing to move; stopping here keeps it out of the
        // positions index and planeAction().
        if (o.plane < 0) return 0;
        // Replaces any --action given, as the right action depends on where the chosen plane
        // stands.
        o.action = o.positions[o.colour][o.plane] == NET_FLY_POS_HANGAR ? NetFlyGameLogic::ACTION_TAKEOFF
                                                                       : NetFlyGameLogic::ACTION_MOVE;
    }

    std::printf("%s, colour %d plane %d, die %d, action %d\n", kModels[o.model], o.colour, o.plane, o.die, o.action);
    printBoard("before:", logic);
    // Must come before planeAction(), with the road read only afterwards.
    logic.initActionRoad();
    const std::vector<net_plane_info> struck = logic.planeAction(o.colour, o.plane, o.action);
    const std::vector<net_plane_road> road = logic.getActionRoad();
    int step = 0;
    for (const net_plane_road& r : road) {
        // Values outside the name tables fall back to entry 0, so an unknown kind prints as "walk"
        // and an unknown result as "-".
        const int kind = r.kind >= 0 && r.kind <= 3 ? r.kind : 0;
        const int result = r.result >= 0 && r.result <= 4 ? r.result : 0;
        std::printf("  %2d  pos %2d  cell %3d  %-8s  %s\n", ++step, r.position,
                    flyPlane::MapPosOf(o.colour, r.position, o.model), kKinds[kind], kResults[result]);
    }
    if (road.empty()) std::printf("  (no road)\n");
    for (const net_plane_info& s : struck)
        std::printf("struck: colour %d plane %d from %d\n", s.color, s.plane, s.position);
    printBoard("after: ", logic);
    std::printf("strikes:");
    for (int c = 0; c < FLY_COLOR_COUNT; ++c) std::printf(" %d", logic.getStrikeNum(c));
    std::printf("\n");
    // An empty road still counts as success.
    return 0;
}
