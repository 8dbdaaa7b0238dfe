/*
 * Turns the record of one game into a JSON object and back, under the key names held in
 * CurGameSet, and leaves the disk work to CFileRD. Saving also keeps a copy in memory, and once
 * there is one, loading answers from it without touching the disk. Loading goes in stages: the
 * bytes, the JSON, the score range, then the board and tray; a record that fails a stage is
 * replaced by an empty one. The best score survives a failure of the last stage alone.
 */
#include "blocks/dragdrop/FreeSaveFile.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "blocks/common/GameSetMode.h"
#include "blocks/common/Myshape.h"
#include "common/CFileRD.h"
#include "engine/JsonRead.h"

namespace {

constexpr int kColors = 5;

}  // namespace

// Nothing read from a save may index past the shape table or put a value on the board that is
// neither empty nor a colour.
bool FreeSaveIsPlayable(const SAVE_DATA_VALUE& record) {
    for (int32_t id : record.shapeIds) {
        if (id < 0 || id > MYSHAPE_COUNT) return false;
    }
    for (int8_t v : record.cells) {
        // Cells are judged after folding, so a saved 7 passes as colour 3, while a negative value
        // comes through unfolded and is refused.
        const int shown = FreeSaveCellColor(v);
        if (shown < 0 || shown > kColors) return false;
    }
    return true;
}

// Larger values wrap onto 1 to 5: 6 gives 6 % 5 + 1 = 2, 9 gives 5 and 10 gives 1. The + 1 keeps a
// filled cell from turning into 0, which means empty.
int FreeSaveCellColor(int saved) { return saved >= 6 ? saved % kColors + 1 : saved; }

FreeSaveFile::FreeSaveFile(const char* fileName) : m_file(new CFileRD(fileName)) {}

FreeSaveFile::~FreeSaveFile() = default;

void FreeSaveFile::saveLocalData(const SAVE_DATA_VALUE& record) {
    rapidjson::StringBuffer text;
    rapidjson::Writer<rapidjson::StringBuffer> writer(text);
    writer.StartObject();
    writer.Key(CurGameSet.keySaved);
    writer.Bool(record.saved != 0);
    writer.Key(CurGameSet.keyCurrentScore);
    writer.Int(record.score);
    writer.Key(CurGameSet.keyBestScore);
    writer.Int(record.best);
    writer.Key(CurGameSet.keyCells);
    writer.StartArray();
    for (int8_t v : record.cells) writer.Int(v);
    writer.EndArray();
    writer.Key(CurGameSet.keyShapeIds);
    writer.StartArray();
    for (int32_t id : record.shapeIds) writer.Int(id);
    writer.EndArray();
    writer.EndObject();

    const int length = static_cast<int>(text.GetSize());
    m_last = record;
    m_hasLast = true;
    // The finished game goes out at once and replaces any game-in-progress record still waiting
    // for the writer thread, which would otherwise land after it and bring the finished game back.
    if (record.saved == 0) {
        m_file->WriteSoon(text.GetString(), length, false);
    } else {
        m_file->Write_v2(text.GetString(), length, false);
    }
}

SAVE_DATA_VALUE FreeSaveFile::getLocalData() {
    if (m_hasLast) return m_last;

    SAVE_DATA_VALUE record;
    char* buffer = nullptr;
    int length = 0;
    const bool whole = m_file->Read(buffer, length);
    // A file that cannot be read whole is set aside; one that reads whole but holds nothing counts
    // as no game yet and stays where it is.
    if (!whole || !buffer || length <= 0) {
        CFileRD::ReleaseBuff(buffer);
        if (!whole) m_file->SetAside();
        return record;
    }
    rapidjson::Document doc;
    engine::parseJson(doc, buffer, static_cast<size_t>(length));
    CFileRD::ReleaseBuff(buffer);
    if (doc.HasParseError() || !doc.IsObject()) {
        m_file->SetAside();
        return record;
    }

    bool wellFormed = true;
    auto member = doc.FindMember(CurGameSet.keySaved);
    record.saved = member != doc.MemberEnd() && member->value.IsTrue() ? 1 : 0;
    member = doc.FindMember(CurGameSet.keyCurrentScore);
    if (member != doc.MemberEnd()) {
        if (member->value.IsInt()) record.score = member->value.GetInt();
        else wellFormed = false;
    }
    member = doc.FindMember(CurGameSet.keyBestScore);
    // A best score of the wrong type is passed over and stays 0, without spoiling the game as a
    // bad current score does.
    if (member != doc.MemberEnd() && member->value.IsInt()) record.best = member->value.GetInt();
    // No game scores past this: a score outside it (a negative one would take gold at game over)
    // means a damaged file.
    const int32_t kMaxScore = 1000000000;
    if (record.score < 0 || record.score > kMaxScore || record.best < 0 || record.best > kMaxScore) {
        m_file->SetAside();
        return SAVE_DATA_VALUE();
    }
    member = doc.FindMember(CurGameSet.keyCells);
    if (member != doc.MemberEnd() && member->value.IsArray()) {
        const rapidjson::Value& cells = member->value;
        // Entries past the record's size are ignored, and a short array leaves the remaining cells
        // at 0.
        for (rapidjson::SizeType i = 0; i < cells.Size() && i < FREE_SAVE_CELLS; ++i) {
            if (cells[i].IsInt()) record.cells[i] = static_cast<int8_t>(cells[i].GetInt());
            else wellFormed = false;
        }
    }
    member = doc.FindMember(CurGameSet.keyShapeIds);
    if (member != doc.MemberEnd() && member->value.IsArray()) {
        const rapidjson::Value& ids = member->value;
        for (rapidjson::SizeType i = 0; i < ids.Size() && i < FREE_SAVE_SLOTS; ++i) {
            if (ids[i].IsInt()) record.shapeIds[i] = ids[i].GetInt();
            else wellFormed = false;
        }
    }
    if (!wellFormed || !FreeSaveIsPlayable(record)) {
        // The best score passed its range check above, so it can be carried into the empty record.
        const int32_t best = record.best;
        record = SAVE_DATA_VALUE();
        record.best = best;
    }
    return record;
}
