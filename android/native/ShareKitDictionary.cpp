/*
 * Keeps named values in a vector searched from the front. The setters get their entry from slot,
 * which is the one place that adds entries, so a key occurs at most once; the readers go through
 * find.
 */
#include "android/native/ShareKitDictionary.h"

ShareKitDictionary::Entry& ShareKitDictionary::slot(const std::string& key) {
    // Blanking the entry before reuse drops the value of its former kind, so a text replaced by an
    // integer leaves no old text behind.
    for (Entry& e : m_entries)
        if (e.key == key) {
            e = Entry();
            e.key = key;
            return e;
        }
    m_entries.emplace_back();
    m_entries.back().key = key;
    return m_entries.back();
}

void ShareKitDictionary::setText(const std::string& key, const std::string& value) {
    Entry& e = slot(key);
    e.kind = Kind::TEXT;
    e.text = value;
}

void ShareKitDictionary::setInteger(const std::string& key, int value) {
    Entry& e = slot(key);
    e.kind = Kind::INTEGER;
    e.integer = value;
}

void ShareKitDictionary::setDouble(const std::string& key, double value) {
    Entry& e = slot(key);
    e.kind = Kind::DOUBLE;
    e.number = value;
}

void ShareKitDictionary::setDictionary(const std::string& key, const ShareKitDictionary& value) {
    // Made before the slot, so that a dictionary set into itself is copied whole.
    auto nested = std::make_shared<const ShareKitDictionary>(value);
    Entry& e = slot(key);
    e.kind = Kind::DICTIONARY;
    e.dictionary = std::move(nested);
}

void ShareKitDictionary::setEntry(const Entry& entry) {
    // The argument may be an entry of this same dictionary, which slot would blank, key included;
    // the copy keeps both.
    Entry copy = entry;
    slot(entry.key) = std::move(copy);
}

bool ShareKitDictionary::remove(const std::string& key) {
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->key == key) {
            m_entries.erase(it);
            return true;
        }
    return false;
}

// The pointer leads into the vector, so a later set or remove can invalidate it.
const ShareKitDictionary::Entry* ShareKitDictionary::find(const std::string& key) const {
    for (const Entry& e : m_entries)
        if (e.key == key) return &e;
    return nullptr;
}

const std::string* ShareKitDictionary::text(const std::string& key) const {
    const Entry* e = find(key);
    return (e && e->kind == Kind::TEXT) ? &e->text : nullptr;
}

std::string ShareKitDictionary::textOr(const std::string& key, const std::string& fallback) const {
    const std::string* t = text(key);
    // A stored empty text is returned as it is; the fallback serves only a missing key or another
    // kind.
    return t ? *t : fallback;
}
