#pragma once
// The time each frame spent updating and drawing, summed up at the end of a run.
#include <chrono>
#include <string>
#include <vector>

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    void add(Clock::duration update, Clock::duration draw);
    // "N frames; update us: median M, p99 P, max X; draw us: median M, p99 P, max X".
    std::string summary() const;

private:
    std::vector<double> m_updateUs;
    std::vector<double> m_drawUs;
};
