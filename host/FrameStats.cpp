/*
 * Collects frame times in microseconds and turns them into one line of text at the end. Each added
 * frame goes into the overall lists, and then either updates the scene-change figures or joins the
 * list of the current scene, which every change empties.
 */
#include "FrameStats.h"

#include <algorithm>
#include <cstdio>

namespace {

double micros(FrameStats::Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The nearest-rank percentile of sorted values.
double rank(const std::vector<double>& sorted, double fraction) {
    if (sorted.empty()) return 0;
    // The product is cut to an index: 4 values give a median at index 2, the third smallest.
    size_t i = static_cast<size_t>(fraction * static_cast<double>(sorted.size()));
    if (i >= sorted.size()) i = sorted.size() - 1;
    return sorted[i];
}

// Takes a copy, so sorting leaves the recorded frame order alone.
std::string describe(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    char text[128];
    std::snprintf(text, sizeof text, "median %.1f, p99 %.1f, max %.1f", rank(values, 0.5), rank(values, 0.99),
                  values.empty() ? 0.0 : values.back());
    return text;
}

}  // namespace

void FrameStats::add(Clock::duration update, Clock::duration draw, bool sceneChange) {
    m_updateUs.push_back(micros(update));
    m_drawUs.push_back(micros(draw));
    if (sceneChange) {
        ++m_sceneChanges;
        m_sceneChangeMaxUs = std::max(m_sceneChangeMaxUs, micros(update));
        // A run that ends on a change therefore reports 0 frames and zero times for the last
        // scene.
        m_lastSceneUpdateUs.clear();
    } else {
        m_lastSceneUpdateUs.push_back(micros(update));
    }
}

std::string FrameStats::summary() const {
    char changeMax[32];
    std::snprintf(changeMax, sizeof changeMax, "%.1f", m_sceneChangeMaxUs);
    return std::to_string(m_updateUs.size()) + " frames; update us: " + describe(m_updateUs) +
           "; draw us: " + describe(m_drawUs) + "; last scene " +
           std::to_string(m_lastSceneUpdateUs.size()) + " frames, update us: " + describe(m_lastSceneUpdateUs) + "; " +
           std::to_string(m_sceneChanges) + " scene changes, update us max " + changeMax;
}
