// Writes the colour-path game's packaged level files, res/star_skins/pub/glimVaneMap<N>.json for
// the board sizes 5, 6, 8, 9 and 10, 49 boards each, or with --check only checks them.
//
// A board is made from a random path through every cell (a serpentine shuffled by backbite
// moves), cut into colour roads of at least three cells; the ends of each road are its stars.
// It is kept only when the road set is the board's one solution that covers every cell: an
// exhaustive search (each colour's road grown from its first star, the most constrained road
// first, with dead-cell and region checks) finds no second one; boards whose proof would take
// more than a set number of search nodes are left out. The boards of a file are ordered by the
// search's node count, so later passes take more search.
//
// --check reads the files back through the game's own level reader and solver: every entry is
// a good entry of the right size, the solver orders each colour's whole path from star to star,
// the search finds that one solution and no other, and the order of growing search holds.
//
// Usage: gen_glimvane_levels [--check] [--res DIR]   (DIR: the res folder; default the source tree's)
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "pathlink/GlimVaneBoard.h"
#include "pathlink/GlimVaneLevelFile.h"

#ifndef GAME_SOURCE_ROOT
#define GAME_SOURCE_ROOT "."
#endif

namespace {

const int kSizes[] = {5, 6, 8, 9, 10};
const int kBoardsPerFile = 49;
const int kMinRoad = 3;
const int kWalk = 6;
const unsigned kThreads = 6;
// Boards whose proof takes more search than this are not made, which keeps --check quick.
const long kNodeLimit = 150000;

struct Range {
    int lo, hi;
};
// Colour counts by board size: fewer, longer roads on the larger boards are still at most ten.
Range coloursFor(int n) {
    switch (n) {
        case 5: return {3, 5};
        case 6: return {4, 6};
        case 8: return {6, 8};
        case 9: return {7, 9};
        default: return {8, 10};
    }
}

// ---- the exhaustive search ----

// Boards being made may hold many short roads before they are joined into at most ten.
constexpr int kMaxColours = 64;
using Mask = unsigned long long;

class Search {
public:
    // stars[k]: 0 or colour + 1, k = y * n + x.
    Search(int n, const std::vector<int>& stars) : m_n(n), m_owner(static_cast<size_t>(n * n), -1) {
        for (int c = 0; c < kMaxColours; ++c) m_head[c] = m_target[c] = -1;
        for (int k = 0; k < n * n; ++k) {
            const int c = stars[static_cast<size_t>(k)] - 1;
            if (c < 0) continue;
            m_owner[static_cast<size_t>(k)] = c;
            if (m_head[c] < 0)
                m_head[c] = k;
            else
                m_target[c] = k;
        }
        for (int c = 0; c < kMaxColours; ++c)
            if (m_head[c] >= 0) {
                m_colours |= Mask(1) << c;
                if (m_target[c] < 0) m_broken = true;
            }
        m_open = m_colours;
    }

    // Solutions found, stopping at two; the first is kept as owners by cell. -1 when a node
    // limit was given and the search went past it.
    int count(long nodeLimit = 0) {
        m_limit = nodeLimit;
        if (!m_broken) solve();
        return m_limit > 0 && m_nodes > m_limit ? -1 : m_found;
    }
    long nodes() const { return m_nodes; }
    const std::vector<int>& first() const { return m_first; }

private:
    int neighbours(int k, int* out) const {
        const int x = k % m_n, y = k / m_n;
        int c = 0;
        if (x > 0) out[c++] = k - 1;
        if (x < m_n - 1) out[c++] = k + 1;
        if (y > 0) out[c++] = k - m_n;
        if (y < m_n - 1) out[c++] = k + m_n;
        return c;
    }
    bool isEnd(int k) const {
        for (int c = 0; c < kMaxColours; ++c)
            if ((m_open >> c & 1) && (m_head[c] == k || m_target[c] == k)) return true;
        return false;
    }

