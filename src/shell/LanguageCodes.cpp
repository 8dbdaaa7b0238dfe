/*
 * Maps the system locale text, asked of Java, to the app's language code by its prefix, and that
 * code to a folder name.
 */
#include "shell/LanguageCodes.h"

#include "android/native/JniHelper.h"

namespace {

// A text shorter than the prefix compares unequal, so an empty one matches nothing.
bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

int getLanguageExForLocale(const std::string& locale) {
    if (startsWith(locale, "zh_")) {
        // The region is tested inside the language: "zh_TW" gives 2, "zh_CN" gives 1. A bare "zh"
        // without the underscore gives 0, hence the folder "en".
        if (startsWith(locale, "zh_TW") || startsWith(locale, "zh_HK")) return LANGUAGE_EX_TRADITIONAL_CHINESE;
        return LANGUAGE_EX_CHINESE;
    }
    if (startsWith(locale, "es_")) return startsWith(locale, "es_MX") ? LANGUAGE_EX_MEXICAN_SPANISH : LANGUAGE_EX_SPANISH;
    if (startsWith(locale, "ja_")) return LANGUAGE_EX_JAPANESE;
    if (startsWith(locale, "hi_")) return LANGUAGE_EX_HINDI;
    // Java's older code for Indonesian is "in", not "id".
    if (startsWith(locale, "in_")) return LANGUAGE_EX_INDONESIAN;
    if (startsWith(locale, "vi_")) return LANGUAGE_EX_VIETNAMESE;
    return LANGUAGE_EX_OTHER;
}

int getCurrentLanguageEx() {
    return getLanguageExForLocale(engine::JniHelper::callStaticStringMethod("engine/lib/EngineHelper", "getCurrentLanguageEx"));
}

const char* getLanguageExFolder(int code) {
    switch (code) {
        case LANGUAGE_EX_CHINESE: return "zh";
        case LANGUAGE_EX_TRADITIONAL_CHINESE: return "ft";
        case LANGUAGE_EX_JAPANESE: return "ja";
        default: return "en";
    }
}
