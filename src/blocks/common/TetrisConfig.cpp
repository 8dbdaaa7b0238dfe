/*
 * Keeps the shared switches and the best score in memory and mirrors them to a small record file.
 * The constructor loads the record, and a setter that changes a value sends the whole record out
 * again through save.
 */
#include "blocks/common/TetrisConfig.h"

#include <vector>

#include "blocks/common/SettingsRecord.h"
#include "common/CFileRD.h"

TetrisConfig* TetrisConfig::instance() {
    static TetrisConfig config;
    return &config;
}

TetrisConfig::TetrisConfig(const char* fileName) : m_file(new CFileRD(fileName)) {
    const std::vector<unsigned char> payload = blocks::readFixedRecord(*m_file, RECORD_SIZE);
    if (payload.empty()) return;
    const int mode = blocks::getWordLE(payload, 0);
    const int sound = blocks::getWordLE(payload, 1);
    const int forecast = blocks::getWordLE(payload, 2);
    const int best = blocks::getWordLE(payload, 3);
    // The four values are taken together or not at all: a play mode of 4 also discards a valid
    // best score.
    const bool inRange = mode >= PLAY_LEFT && mode <= PLAY_BOTTOM && (sound == 0 || sound == 1) &&
                         (forecast == 0 || forecast == 1) && best >= 0;
    if (!inRange) return;
    m_playMode = mode;
    m_soundState = sound;
    m_forecast = forecast;
    m_bestScore = best;
}

TetrisConfig::~TetrisConfig() = default;

bool TetrisConfig::setPlayMode(int mode) {
    if (mode == m_playMode) return true;
    m_playMode = mode;
    return save();
}

bool TetrisConfig::setSoundState(int state) {
    if (state == m_soundState) return true;
    m_soundState = state;
    return save();
}

bool TetrisConfig::setBestScore(int score) {
    if (score == m_bestScore) return true;
    m_bestScore = score;
    return save();
}

// The word order 0 to 3 must match the one the constructor reads, or stored settings would change
// places.
bool TetrisConfig::save() {
    std::vector<unsigned char> payload(RECORD_SIZE, 0);
    blocks::putWordLE(payload, 0, m_playMode);
    blocks::putWordLE(payload, 1, m_soundState);
    blocks::putWordLE(payload, 2, m_forecast);
    blocks::putWordLE(payload, 3, m_bestScore);
    return m_file->WriteSoon(payload.data(), RECORD_SIZE, false);
}
