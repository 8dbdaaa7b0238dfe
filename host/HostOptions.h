#pragma once
// The desktop host's command line.
#include <string>

struct HostOptions {
    bool headless = false;
    bool help = false;
    bool noJava = false;
    bool gallery = false;  // the host's own gallery instead of the app
    bool listScenes = false;
    bool frameStats = false;  // print each frame's update and drawing time, summed up, at the end
    std::string scene;  // a registered scene opened instead of the start menu
    // At most one of the two limits; negative: not given.
    double seconds = -1;
    long long frames = -1;
    bool seeded = false;
    long seed = 0;
    bool clockSet = false;
    long long clockSeconds = 0;
    std::string writableDir;
    std::string configFile;      // the app's settings file, passed on to the app
    std::string javaConfigFile;  // the Java part's properties
    std::string lang;            // as given; see localeForLang
    std::string snapshotDir;
    std::string scriptFile;
};

// False on a bad command line, with the reason in *error.
bool parseHostOptions(int argc, char** argv, HostOptions* options, std::string* error);
const char* hostUsage();

// The system locale for --lang: the app's own language codes stand for their usual locale
// ("zh" -> "zh_CN", "ft" -> "zh_TW", "ja" -> "ja_JP", "en" -> "en_US"); a locale such as
// "zh_HK" or "fr_FR" is taken as it is. Empty when the text is no locale.
std::string localeForLang(const std::string& lang);

// The value of "locale=" in a properties file; empty when the file or the key is missing.
std::string localeFromProperties(const std::string& path);
