#pragma once
// Switches shared by the block games and the tetromino best score, kept in "TetrisConfig.dat".
#include <memory>

class CFileRD;

class TetrisConfig {
public:
    // The one instance, made on first use.
    static TetrisConfig* instance();

    // Reads the record file of that name once; a record that is not whole, not 16 bytes long or
    // holds a value out of range is ignored and the defaults apply.
    explicit TetrisConfig(const char* fileName = "TetrisConfig.dat");
    ~TetrisConfig();
    TetrisConfig(const TetrisConfig&) = delete;
    TetrisConfig& operator=(const TetrisConfig&) = delete;

    enum { PLAY_LEFT = 0, PLAY_RIGHT = 1, PLAY_BOTH = 2, PLAY_BOTTOM = 3 };
    static constexpr int RECORD_SIZE = 16;

    int getPlayMode() const { return m_playMode; }
    int getSoundState() const { return m_soundState; }
    int getForecast() const { return m_forecast; }
    int getBestScore() const { return m_bestScore; }
    // A changed value rewrites the whole record at once; an unchanged one writes nothing.
    // False only when a changed value could not be written (it stays changed in memory).
    bool setPlayMode(int mode);
    bool setSoundState(int state);
    bool setBestScore(int score);

private:
    bool save();

    int m_playMode = PLAY_BOTH;
    int m_soundState = 1;
    int m_forecast = 1;
    int m_bestScore = 0;
    std::unique_ptr<CFileRD> m_file;
};
