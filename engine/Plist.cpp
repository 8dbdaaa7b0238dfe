/*
 * Turns plist XML text into a tree of PlistValue nodes and reads those nodes back as the type a
 * caller asks for. parsePlist hands the root dict to parseElement, which recurses through dicts
 * and arrays and builds nodes with the make functions; one ok flag, passed all the way down, ends
 * the whole parse at the first structural error. The readers convert between types where they can
 * and otherwise give the caller's fallback. Lookups that find nothing return shared empty
 * constants, so they can be chained without null checks.
 */
#include "engine/Plist.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <tinyxml2.h>

#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace engine {

namespace {

// These are handed out by reference from asDict, asArray and operator[], so they have to outlive
// every call; a local there would leave the caller a dangling reference.
const PlistValue::Dict kEmptyDict;
const PlistValue::Array kEmptyArray;
const PlistValue kNull;

// Nesting deeper than this is refused rather than followed (a hostile file must not overflow
// the stack).
const int kMaxDepth = 64;

// Leaves *out untouched on failure. Text after the number is ignored, so "12px" reads as 12, while
// "px" fails because strtod consumes nothing.
bool parseNumber(const std::string& s, double* out) {
    if (s.empty()) return false;
    char* end = nullptr;
    double d = std::strtod(s.c_str(), &end);
    // NaN and infinities (and numbers past the double range) are no number a plist of ours holds.
    if (end == s.c_str() || !std::isfinite(d)) return false;
    *out = d;
    return true;
}

// The ok flag is only ever lowered here, so the caller must set it to true first. The root has
// depth 0, so an element at depth 64 is still read and one at 65 fails the parse.
PlistValue parseElement(const tinyxml2::XMLElement* e, int depth, bool* ok) {
    if (depth > kMaxDepth) {
        *ok = false;
        return PlistValue();
    }
    std::string tag = e->Name();
    // GetText gives null for an element without text, which must not reach std::string; an empty
    // string element thus becomes "".
    const char* text = e->GetText();
    std::string s = text ? text : "";
    if (tag == "dict") {
        PlistValue::Dict dict;
        const tinyxml2::XMLElement* child = e->FirstChildElement();
        // Keys and values are siblings in turn, so each round consumes two elements. A value where
        // a key is due, or a last key without a value, fails the parse.
        while (child) {
            if (std::string(child->Name()) != "key") {
                *ok = false;
                return PlistValue();
            }
            const char* k = child->GetText();
            const tinyxml2::XMLElement* value = child->NextSiblingElement();
            if (!value) {
                *ok = false;
                return PlistValue();
            }
            // A repeated key overwrites the earlier value, so the last one wins.
            dict[k ? k : ""] = parseElement(value, depth + 1, ok);
            if (!*ok) return PlistValue();
            child = value->NextSiblingElement();
        }
        return PlistValue::makeDict(std::move(dict));
    }
    if (tag == "array") {
        PlistValue::Array array;
        for (const tinyxml2::XMLElement* child = e->FirstChildElement(); child; child = child->NextSiblingElement()) {
            array.push_back(parseElement(child, depth + 1, ok));
            if (!*ok) return PlistValue();
        }
        return PlistValue::makeArray(std::move(array));
    }
    if (tag == "integer" || tag == "real") {
        double d = 0;
        // An unreadable number becomes 0 and does not fail the parse, unlike a broken structure.
        if (!parseNumber(s, &d)) d = 0;
        return PlistValue::makeNumber(d, tag == "integer");
    }
    if (tag == "true") return PlistValue::makeBool(true);
    if (tag == "false") return PlistValue::makeBool(false);
    return PlistValue::makeString(s);  // string, date, data
}

}  // namespace

PlistValue PlistValue::makeString(const std::string& s) {
    PlistValue v;
    v.m_type = Type::STRING;
    v.m_string = s;
    return v;
}

// Integers are held as doubles too, so whole numbers beyond 2^53 may be rounded.
PlistValue PlistValue::makeNumber(double d, bool integer) {
    PlistValue v;
    v.m_type = integer ? Type::INTEGER : Type::REAL;
    v.m_number = d;
    return v;
}

PlistValue PlistValue::makeBool(bool b) {
    PlistValue v;
    v.m_type = Type::BOOLEAN;
    v.m_bool = b;
    return v;
}

PlistValue PlistValue::makeArray(Array a) {
    PlistValue v;
    v.m_type = Type::ARRAY;
    v.m_array = std::make_shared<Array>(std::move(a));
    return v;
}

PlistValue PlistValue::makeDict(Dict d) {
    PlistValue v;
    v.m_type = Type::DICT;
    v.m_dict = std::make_shared<Dict>(std::move(d));
    return v;
}

