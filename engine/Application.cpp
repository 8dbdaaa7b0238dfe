/*
 * Registers the process's application object, launches it and works out the language from a locale
 * string. Constructing an Application makes it the instance, so start() calls the maker and then
 * finds the result through g_instance. The locale sits in one string behind a mutex, and the
 * language queries work on a copy of it. Either a maker must be set or an application constructed
 * before start() can run anything.
 */
#include "engine/Application.h"

#include <cctype>
#include <cstdlib>
#include <memory>
#include <mutex>

#include "engine/Log.h"

namespace engine {
namespace {

Application* g_instance = nullptr;
Application::Maker g_maker = nullptr;
// The object that start() made; one made by the host itself is owned by the host.
std::unique_ptr<Application> g_made;

std::mutex& localeMutex() {
    static std::mutex m;
    return m;
}

std::string& localeText() {
    // LANG is read once, on first use; a later change to the environment has no effect, while
    // setSystemLocale() overwrites the text.
    static std::string s = [] {
        const char* lang = std::getenv("LANG");
        return std::string(lang ? lang : "");
    }();
    return s;
}

// The language part of a locale: the letters before '_', '-', '.' or '@', lower-cased.
std::string languageOf(const std::string& locale) {
    std::string lang;
    for (char c : locale) {
        // "zh_TW.UTF-8" gives "zh", and "C.UTF-8" gives "c".
        if (c == '_' || c == '-' || c == '.' || c == '@') break;
        // std::tolower is undefined for negative values other than EOF, hence the cast to unsigned
        // char.
        lang.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    }
    return lang;
}

bool startsWith(const std::string& text, const char* prefix) {
    return text.compare(0, std::char_traits<char>::length(prefix), prefix) == 0;
}

}  // namespace

Application::Application() {
    if (g_instance) log("Application: a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
    // An older application that has been replaced must not unregister the newer one when it is
    // destroyed.
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

int Application::run() {
    // The flag is set before the call, so a run() made from inside the launch does not launch
    // again; it answers 1, as the result is still false. Later calls repeat the stored result.
    if (!m_launched) {
        m_launched = true;
        m_launchResult = applicationDidFinishLaunching();
    }
    return m_launchResult ? 0 : 1;
}

LanguageType Application::getCurrentLanguage() {
    const std::string locale = getSystemLocale();
    const std::string lang = languageOf(locale);
    if (lang == "zh") {
        // The region is tested on the raw locale, since languageOf() has cut it off. The two
        // specific prefixes come first because "zh_TW" would also match "zh_".
        if (startsWith(locale, "zh_TW") || startsWith(locale, "zh_HK")) return LanguageType::TRADITIONAL_CHINESE;
        if (startsWith(locale, "zh_")) return LanguageType::CHINESE;
        return LanguageType::ENGLISH;
    }
    static const struct {
        const char* code;
        LanguageType type;
    } kTable[] = {
        {"en", LanguageType::ENGLISH},    {"fr", LanguageType::FRENCH},     {"it", LanguageType::ITALIAN},
        {"de", LanguageType::GERMAN},     {"es", LanguageType::SPANISH},    {"nl", LanguageType::DUTCH},
        {"ru", LanguageType::RUSSIAN},    {"ko", LanguageType::KOREAN},     {"ja", LanguageType::JAPANESE},
        {"hu", LanguageType::HUNGARIAN},  {"pt", LanguageType::PORTUGUESE}, {"ar", LanguageType::ARABIC},
        {"nb", LanguageType::NORWEGIAN},  {"pl", LanguageType::POLISH},     {"tr", LanguageType::TURKISH},
        {"uk", LanguageType::UKRAINIAN},  {"ro", LanguageType::ROMANIAN},   {"bg", LanguageType::BULGARIAN},
    };
    for (const auto& row : kTable)
        if (lang == row.code) return row.type;
    return LanguageType::ENGLISH;
}

std::string Application::getCurrentLanguageCode() {
    std::string lang = languageOf(getSystemLocale());
    // "C" becomes "c" and an empty locale stays empty, both too short for a language; "POSIX" is
    // long enough and needs its own test.
    if (lang.size() < 2 || lang == "posix") return "en";
    for (char c : lang)
        if (c < 'a' || c > 'z') return "en";
    return lang;
}

Platform Application::getTargetPlatform() { return Platform::OS_ANDROID; }

int Application::getCurrentLanguageEx() { return 0; }

void Application::setSystemLocale(const std::string& locale) {
    std::lock_guard<std::mutex> lock(localeMutex());
    localeText() = locale;
}

std::string Application::getSystemLocale() {
    std::lock_guard<std::mutex> lock(localeMutex());
    return localeText();
}

void Application::setStartHook(Maker maker) { g_maker = maker; }

int Application::start() {
    // The maker's object registers itself in its constructor, which is why g_instance is tested
    // again below. With an instance already there, the maker is not called.
    if (!g_instance && g_maker) g_made.reset(g_maker());
    if (!g_instance) {
        log("Application: no application object to start");
        return 1;
    }
    return g_instance->run();
}

}  // namespace engine
