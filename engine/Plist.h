#pragma once
// A reader of XML property lists (sprite-frame atlases, particle files): dictionaries, arrays,
// strings, numbers, booleans; dates and data are kept as their text.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

class PlistValue {
public:
    enum class Type { NONE, STRING, INTEGER, REAL, BOOLEAN, ARRAY, DICT };
    using Dict = std::map<std::string, PlistValue>;
    using Array = std::vector<PlistValue>;

    PlistValue() = default;
    Type getType() const { return m_type; }
    bool isNull() const { return m_type == Type::NONE; }

    // Conversions in the lenient way plist readers use them: numbers from strings, "true" / "1"
    // as true; the fallback when the value doesn't convert.
    std::string asString(const std::string& fallback = std::string()) const;
    double asDouble(double fallback = 0.0) const;
    // Saturates at the float range.
    float asFloat(float fallback = 0.f) const;
    int asInt(int fallback = 0) const;
    bool asBool(bool fallback = false) const;
    const Dict& asDict() const;   // empty when not a dictionary
    const Array& asArray() const;  // empty when not an array
    // A member of a dictionary; a null value when absent.
    const PlistValue& operator[](const std::string& key) const;
    bool has(const std::string& key) const;

    static PlistValue makeString(const std::string& s);
    static PlistValue makeNumber(double d, bool integer);
    static PlistValue makeBool(bool b);
    static PlistValue makeArray(Array a);
    static PlistValue makeDict(Dict d);

private:
    Type m_type = Type::NONE;
    std::string m_string;
    double m_number = 0.0;
    bool m_bool = false;
    std::shared_ptr<Array> m_array;
    std::shared_ptr<Dict> m_dict;
};

// Parses the root dictionary of a plist file (through the search paths); false with an empty
// dictionary when the file is missing or malformed.
bool readPlistFile(const std::string& filename, PlistValue::Dict* out);
bool parsePlist(const std::string& text, PlistValue::Dict* out);

// "{x,y}" and "{{x,y},{w,h}}" as atlases write them; false when malformed.
bool parsePlistPoint(const std::string& text, float* x, float* y);
bool parsePlistRect(const std::string& text, float* x, float* y, float* w, float* h);

}  // namespace engine
