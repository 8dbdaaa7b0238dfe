#pragma once
// The block-popping game's save file ("standard.data"): one record holding the save object as
// JSON text (see PopBoard::readSave), written through the deferred writer.
#include <memory>
#include <string>

class CFileRD;
class PopBoard;

class PopSaveFile {
public:
    explicit PopSaveFile(const std::string& fileName);
    // Completes a deferred write still waiting.
    ~PopSaveFile();
    PopSaveFile(const PopSaveFile&) = delete;
    PopSaveFile& operator=(const PopSaveFile&) = delete;

    void write(const std::string& json);
    // Reads the save into the board; false (the board's values reset) when there is none. A file
    // that does not read or holds no save object is set aside before a new save can replace it.
    bool read(PopBoard& board, int startHP);

private:
    std::unique_ptr<CFileRD> m_file;
};
