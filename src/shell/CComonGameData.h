#pragma once
// A small persistent key-value store: one JSON object in one record file, read when the store is
// made and rewritten (deferred) after every change. Values are 32-bit integers, doubles and texts.
#include <memory>
#include <string>

class CFileRD;

namespace ns_common {

class CComonGameData {
public:
    explicit CComonGameData(std::string fileName);
    virtual ~CComonGameData();
    CComonGameData(const CComonGameData&) = delete;
    CComonGameData& operator=(const CComonGameData&) = delete;

    // Opens (or creates) the record file and reads its object. 0 when the file held a JSON
    // object; -1 when it held nothing, no JSON or another kind of value, and the store then
    // starts empty.
    int Init(std::string fileName);

    // The member's value when it holds that kind (an integer is not a double); else the default.
    int GetIntForkey(const char* key, int defaultValue);
    double GetDoubleForkey(const char* key, double defaultValue);
    std::string GetStrForKey(const char* key, std::string defaultValue);

    // Replace the member (value and kind) or add it, then WriteFile. 0; -1 (nothing changed) for
    // a double that is not finite.
    int SetIntForKey(const char* key, int value);
    int SetDoubleForKey(const char* key, double value);
    int SetStrForKey(const char* key, std::string value);

    // Hands the object, as compact JSON, to the record file's deferred write. 0; -1 once the file
    // is closed.
    int WriteFile();
    // Closes the record file (what is pending is written first); later changes stay in memory.
    int Uninit();

private:
    struct Json;
    std::unique_ptr<CFileRD> m_file;
    std::unique_ptr<Json> m_json;
};

}  // namespace ns_common
