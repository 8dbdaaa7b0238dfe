/*
 * Finds a value by scanning the file from its top on each lookup; nothing is cached but the open
 * file. GetValueByKey holds the lock for the whole scan, as lookups share the file position, and
 * leaves the splitting of each line to GetKeyAndValue.
 */
#include "shell/CConfigFileParser.h"

#include <stdlib.h>

#include <cstring>

namespace {

bool isStripped(char c) { return c == '\t' || c == '\n' || c == '\r' || c == ' ' || c == ';'; }

// Strips both ends in place; the result points into text.
char* strip(char* text) {
    while (*text && isStripped(*text)) ++text;
    size_t n = std::strlen(text);
    while (n > 0 && isStripped(text[n - 1])) text[--n] = '\0';
    return text;
}

}  // namespace

CConfigFileParser::CConfigFileParser(const char* path) : m_path(path ? path : "") {}

CConfigFileParser::~CConfigFileParser() {
    if (m_file) fclose(m_file);
}

int CConfigFileParser::GetKeyAndValue(char* line, char** key, char** value) {
    if (!line || !key || !value || line[0] == '#') return -1;
    char* equals = std::strchr(line, '=');
    if (!equals) return -1;
    *equals = '\0';
    // With the '=' already overwritten, each half is a string of its own: " a = b;" gives "a" and
    // "b".
    char* k = strip(line);
    char* v = strip(equals + 1);
    if (*k == '\0' || *v == '\0') return -1;
    *key = k;
    *value = v;
    return 0;
}

int CConfigFileParser::GetValueByKey(const char* key, char* out, int size) {
    if (!key || !out || size <= 0) return -1;
    m_lock.Lock();
    if (!m_file && !m_path.empty()) m_file = fopen(m_path.c_str(), "r+");
    if (!m_file) {
        m_lock.UnLock();
        return -1;
    }
    rewind(m_file);
    int result = -1;
    char* line = nullptr;
    size_t capacity = 0;
    // Whole lines, however long, so that the tail of a long line is never read as a line of its own.
    while (getline(&line, &capacity, m_file) >= 0) {
        char* k = nullptr;
        char* v = nullptr;
        if (GetKeyAndValue(line, &k, &v) != 0 || std::strcmp(k, key) != 0) continue;
        size_t n = std::strlen(v);
        // With size 8 a value of 6 characters is copied and one of 7 is passed over; the search
        // then goes on to a later line of the key.
        if (n + 1 >= static_cast<size_t>(size)) continue;
        std::memcpy(out, v, n + 1);
        result = 0;
        break;
    }
    // getline reuses one buffer for the lines and grows it as needed, so a single free is enough,
    // with or without a match.
    free(line);
    m_lock.UnLock();
    return result;
}
