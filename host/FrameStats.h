#pragma once
// The time each frame spent updating and drawing, summed up at the end of a run.
#include <chrono>
#include <string>
#include <vector>

class FrameStats {
public:
    using Clock = std::chrono::steady_clock;

    // A frame that built, replaced or entered a scene is counted in the totals and, apart, in
    // the scene changes; the frames after the last change are those of the scene the run ended
    // in (a game's play, when the run ends in the game).
    void add(Clock::duration update, Clock::duration draw, bool sceneChange);
    // "N frames; update us: median M, p99 P, max X; draw us: median M, p99 P, max X;
    // last scene F frames, update us: median M, p99 P, max X; K scene changes, update us max X".
    std::string summary() const;

private:
    std::vector<double> m_updateUs;
    std::vector<double> m_drawUs;
    std::vector<double> m_lastSceneUpdateUs;
    int m_sceneChanges = 0;
    double m_sceneChangeMaxUs = 0;
};
