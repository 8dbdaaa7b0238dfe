#pragma once
// The click-plus-one game's save: one unfinished game kept as compact JSON in the record file
// "<mode name>.data" of the writable folder, written through the record file's deferred writer.
#include <map>
#include <memory>
#include <string>

class CFileRD;

struct AddOneSaveData {
    std::string positionPre;  // read at the start of the screen, written back unchanged
    std::string position;     // 25 cells and the hit points; empty when no game is to be resumed
    int score = 0;
    int target = 10;
    float costTime = 0.f;
    int stepCount = 0;
};

// A position text taken apart: 25 tile numbers, bottom row first, left to right, then the hit points.
struct AddOnePosition {
    int numbers[25] = {};
    int hitPoints = 0;
};

class AddOneSaveFile {
public:
    // The save file of that name; a layer made while the previous one still lives shares its
    // file, so the newer layer reads what the older one wrote last (one file has one CFileRD).
    static std::shared_ptr<AddOneSaveFile> open(const std::string& fileName);
    ~AddOneSaveFile();
    AddOneSaveFile(const AddOneSaveFile&) = delete;
    AddOneSaveFile& operator=(const AddOneSaveFile&) = delete;

    // Hands the payload to the deferred writer, unscrambled.
    void writeGameData(const AddOneSaveData& data);
    // The defaults, then what the file holds. A missing or unreadable file, an empty payload,
    // text that is not a JSON object or an empty position give the defaults; members of the
    // wrong type count as missing.
    AddOneSaveData readGameData();

    // The JSON payload of a save, members in the file's order.
    static std::string payloadOf(const AddOneSaveData& data);
    // The text of 26 values joined by ",".
    static std::string positionText(const AddOnePosition& position);
    // False unless the text is 26 decimal values: 25 tile numbers of 1 or more, then hit points
    // from 0 to 5. Anything else is no game to resume.
    static bool parsePosition(const std::string& text, AddOnePosition& out);

private:
    explicit AddOneSaveFile(const std::string& fileName);

    std::unique_ptr<CFileRD> m_file;
    // What this object last handed to the writer, for a read before the writer thread has run.
    bool m_hasLast = false;
    std::string m_last;
};
