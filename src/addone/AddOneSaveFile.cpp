/*
 * Keeps one unfinished game as a JSON object and checks the position text inside it. open hands
 * out one shared object per file name, so two screens alive together work on the same CFileRD.
 * writeGameData remembers the payload it passes on, and readGameData takes that copy in preference
 * to the file. The position text travels through the JSON as a plain string; parsePosition is the
 * separate step that decides whether it describes a board.
 */
#include "addone/AddOneSaveFile.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <mutex>
#include <vector>

#include "addone/N2048GameSetMode.h"
#include "common/CFileRD.h"
#include "common/PUB_String.h"
#include "engine/JsonRead.h"

namespace {

constexpr int kCells = 25;
constexpr int kMaxHitPoints = 5;

std::mutex g_openLock;
// The map holds weak pointers, so it keeps no file object alive. A name whose last owner has gone
// stays as an expired entry until open fills it again.
std::map<std::string, std::weak_ptr<AddOneSaveFile>>& openFiles() {
    static std::map<std::string, std::weak_ptr<AddOneSaveFile>> files;
    return files;
}

}  // namespace

std::shared_ptr<AddOneSaveFile> AddOneSaveFile::open(const std::string& fileName) {
    std::lock_guard<std::mutex> guard(g_openLock);
    // This must stay a reference: assigning to it below updates the map entry. A name seen for the
    // first time gets an empty weak pointer here, so lock gives null and a new object is made.
    std::weak_ptr<AddOneSaveFile>& slot = openFiles()[fileName];
    std::shared_ptr<AddOneSaveFile> file = slot.lock();
    if (!file) {
        file.reset(new AddOneSaveFile(fileName));
        slot = file;
    }
    return file;
}

AddOneSaveFile::AddOneSaveFile(const std::string& fileName) : m_file(new CFileRD(fileName.c_str())) {}

// Defined here because the header only declares CFileRD, and the unique_ptr needs the whole class
// to delete it.
AddOneSaveFile::~AddOneSaveFile() = default;

std::string AddOneSaveFile::payloadOf(const AddOneSaveData& data) {
    const N2048_GAME_SET_MODE& mode = N2048_CurGameSet;
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    writer.Key(mode.keyPositionPre);
    writer.String(data.positionPre.c_str());
    writer.Key(mode.keyPosition);
    writer.String(data.position.c_str());
    writer.Key(mode.keyCurrentScore);
    writer.Int(data.score);
    writer.Key(mode.keyTarget);
    writer.Int(data.target);
    writer.Key(mode.keyCostTime);
    writer.Double(static_cast<double>(data.costTime));
    writer.Key(mode.keyStepCount);
    writer.Int(data.stepCount);
    writer.EndObject();
    return std::string(text.GetString(), text.GetSize());
}

void AddOneSaveFile::writeGameData(const AddOneSaveData& data) {
    m_last = payloadOf(data);
    m_hasLast = true;
    m_file->Write_v2(m_last.data(), static_cast<int>(m_last.size()), false);
}

AddOneSaveData AddOneSaveFile::readGameData() {
    AddOneSaveData data;
    std::string payload;
    if (m_hasLast) {
        payload = m_last;
    } else {
        char* buffer = nullptr;
        int length = 0;
        const bool whole = m_file->Read(buffer, length);
        if (whole && buffer && length > 0) payload.assign(buffer, static_cast<size_t>(length));
        CFileRD::ReleaseBuff(buffer);
        if (!whole) m_file->SetAside();
    }
    if (payload.empty()) return data;

    rapidjson::Document doc;
    engine::parseJson(doc, payload.data(), payload.size());
    if (doc.HasParseError() || !doc.IsObject()) {
        // Only text that came from the file counts against the file; the remembered payload says
        // nothing about what is on disk.
        if (!m_hasLast) m_file->SetAside();
        return data;
    }

    const N2048_GAME_SET_MODE& mode = N2048_CurGameSet;
    auto member = doc.FindMember(mode.keyPosition);
    // The position decides whether there is a game at all. Without it the other members are not
    // read and keep their defaults, such as a target of 10.
    if (member == doc.MemberEnd() || !member->value.IsString()) return data;
    data.position = member->value.GetString();
    if (data.position.empty()) return data;

    member = doc.FindMember(mode.keyPositionPre);
    if (member != doc.MemberEnd() && member->value.IsString()) data.positionPre = member->value.GetString();
    member = doc.FindMember(mode.keyTarget);
    if (member != doc.MemberEnd() && member->value.IsInt()) data.target = member->value.GetInt();
    member = doc.FindMember(mode.keyCurrentScore);
    if (member != doc.MemberEnd() && member->value.IsInt()) data.score = member->value.GetInt();
    member = doc.FindMember(mode.keyCostTime);
    if (member != doc.MemberEnd() && member->value.IsNumber())
        data.costTime = static_cast<float>(member->value.GetDouble());
    member = doc.FindMember(mode.keyStepCount);
    if (member != doc.MemberEnd() && member->value.IsInt()) data.stepCount = member->value.GetInt();
    return data;
}

std::string AddOneSaveFile::positionText(const AddOnePosition& position) {
    std::vector<std::string> values;
    for (int i = 0; i < kCells; ++i) values.push_back(PUB_strformat("%d", position.numbers[i]));
    values.push_back(PUB_strformat("%d", position.hitPoints));
    return PUB_vecto2str(values, ",");
}

bool AddOneSaveFile::parsePosition(const std::string& text, AddOnePosition& out) {
    std::vector<std::string> values;
    PUB_Split(text.c_str(), ",", values);
    if (values.size() != kCells + 1) return false;
    AddOnePosition parsed;
    for (int i = 0; i <= kCells; ++i) {
        int value = 0;
        if (PUB_atoi(values[static_cast<size_t>(i)].c_str(), value) != 0) return false;
        // The first 25 values are tiles and the last is the hit points. A 0 is therefore refused
        // as a tile but accepted in last place, where 6 is refused.
        if (i < kCells) {
            if (value < 1) return false;
            parsed.numbers[i] = value;
        } else {
            if (value < 0 || value > kMaxHitPoints) return false;
            parsed.hitPoints = value;
        }
    }
    // Copied only after all 26 values have passed, so a refused text leaves the caller's position
    // as it was.
    out = parsed;
    return true;
}
