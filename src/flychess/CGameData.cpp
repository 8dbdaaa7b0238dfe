/*
 * Keeps one game as a single JSON object: the turn, the pending points, the game-over flag,
 * optional ranks, and the planes in an array under a key the caller picks. Each write builds the
 * whole text anew; a read copies the file into a member buffer and parses it from there. Both
 * directions share the key constants and must change together. A file that fails to read or parse
 * is set aside and reported as -1.
 */
#include "flychess/CGameData.h"

#include <new>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common/CFileRD.h"
#include "engine/JsonRead.h"
#include "engine/Log.h"

namespace {

// Renaming a key orphans existing saves: its integers then read as 0, its ranks as -1.
const char* const kFlyerIndex = "FlyerIndex";
const char* const kCurrentPoints = "CurrentPoints";
const char* const kGameOverFlag = "GameOverFlag";
const char* const kColor = "AirplaneColor";
const char* const kAirportId = "AirportId";
const char* const kStatus = "AirplaneStatus";
const char* const kRanks = "Ranks";

// A member the writer always puts there; a save written elsewhere may lack it or hold another
// type, and then reads as 0 rather than breaking the reader.
int intMember(const rapidjson::Value& object, const char* key) {
    // IsInt is strict: 3 passes, while 3.0 or "3" reads as 0.
    auto it = object.FindMember(key);
    return it != object.MemberEnd() && it->value.IsInt() ? it->value.GetInt() : 0;
}

}  // namespace

CGameData* CGameData::GetInstance() {
    static CGameData instance("GameData.vyk");
    return &instance;
}

// A failed allocation leaves file null instead of throwing; reading and writing test for that
// first and return -1.
CGameData::CGameData(const char* fileName) : length(0), file(new (std::nothrow) CFileRD(fileName)) {}

CGameData::~CGameData() = default;

int CGameData::WriteData(const char* name, std::vector<AirplaneInfo>& planes, int flyerIndex, int curPoints,
                         int gameOver, int immediate, const int* ranks) {
    if (!file || !name) return -1;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    writer.Key(kFlyerIndex);
    writer.Int(flyerIndex);
    writer.Key(kCurrentPoints);
    writer.Int(curPoints);
    writer.Key(kGameOverFlag);
    writer.Int(gameOver);
    if (ranks) {
        writer.Key(kRanks);
        writer.StartArray();
        for (int c = 0; c < kRankCount; ++c) writer.Int(ranks[c]);
        writer.EndArray();
    }
    writer.Key(name);
    writer.StartArray();
    for (const AirplaneInfo& plane : planes) {
        writer.StartObject();
        writer.Key(kColor);
        writer.Int(plane.color);
        writer.Key(kAirportId);
        writer.Int(plane.airportId);
        writer.Key(kStatus);
        writer.Int(plane.status);
        writer.EndObject();
    }
    writer.EndArray();
    writer.EndObject();

    const int n = static_cast<int>(text.GetSize());
    if (immediate) {
        // Synced on the file's writer thread: a move's frame never waits for storage.
        if (!file->WriteSoon(text.GetString(), n, false)) {
            engine::log("GameData: the save could not be written");
            return -1;
        }
        return 0;
    }
    file->Write_v2(text.GetString(), n, false);
    return 0;
}

int CGameData::ReadData(const char* name, std::vector<AirplaneInfo>& planes, int& flyerIndex, int& curPoints,
                        int& gameOver, int* ranks) {
    // Filled before the first early return, so even a failed read leaves every rank at -1.
    if (ranks)
        for (int c = 0; c < kRankCount; ++c) ranks[c] = -1;
    if (!file || !name) return -1;
    char* raw = nullptr;
    int n = 0;
    const bool ok = file->Read(raw, n);
    if (raw) {
        // A failed read may still hand over a buffer: it counts as empty here, but is released all
        // the same.
        buffer.assign(raw, ok && n > 0 ? static_cast<size_t>(n) : 0);
        CFileRD::ReleaseBuff(raw);
    } else {
        buffer.clear();
    }
    length = static_cast<int>(buffer.size());
    if (!ok) file->SetAside();
    if (!ok || buffer.empty() || length < 1) return -1;

    rapidjson::Document doc;
    engine::parseJson(doc, buffer.data(), buffer.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        file->SetAside();
        return -1;
    }

    auto list = doc.FindMember(name);
    // Counts as success, yet flyerIndex, curPoints and gameOver keep what the caller put in them,
    // so they need values beforehand.
    if (list == doc.MemberEnd()) return 0;
    if (list->value.IsArray()) {
        for (const rapidjson::Value& entry : list->value.GetArray()) {
            if (!entry.IsObject()) continue;
            AirplaneInfo plane;
            plane.color = intMember(entry, kColor);
            plane.airportId = intMember(entry, kAirportId);
            plane.status = intMember(entry, kStatus);
            // Appends to the caller's list; planes already in it stay.
            planes.push_back(plane);
        }
    }
    flyerIndex = intMember(doc, kFlyerIndex);
    curPoints = intMember(doc, kCurrentPoints);
    gameOver = intMember(doc, kGameOverFlag);
    auto saved = doc.FindMember(kRanks);
    if (ranks && saved != doc.MemberEnd() && saved->value.IsArray() && saved->value.Size() == kRankCount) {
        for (int c = 0; c < kRankCount; ++c) {
            const rapidjson::Value& v = saved->value[static_cast<rapidjson::SizeType>(c)];
            // Checked entry by entry: 0 to kRankCount is kept, anything else becomes -1 without
            // spoiling its neighbours.
            ranks[c] = v.IsInt() && v.GetInt() >= 0 && v.GetInt() <= kRankCount ? v.GetInt() : -1;
        }
    }
    return 0;
}
