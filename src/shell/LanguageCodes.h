#pragma once
// The app's extended language code, from the locale text that the Java part reports ("zh_CN",
// "es_MX", ...): 1 simplified Chinese, 2 traditional Chinese ("zh_TW", "zh_HK"), 3 Japanese,
// 4 Spanish, 5 Mexican Spanish, 6 Hindi, 7 Indonesian, 8 Vietnamese, 0 any other. The screens
// use 1 "zh", 2 "ft", 3 "ja" and "en" for every other code.
//
// The engine's own language query (engine::Application::getCurrentLanguage) answers the engine
// codes instead, where Japanese is 10; the two sets must not be mixed.
#include <string>

enum LanguageEx {
    LANGUAGE_EX_OTHER = 0,
    LANGUAGE_EX_CHINESE = 1,
    LANGUAGE_EX_TRADITIONAL_CHINESE = 2,
    LANGUAGE_EX_JAPANESE = 3,
    LANGUAGE_EX_SPANISH = 4,
    LANGUAGE_EX_MEXICAN_SPANISH = 5,
    LANGUAGE_EX_HINDI = 6,
    LANGUAGE_EX_INDONESIAN = 7,
    LANGUAGE_EX_VIETNAMESE = 8,
};

// The code of a locale text.
int getLanguageExForLocale(const std::string& locale);
// The code of the system locale, asked of the engine's Java helper from the calling thread
// (0 when it cannot be asked).
int getCurrentLanguageEx();
// The folder and text name of a code: "zh", "ft", "ja", else "en".
const char* getLanguageExFolder(int code);
