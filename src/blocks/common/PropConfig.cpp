/*
 * Keeps two small counters in memory and in a fixed 64-byte record. The constructor loads them,
 * and each setter updates memory first and then rewrites the record, so a false result still
 * leaves the new value in memory.
 */
#include "blocks/common/PropConfig.h"

#include <vector>

#include "blocks/common/SettingsRecord.h"
#include "common/CFileRD.h"

PropConfig* PropConfig::instance() {
    static PropConfig config;
    return &config;
}

PropConfig::PropConfig(const char* fileName) : m_file(new CFileRD(fileName)) {
    const std::vector<unsigned char> payload = blocks::readFixedRecord(*m_file, RECORD_SIZE);
    if (payload.empty()) return;
    const int add = blocks::getWordLE(payload, 0);
    const int del = blocks::getWordLE(payload, 1);
    // One bad counter rejects both, so 2 and 7 load as 0 and 0. The setters do not check the
    // range; callers must stay within 0 to 3.
    if (add < 0 || add > MAX_USES || del < 0 || del > MAX_USES) return;
    m_addCell = add;
    m_delCell = del;
}

PropConfig::~PropConfig() = default;

bool PropConfig::setAddCell(int count) {
    if (count == m_addCell) return true;
    m_addCell = count;
    return save();
}

bool PropConfig::setDelCell(int count) {
    if (count == m_delCell) return true;
    m_delCell = count;
    return save();
}

bool PropConfig::save() {
    // The fourteen words after the two counters are reserved and always 0.
    std::vector<unsigned char> payload(RECORD_SIZE, 0);
    blocks::putWordLE(payload, 0, m_addCell);
    blocks::putWordLE(payload, 1, m_delCell);
    return m_file->WriteSoon(payload.data(), RECORD_SIZE, false);
}
