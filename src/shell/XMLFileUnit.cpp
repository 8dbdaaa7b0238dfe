/*
 * The setup step keeps just a file name, and the lookup does the work: load the bytes, parse them,
 * compare the children's names in turn. The failures on that path end in the same empty string, so
 * a caller can't tell a missing key from a broken file.
 */
#include "shell/XMLFileUnit.h"

#include <tinyxml2.h>

#include <cstring>

#include "engine/FileUtils.h"

bool XMLFileUnit::init(const std::string& file) {
    // A refused file leaves an earlier name in place, so lookups then go on reading the former
    // table.
    if (file.empty() || !engine::FileUtils::getInstance()->isFileExist(file)) return false;
    m_fileName = file;
    return true;
}

std::string XMLFileUnit::getStringByKey(const std::string& key) const {
    if (m_fileName.empty() || key.empty()) return std::string();
    const std::vector<unsigned char> data = engine::FileUtils::getInstance()->getDataFromFile(m_fileName);
    if (data.empty()) return std::string();

    // The texts keep their spaces and line breaks as the tables write them.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    if (doc.Parse(reinterpret_cast<const char*>(data.data()), data.size()) != tinyxml2::XML_SUCCESS)
        return std::string();
    const tinyxml2::XMLElement* root = doc.RootElement();
    if (!root) return std::string();
    for (const tinyxml2::XMLElement* child = root->FirstChildElement(); child; child = child->NextSiblingElement()) {
        if (std::strcmp(child->Name(), key.c_str()) != 0) continue;
        const char* text = child->GetText();
        // The search ends at the first match even when it has no text; a later duplicate isn't
        // tried.
        return text ? std::string(text) : std::string();
    }
    return std::string();
}