std::string PlistValue::asString(const std::string& fallback) const {
    switch (m_type) {
        case Type::STRING: return m_string;
        case Type::INTEGER: {
            // Compared in double first: 1e40 or 2^63 would make the conversion undefined.
            if (!(m_number >= -9223372036854775808.0 && m_number < 9223372036854775808.0)) {
                log("plist: the integer %g is out of range", m_number);
                return fallback;
            }
            char buf[32];
            snprintf(buf, sizeof buf, "%lld", static_cast<long long>(m_number));
            return buf;
        }
        case Type::REAL: {
            char buf[32];
            // %g keeps six significant digits: 1234567.0 comes out as "1.23457e+06".
            snprintf(buf, sizeof buf, "%g", m_number);
            return buf;
        }
        case Type::BOOLEAN: return m_bool ? "true" : "false";
        default: return fallback;
    }
}

double PlistValue::asDouble(double fallback) const {
    switch (m_type) {
        case Type::INTEGER:
        case Type::REAL: return m_number;
        case Type::BOOLEAN: return m_bool ? 1.0 : 0.0;
        case Type::STRING: {
            double d = 0;
            return parseNumber(m_string, &d) ? d : fallback;
        }
        default: return fallback;
    }
}

// Clamps before converting, since casting an out-of-range double to int is undefined: 3e9 gives
// 2147483647. Fractions are cut toward zero, so -2.7 gives -2.
int PlistValue::asInt(int fallback) const {
    double d = asDouble(double(fallback));
    if (std::isnan(d)) return fallback;
    if (d > 2147483647.0) return 2147483647;
    if (d < -2147483648.0) return -2147483647 - 1;
    return int(d);
}

float PlistValue::asFloat(float fallback) const {
    double d = asDouble(double(fallback));
    if (std::isnan(d)) return fallback;
    // Doubles reach far beyond float, so 1e300 is held at FLT_MAX.
    if (d > FLT_MAX) return FLT_MAX;
    if (d < -FLT_MAX) return -FLT_MAX;
    return float(d);
}

bool PlistValue::asBool(bool fallback) const {
    switch (m_type) {
        case Type::BOOLEAN: return m_bool;
        case Type::INTEGER:
        case Type::REAL: return m_number != 0.0;
        // The match is exact and case-sensitive. Any other string, "yes" included, is false and
        // does not yield the fallback.
        case Type::STRING: return m_string == "true" || m_string == "1" || m_string == "YES";
        default: return fallback;
    }
}

const PlistValue::Dict& PlistValue::asDict() const { return m_dict ? *m_dict : kEmptyDict; }
const PlistValue::Array& PlistValue::asArray() const { return m_array ? *m_array : kEmptyArray; }

const PlistValue& PlistValue::operator[](const std::string& key) const {
    // A value that is no dict answers like a missing key, so a["x"]["y"] ends in the null value
    // even when "x" is absent.
    if (!m_dict) return kNull;
    auto it = m_dict->find(key);
    return it != m_dict->end() ? it->second : kNull;
}

bool PlistValue::has(const std::string& key) const { return m_dict && m_dict->count(key); }

bool parsePlist(const std::string& text, PlistValue::Dict* out) {
    // Cleared first, so a failed parse leaves an empty dict and not the caller's old contents.
    out->clear();
    tinyxml2::XMLDocument doc;
    if (doc.Parse(text.c_str(), text.size()) != tinyxml2::XML_SUCCESS) return false;
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return false;
    // The plist wrapper is optional: a bare dict as root is accepted as well. Inside the wrapper
    // only the first child element is looked at.
    if (std::string(root->Name()) == "plist") root = root->FirstChildElement();
    if (!root || std::string(root->Name()) != "dict") return false;
    bool ok = true;
    PlistValue value = parseElement(root, 0, &ok);
    if (!ok) return false;
    *out = value.asDict();
    return true;
}

bool readPlistFile(const std::string& filename, PlistValue::Dict* out) {
    out->clear();
    if (filename.empty() || !FileUtils::getInstance()->isFileExist(filename)) return false;
    return parsePlist(FileUtils::getInstance()->getStringFromFile(filename), out);
}

// Spaces in the format match any run of whitespace or none, so "{10,-20}" and "{ 10 , -20 }" both
// give 10 and -20. On failure *x may already be written ("{5,a}" stores 5), so the outputs count
// only when this returns true.
bool parsePlistPoint(const std::string& text, float* x, float* y) {
    return std::sscanf(text.c_str(), " { %f , %f }", x, y) == 2 && std::isfinite(*x) && std::isfinite(*y);
}

// Expects the nested form, such as "{{0,0},{32,16}}", and succeeds only when all four numbers are
// read and finite; as with points, some outputs may be changed on failure.
bool parsePlistRect(const std::string& text, float* x, float* y, float* w, float* h) {
    return std::sscanf(text.c_str(), " { { %f , %f } , { %f , %f } }", x, y, w, h) == 4 && std::isfinite(*x) &&
           std::isfinite(*y) && std::isfinite(*w) && std::isfinite(*h);
}

}  // namespace engine
