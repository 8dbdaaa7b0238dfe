#pragma once
// Reads one text by key from a packaged XML string table: a root element (any name) with one
// child element per text, the child's name being the key and its content the text. The first
// child with the key wins. Nothing is cached: every lookup reads and parses the whole file.
#include <string>

class XMLFileUnit {
public:
    XMLFileUnit() = default;
    virtual ~XMLFileUnit() = default;

    // True when the file exists on the resource search paths; its name is then kept.
    bool init(const std::string& file);
    // The text of the key; "" when init did not succeed, the file is empty or malformed, the key
    // is missing or its element has no content.
    std::string getStringByKey(const std::string& key) const;

private:
    std::string m_fileName;
};
