/*
 * Keeps a RapidJSON document in memory and mirrors it to one record file. Init loads the file into
 * the document; the getters then read from memory alone, and each setter changes a member through
 * memberFor and calls WriteFile, which turns the whole document into text again. The document is
 * kept an object throughout, because members can be looked up and added in nothing else.
 */
#include "shell/CComonGameData.h"

#include <cmath>
#include <new>

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include "common/CFileRD.h"
#include "engine/JsonRead.h"

namespace ns_common {

namespace {
const size_t kJsonStackCapacity = 1024;
const size_t kWriteBufferStart = 256;
}  // namespace

struct CComonGameData::Json {
    rapidjson::Document doc{nullptr, kJsonStackCapacity};
};

// When the allocation fails m_json stays null; the getters then answer their default and the
// setters -1. Init's own -1 is dropped here; it also stands for a file that is still empty.
CComonGameData::CComonGameData(std::string fileName) : m_json(new (std::nothrow) Json()) {
    if (m_json) m_json->doc.SetObject();
    Init(std::move(fileName));
}

CComonGameData::~CComonGameData() = default;

int CComonGameData::Init(std::string fileName) {
    if (!m_json) return -1;
    rapidjson::Document& doc = m_json->doc;
    // Members from an earlier Init go, so the contents of two files do not mix.
    doc.SetObject();
    // One file has one record-file object at a time: the old one goes (writing what it holds) first.
    m_file.reset();
    m_file.reset(new (std::nothrow) CFileRD(fileName.c_str()));
    if (!m_file) return -1;

    char* text = nullptr;
    int length = 0;
    int result = -1;
    const bool whole = m_file->Read(text, length);
    if (whole && length >= 1) {
        rapidjson::Document read(nullptr, kJsonStackCapacity);
        engine::parseJson(read, text, static_cast<size_t>(length));
        // A file that holds no object is not kept: the store starts empty rather than carrying
        // a value that no member can be added to.
        if (!read.HasParseError() && read.IsObject()) {
            // Swap hands over the allocator with the values, so they outlive the local document.
            doc.Swap(read);
            result = 0;
        }
    }
    // Content that could not be read or used is set aside; a file read whole with length 0 has
    // nothing to keep and stays in place.
    if (result != 0 && (!whole || length >= 1)) m_file->SetAside();
    if (text) CFileRD::ReleaseBuff(text);
    return result;
}

int CComonGameData::GetIntForkey(const char* key, int defaultValue) {
    if (!m_json || !key) return defaultValue;
    const rapidjson::Document& doc = m_json->doc;
    auto member = doc.FindMember(key);
    // A number outside the int range, such as 3000000000, is not an Int and gives the default.
    return member != doc.MemberEnd() && member->value.IsInt() ? member->value.GetInt() : defaultValue;
}

double CComonGameData::GetDoubleForkey(const char* key, double defaultValue) {
    if (!m_json || !key) return defaultValue;
    const rapidjson::Document& doc = m_json->doc;
    auto member = doc.FindMember(key);
    // RapidJSON writes the double 3 as 3.0, so it is a double again after a reload; a plain 3 in
    // the file gives the default.
    return member != doc.MemberEnd() && member->value.IsDouble() ? member->value.GetDouble() : defaultValue;
}

std::string CComonGameData::GetStrForKey(const char* key, std::string defaultValue) {
    if (!m_json || !key) return defaultValue;
    const rapidjson::Document& doc = m_json->doc;
    auto member = doc.FindMember(key);
    if (member == doc.MemberEnd() || !member->value.IsString()) return defaultValue;
    return std::string(member->value.GetString(), member->value.GetStringLength());
}

namespace {

// The member of that name, added (as null) when missing.
rapidjson::Value& memberFor(rapidjson::Document& doc, const char* key) {
    auto member = doc.FindMember(key);
    if (member != doc.MemberEnd()) return member->value;
    // The name is copied into the document's allocator, so the caller's key need not outlive the
    // call.
    rapidjson::Value name(key, doc.GetAllocator());
    doc.AddMember(name, rapidjson::Value(), doc.GetAllocator());
    // AddMember appends, so the new member is the last one. Use the reference before another
    // member is added, as that may move the members.
    return (doc.MemberEnd() - 1)->value;
}

}  // namespace

int CComonGameData::SetIntForKey(const char* key, int value) {
    if (!m_json || !key) return -1;
    memberFor(m_json->doc, key).SetInt(value);
    // The result is ignored: after Uninit the change is kept in memory and the answer is still 0.
    WriteFile();
    return 0;
}

int CComonGameData::SetDoubleForKey(const char* key, double value) {
    // JSON has no NaN or infinity: the writer would stop there and cut the whole file.
    if (!m_json || !key || !std::isfinite(value)) return -1;
    memberFor(m_json->doc, key).SetDouble(value);
    WriteFile();
    return 0;
}

int CComonGameData::SetStrForKey(const char* key, std::string value) {
    if (!m_json || !key) return -1;
    rapidjson::Document& doc = m_json->doc;
    memberFor(doc, key).SetString(value.data(), static_cast<rapidjson::SizeType>(value.size()), doc.GetAllocator());
    WriteFile();
    return 0;
}

int CComonGameData::WriteFile() {
    if (!m_json || !m_file) return -1;
    rapidjson::StringBuffer buffer(nullptr, kWriteBufferStart);
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    m_json->doc.Accept(writer);
    m_file->Write_v2(buffer.GetString(), static_cast<int>(buffer.GetSize()), false);
    return 0;
}

int CComonGameData::Uninit() {
    m_file.reset();
    return 0;
}

}  // namespace ns_common
