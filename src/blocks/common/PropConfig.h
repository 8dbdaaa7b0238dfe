#pragma once
// The drag-and-drop game's fill-a-cell and empty-a-cell counters, kept in "PropConfig.dat".
#include <memory>

class CFileRD;

class PropConfig {
public:
    // The one instance, made on first use.
    static PropConfig* instance();

    // Reads the record file of that name once; a record that is not whole, not 64 bytes long or
    // holds a counter out of range is ignored and the counters start at 0.
    explicit PropConfig(const char* fileName = "PropConfig.dat");
    ~PropConfig();
    PropConfig(const PropConfig&) = delete;
    PropConfig& operator=(const PropConfig&) = delete;

    static constexpr int RECORD_SIZE = 64;
    // Each prop may be used at most this many times a game.
    static constexpr int MAX_USES = 3;

    int getAddCell() const { return m_addCell; }
    int getDelCell() const { return m_delCell; }
    // A changed value rewrites the whole record at once; an unchanged one writes nothing.
    bool setAddCell(int count);
    bool setDelCell(int count);

private:
    bool save();

    int m_addCell = 0;
    int m_delCell = 0;
    std::unique_ptr<CFileRD> m_file;
};