    bool feasible() const {
        const int cells = m_n * m_n;
        int nb[4];
        for (int k = 0; k < cells; ++k) {
            if (m_owner[static_cast<size_t>(k)] >= 0) continue;
            int free = 0;
            const int m = neighbours(k, nb);
            for (int i = 0; i < m; ++i)
                if (m_owner[static_cast<size_t>(nb[i])] < 0 || isEnd(nb[i])) ++free;
            if (free < 2) return false;
        }
        std::vector<int>& region = m_region;
        std::vector<int>& stack = m_stack;
        region.assign(static_cast<size_t>(cells), -1);
        stack.clear();
        int regions = 0;
        for (int k = 0; k < cells; ++k) {
            if (m_owner[static_cast<size_t>(k)] >= 0 || region[static_cast<size_t>(k)] >= 0) continue;
            region[static_cast<size_t>(k)] = regions;
            stack.push_back(k);
            while (!stack.empty()) {
                const int v = stack.back();
                stack.pop_back();
                const int m = neighbours(v, nb);
                for (int i = 0; i < m; ++i)
                    if (m_owner[static_cast<size_t>(nb[i])] < 0 && region[static_cast<size_t>(nb[i])] < 0) {
                        region[static_cast<size_t>(nb[i])] = regions;
                        stack.push_back(nb[i]);
                    }
            }
            ++regions;
        }
        std::vector<Mask>& heads = m_heads;
        std::vector<Mask>& targets = m_targets;
        heads.assign(static_cast<size_t>(regions), 0);
        targets.assign(static_cast<size_t>(regions), 0);
        Mask direct = 0;
        for (int c = 0; c < kMaxColours; ++c) {
            if (!(m_open >> c & 1)) continue;
            int m = neighbours(m_head[c], nb);
            for (int i = 0; i < m; ++i) {
                if (nb[i] == m_target[c]) direct |= Mask(1) << c;
                if (m_owner[static_cast<size_t>(nb[i])] < 0) heads[static_cast<size_t>(region[static_cast<size_t>(nb[i])])] |= Mask(1) << c;
            }
            m = neighbours(m_target[c], nb);
            for (int i = 0; i < m; ++i)
                if (m_owner[static_cast<size_t>(nb[i])] < 0)
                    targets[static_cast<size_t>(region[static_cast<size_t>(nb[i])])] |= Mask(1) << c;
        }
        Mask reachable = direct;
        for (int r = 0; r < regions; ++r) {
            const Mask both = heads[static_cast<size_t>(r)] & targets[static_cast<size_t>(r)];
            if (both == 0) return false;
            reachable |= both;
        }
        return (reachable & m_open) == m_open;
    }

    void solve() {
        ++m_nodes;
        if (m_found >= 2 || (m_limit > 0 && m_nodes > m_limit)) return;
        if (m_open == 0) {
            for (int v : m_owner)
                if (v < 0) return;
            if (++m_found == 1) m_first = m_owner;
            return;
        }
        if (!feasible()) return;
        int best = -1, bestMoves = 5;
        int nb[4];
        for (int c = 0; c < kMaxColours; ++c) {
            if (!(m_open >> c & 1)) continue;
            int moves = 0;
            const int m = neighbours(m_head[c], nb);
            for (int i = 0; i < m; ++i)
                if (m_owner[static_cast<size_t>(nb[i])] < 0 || nb[i] == m_target[c]) ++moves;
            if (moves == 0) return;
            if (moves < bestMoves) {
                bestMoves = moves;
                best = c;
            }
        }
        const int head = m_head[best];
        const int m = neighbours(head, nb);
        for (int i = 0; i < m && m_found < 2; ++i) {
            const int next = nb[i];
            if (next == m_target[best]) {
                m_open &= ~(Mask(1) << best);
                solve();
                m_open |= Mask(1) << best;
            } else if (m_owner[static_cast<size_t>(next)] < 0) {
                m_owner[static_cast<size_t>(next)] = best;
                m_head[best] = next;
                solve();
                m_head[best] = head;
                m_owner[static_cast<size_t>(next)] = -1;
            }
        }
    }

