#pragma once
// Reads one value by key from a key=value text file. A line whose first character is '#' is a
// comment; a line without '=' is ignored; otherwise the key is the text before the first '=' and
// the value the text after it, each stripped of tabs, line ends, spaces and ';' at both ends, and
// a line whose key or value is then empty is ignored. The file is opened on the first lookup and
// stays open until the parser goes; lookups may come from worker threads, one at a time.
#include <stdio.h>

#include <string>

#include "netlib/CPUB_Lock.h"

class CConfigFileParser {
public:
    explicit CConfigFileParser(const char* path);
    ~CConfigFileParser();
    CConfigFileParser(const CConfigFileParser&) = delete;
    CConfigFileParser& operator=(const CConfigFileParser&) = delete;

    // 0 with out filled (zero-terminated) for the first line of the key whose value fits (its
    // length + 1 below size); lines whose value does not fit are passed over. -1 when no line
    // fits or the file cannot be opened; out is then untouched.
    int GetValueByKey(const char* key, char* out, int size);

    // Splits the line in place: key and value point into it, stripped. 0 for a key/value line,
    // -1 for a comment, a line without '=' or an empty key or value.
    static int GetKeyAndValue(char* line, char** key, char** value);

private:
    std::string m_path;
    FILE* m_file = nullptr;
    VYK_CLIENT_LIB::CPUB_Lock m_lock;
};
