#include "blocks/popping/PopSaveFile.h"

#include "blocks/popping/PopBoard.h"
#include "common/CFileRD.h"

PopSaveFile::PopSaveFile(const std::string& fileName) : m_file(new CFileRD(fileName.c_str())) {}

PopSaveFile::~PopSaveFile() = default;

void PopSaveFile::write(const std::string& json) { m_file->Write_v2(json.data(), static_cast<int>(json.size()), false); }

bool PopSaveFile::read(PopBoard& board, int startHP) {
    char* data = nullptr;
    int length = 0;
    const bool whole = m_file->Read(data, length);
    const bool sound = board.readSave(data, whole && length > 0 ? static_cast<size_t>(length) : 0, startHP);
    // A failed read can still hand back its buffer.
    if (data) CFileRD::ReleaseBuff(data);
    // An empty record is no damage: a fresh device, or a save not yet written.
    if (!sound && !(whole && length == 0)) m_file->SetAside();
    return sound;
}