    int m_n;
    std::vector<int> m_owner;
    int m_head[kMaxColours];
    int m_target[kMaxColours];
    Mask m_colours = 0;
    Mask m_open = 0;
    bool m_broken = false;
    int m_found = 0;
    long m_nodes = 0;
    long m_limit = 0;
    std::vector<int> m_first;
    // Scratch of the region check, kept between nodes.
    mutable std::vector<int> m_region;
    mutable std::vector<int> m_stack;
    mutable std::vector<Mask> m_heads;
    mutable std::vector<Mask> m_targets;
};

// ---- making boards ----

struct Board {
    int n = 0;
    std::vector<int> stars;
    std::vector<int> solution;
    long nodes = 0;
};

std::vector<int> starsOf(int n, const std::vector<std::vector<int>>& roads) {
    std::vector<int> stars(static_cast<size_t>(n * n), 0);
    for (size_t c = 0; c < roads.size(); ++c) {
        stars[static_cast<size_t>(roads[c].front())] = static_cast<int>(c) + 1;
        stars[static_cast<size_t>(roads[c].back())] = static_cast<int>(c) + 1;
    }
    return stars;
}

bool adjacent(int n, int a, int b) {
    const int ax = a % n, ay = a / n, bx = b % n, by = b / n;
    return (ax == bx && (ay - by == 1 || by - ay == 1)) || (ay == by && (ax - bx == 1 || bx - ax == 1));
}

// A board starts as straight rows (one road per row; two neighbouring rows may be joined at one
// side into a U while there are more rows than colours), which has one solution. It then takes a
// random walk among boards with one solution: a road's end cell is handed to the road whose end
// touches it, and the move is kept only when the board still has exactly one solution and both
// roads keep at least three cells. Half of the boards are turned a quarter (columns for rows).
bool makeBoard(int n, std::mt19937& rng, Board* out) {
    const Range range = coloursFor(n);
    const int colours = std::min(n, range.lo + static_cast<int>(rng() % static_cast<unsigned>(range.hi - range.lo + 1)));
    const bool turned = rng() % 2 == 0;
    auto cell = [n, turned](int x, int y) { return turned ? x * n + y : y * n + x; };
    std::vector<std::vector<int>> roads;
    for (int y = 0; y < n; ++y) {
        std::vector<int> row;
        for (int x = 0; x < n; ++x) row.push_back(cell(x, y));
        roads.push_back(row);
    }
    while (static_cast<int>(roads.size()) > colours) {
        const size_t i = rng() % (roads.size() - 1);
        std::vector<int> a = roads[i];
        std::vector<int> b = roads[i + 1];
        const bool left = rng() % 2 == 0;
        if (left) std::reverse(a.begin(), a.end());
        if (!adjacent(n, a.back(), b.front())) std::reverse(b.begin(), b.end());
        if (!adjacent(n, a.back(), b.front())) return false;
        a.insert(a.end(), b.begin(), b.end());
        roads[i] = a;
        roads.erase(roads.begin() + static_cast<long>(i) + 1);
    }
    if (Search(n, starsOf(n, roads)).count(kNodeLimit) != 1) return false;
    const int attempts = kWalk * n * n;
    for (int step = 0; step < attempts; ++step) {
        const size_t a = rng() % roads.size();
        const bool front = rng() % 2 == 0;
        const int end = front ? roads[a].front() : roads[a].back();
        size_t b = roads.size();
        bool bFront = false;
        for (size_t k = 0; k < roads.size() && b == roads.size(); ++k) {
            if (k == a || roads[k].size() <= static_cast<size_t>(kMinRoad)) continue;
            const bool f = rng() % 2 == 0;
            for (int t = 0; t < 2; ++t) {
                const bool useFront = (t == 0) == f;
                if (adjacent(n, end, useFront ? roads[k].front() : roads[k].back())) {
                    b = k;
                    bFront = useFront;
                    break;
                }
            }
        }
        if (b == roads.size()) continue;
        std::vector<std::vector<int>> next = roads;
        const int moved = bFront ? next[b].front() : next[b].back();
        if (bFront)
            next[b].erase(next[b].begin());
        else
            next[b].pop_back();
        if (front)
            next[a].insert(next[a].begin(), moved);
        else
            next[a].push_back(moved);
        if (Search(n, starsOf(n, next)).count(kNodeLimit) == 1) roads.swap(next);
    }
    for (const auto& r : roads)
        if (static_cast<int>(r.size()) < kMinRoad) return false;
    std::shuffle(roads.begin(), roads.end(), rng);
    Board b;
    b.n = n;
    b.stars = starsOf(n, roads);
    b.solution.assign(static_cast<size_t>(n * n), 0);
    for (size_t c = 0; c < roads.size(); ++c)
        for (int k : roads[c]) b.solution[static_cast<size_t>(k)] = static_cast<int>(c) + 1;
    Search search(n, b.stars);
    if (search.count(kNodeLimit) != 1) return false;
    b.nodes = search.nodes();
    *out = std::move(b);
    return true;
}

std::string joined(const std::vector<int>& values) {
    std::string s;
    for (size_t k = 0; k < values.size(); ++k) {
        if (k) s += ';';
        s += std::to_string(values[k]);
    }
    return s;
}

std::string filePath(const std::string& res, int n) {
    return res + "/star_skins/pub/glimVaneMap" + std::to_string(n) + ".json";
}

bool writeFile(const std::string& res, int n, const std::vector<Board>& boards) {
    std::ostringstream out;
    out << "[\n  \"glimVaneMap" << n << ": " << boards.size() << " boards, each with one covering solution\"";
    for (size_t k = 0; k < boards.size(); ++k)
        out << ",\n  [" << k + 1 << ", " << n << ", \"" << joined(boards[k].stars) << "\", \""
            << joined(boards[k].solution) << "\"]";
    out << "\n]\n";
    std::ofstream file(filePath(res, n), std::ios::binary);
    file << out.str();
    return static_cast<bool>(file);
}

// Board k of a size is made from its own seed, so the files come out the same whatever the
// threads' timing.
int generate(const std::string& res) {
    for (int n : kSizes) {
        std::vector<Board> boards(static_cast<size_t>(kBoardsPerFile));
        std::atomic<int> next{0};
        std::atomic<long> tries{0};
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < kThreads; ++t)
            workers.emplace_back([&] {
                for (int k = next++; k < kBoardsPerFile; k = next++) {
                    std::mt19937 rng(static_cast<unsigned>(n * 1000 + k));
                    do ++tries;
                    while (!makeBoard(n, rng, &boards[static_cast<size_t>(k)]));
                }
            });
        for (std::thread& w : workers) w.join();
        std::stable_sort(boards.begin(), boards.end(), [](const Board& a, const Board& b) { return a.nodes < b.nodes; });
        if (!writeFile(res, n, boards)) {
            fprintf(stderr, "cannot write %s\n", filePath(res, n).c_str());
            return 1;
        }
        printf("%s: %d boards from %ld tries\n", filePath(res, n).c_str(), kBoardsPerFile, tries.load());
        fflush(stdout);
    }
    return 0;
}

