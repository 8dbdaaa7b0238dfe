#pragma once
// The result and content dictionaries of the sharing kit: named values that are texts, integers,
// doubles or nested dictionaries, kept in the order they were first set. A value type: copies are
// independent (nested dictionaries are shared read-only and replaced, never changed in place).
#include <memory>
#include <string>
#include <vector>

class ShareKitDictionary {
public:
    enum class Kind { TEXT, INTEGER, DOUBLE, DICTIONARY };

    struct Entry {
        std::string key;
        Kind kind = Kind::TEXT;
        std::string text;
        int integer = 0;
        double number = 0.0;
        std::shared_ptr<const ShareKitDictionary> dictionary;  // for Kind::DICTIONARY
    };

    // Setting a key that exists replaces its value where it stands.
    void setText(const std::string& key, const std::string& value);
    void setInteger(const std::string& key, int value);
    void setDouble(const std::string& key, double value);
    void setDictionary(const std::string& key, const ShareKitDictionary& value);
    // Copies the entry as it is, under its own key.
    void setEntry(const Entry& entry);
    bool remove(const std::string& key);

    // Null when the key is missing.
    const Entry* find(const std::string& key) const;
    // Null when the key is missing or holds no text.
    const std::string* text(const std::string& key) const;
    // The text, or "" when there is none.
    std::string textOr(const std::string& key, const std::string& fallback = "") const;

    const std::vector<Entry>& entries() const { return m_entries; }
    bool empty() const { return m_entries.empty(); }
    size_t size() const { return m_entries.size(); }

private:
    Entry& slot(const std::string& key);
    std::vector<Entry> m_entries;
};
