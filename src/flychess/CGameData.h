#pragma once
// The save file of a classic game, "GameData.vyk" in the writable folder: one compact JSON
// object in a record file, so that a game left at any moment can be continued.
//
//   {"FlyerIndex": current player, "CurrentPoints": die value waiting for a plane (-1: none),
//    "GameOverFlag": 1 when the game had ended,
//    "Ranks": [rank of each colour, 0 while it plays] (older saves lack it),
//    "<name>": [{"AirplaneColor": c, "AirportId": place id, "AirplaneStatus": s}, ...]}
//
// The classic layer always passes "GameData" as the name of the plane list.
#include <memory>
#include <string>
#include <vector>

class CFileRD;

// One saved plane: its colour, the id of the place it stands on and its status.
struct AirplaneInfo {
    int color = 0;
    int airportId = 0;
    int status = 0;
};

class CGameData {
public:
    static CGameData* GetInstance();

    // A save kept in the record file `fileName` of the writable folder; the app uses the one
    // instance on "GameData.vyk".
    explicit CGameData(const char* fileName);
    virtual ~CGameData();
    CGameData(const CGameData&) = delete;
    CGameData& operator=(const CGameData&) = delete;

    // Writes the position: with immediate non-zero at once and forced to storage, otherwise
    // through the file's deferred writer. 0, or -1 when the file is missing or the immediate
    // write failed (the old save then stays).
    // With ranks (FLY colour count entries) the players' ranks are kept too.
    int WriteData(const char* name, std::vector<AirplaneInfo>& planes, int flyerIndex, int curPoints,
                  int gameOver, int immediate, const int* ranks = nullptr);
    // 0 when the save reads as a JSON object; the planes of the list `name` are appended and the
    // three numbers set. A save without that list also reads as 0 and leaves everything as it
    // was. -1 for a missing, empty or damaged save.
    // With ranks, each colour's saved rank is set there, -1 where the save holds none.
    int ReadData(const char* name, std::vector<AirplaneInfo>& planes, int& flyerIndex, int& curPoints,
                 int& gameOver, int* ranks = nullptr);

    static const int kRankCount = 4;

    // The text of the last read.
    const std::string& GetBuffer() const { return buffer; }

private:
    std::string buffer;
    int length;
    std::unique_ptr<CFileRD> file;
};