// ---- checking ----

bool checkEntry(const std::string& text, int n, int index, long* nodes, std::string* why) {
    GlimVaneLevelEntry entry;
    if (!GlimVaneLevelFile::parseEntry(text, index, &entry, why)) return false;
    if (entry.side != n) {
        *why = "the side is " + std::to_string(entry.side);
        return false;
    }
    GlimVaneBoard board;
    board.fillFromEntry(entry);
    board.initGameStar();
    for (int c = 0; c < GlimVaneBoard::COLOURS; ++c) {
        const int length = board.getSolutionLength(c);
        const std::vector<st_star_road>& path = board.getSolutionPath(c);
        if (length == 0 && path.empty()) continue;
        if (static_cast<int>(path.size()) != length || length < 2) {
            *why = "the solver finds no whole path of colour " + std::to_string(c);
            return false;
        }
    }
    Search search(n, entry.stars);
    const int found = search.count();
    if (found != 1) {
        *why = found == 0 ? "no covering solution" : "more than one solution";
        return false;
    }
    for (size_t k = 0; k < entry.solution.size(); ++k)
        if (search.first()[k] + 1 != entry.solution[k]) {
            *why = "the one solution is not the stated one";
            return false;
        }
    *nodes = search.nodes();
    return true;
}

// The entries are checked on several threads; the report comes out in file order.
int check(const std::string& res) {
    int faults = 0;
    for (int n : kSizes) {
        const std::string path = filePath(res, n);
        std::ifstream in(path, std::ios::binary);
        std::ostringstream read;
        read << in.rdbuf();
        if (!in) {
            printf("%s: missing\n", path.c_str());
            ++faults;
            continue;
        }
        const std::string text = read.str();
        GlimVaneLevelEntry probe;
        std::string why;
        if (GlimVaneLevelFile::parseEntry(text, kBoardsPerFile + 1, &probe, &why) || why != "no such entry") {
            printf("%s: not %d boards\n", path.c_str(), kBoardsPerFile);
            ++faults;
        }
        std::vector<long> nodes(static_cast<size_t>(kBoardsPerFile + 1), 0);
        std::vector<std::string> reasons(static_cast<size_t>(kBoardsPerFile + 1));
        std::vector<char> good(static_cast<size_t>(kBoardsPerFile + 1), 0);
        std::atomic<int> next{1};
        std::vector<std::thread> workers;
        for (unsigned t = 0; t < kThreads; ++t)
            workers.emplace_back([&] {
                for (int e = next++; e <= kBoardsPerFile; e = next++) {
                    const size_t i = static_cast<size_t>(e);
                    good[i] = checkEntry(text, n, e, &nodes[i], &reasons[i]) ? 1 : 0;
                }
            });
        for (std::thread& w : workers) w.join();
        long previous = 0;
        for (int e = 1; e <= kBoardsPerFile; ++e) {
            const size_t i = static_cast<size_t>(e);
            if (!good[i]) {
                printf("%s: entry %d: %s\n", path.c_str(), e, reasons[i].c_str());
                ++faults;
                continue;
            }
            if (nodes[i] < previous) {
                printf("%s: entry %d takes less search than the one before\n", path.c_str(), e);
                ++faults;
            }
            previous = nodes[i];
        }
    }
    if (faults == 0) printf("all level files check\n");
    return faults == 0 ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    bool checkOnly = false;
    std::string res = std::string(GAME_SOURCE_ROOT) + "/res";
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--check") == 0) {
            checkOnly = true;
        } else if (std::strcmp(argv[i], "--res") == 0 && i + 1 < argc) {
            res = argv[++i];
        } else {
            fprintf(stderr, "usage: gen_glimvane_levels [--check] [--res DIR]\n");
            return 2;
        }
    }
    return checkOnly ? check(res) : generate(res);
}
