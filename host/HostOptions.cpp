/*
 * Reads the command line from left to right into the options struct, stopping at the first bad
 * argument with a message. Number helpers accept a text only if all of it is a number, and range
 * checks follow at each option. The two run limits are compared after the loop, so their order
 * does not matter. The locale functions serve the language option and the properties file, and
 * answer with an empty string when they find nothing usable.
 */
#include "HostOptions.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <fstream>

namespace {

bool parseNumber(const std::string& text, double* out) {
    // Without this check strtod would stop at once on the end of the text, which would pass below
    // as the number 0.
    if (text.empty()) return false;
    // strtod sets errno on a range error but does not clear it, so an older error would otherwise
    // reject a good number.
    errno = 0;
    char* end = nullptr;
    double v = std::strtod(text.c_str(), &end);
    // Text left over is an error: "1.5" passes, "5s" stops at the s and fails. strtod also reads
    // "inf" and "nan", which the finite test turns away.
    if (errno != 0 || *end != '\0' || !std::isfinite(v)) return false;
    *out = v;
    return true;
}

// Base 10 throughout: "010" is 10, and "0x10" fails at the x. A value outside the range of long
// long fails through errno. Negative numbers pass, so callers check the sign where it matters.
bool parseInteger(const std::string& text, long long* out) {
    if (text.empty()) return false;
    errno = 0;
    char* end = nullptr;
    long long v = std::strtoll(text.c_str(), &end, 10);
    if (errno != 0 || *end != '\0') return false;
    *out = v;
    return true;
}

std::string trim(const std::string& s) {
    // The carriage return is included so that lines of a file with Windows line ends compare
    // equal.
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return std::string();
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

const char* hostUsage() {
    // The literals join into one string of static lifetime, so callers must not free it.
    return "usage: host [options]\n"
           "  --headless            no window; frames are stepped as fast as they can be computed\n"
           "  --seconds S           stop after S seconds of app time\n"
           "  --frames N            stop after N frames\n"
           "  --seed N              seed of the app's random numbers\n"
           "  --clock SECONDS       the app's clock starts at this date (seconds since the epoch) and\n"
           "                        moves on with the frames\n"
           "  --writable DIR        the app's writable folder (settings, saves)\n"
           "  --config FILE         the app's settings file (handed on as GAME_CONFIG_FILE)\n"
           "  --java-config FILE    the Java part's properties (default: android/config/default.properties)\n"
           "  --no-java             run without the Java part\n"
           "  --frame-stats         at the end, print the update and drawing time per frame (median,\n"
           "                        p99, max); headless, each frame is drawn offscreen as a window would\n"
           "                        (the update counts the script's input; also apart: the frames after\n"
           "                        the last scene change, and the frames that change the scene)\n"
           "  --gallery             the host's own gallery scene instead of the app\n"
           "  --scene NAME          open the registered scene NAME after the app's start-up instead of\n"
           "                        the start menu\n"
           "  --list-scenes         print the registered scene names and exit\n"
           "  --lang CODE           system locale of the engine and the Java part: zh, ft, ja, en or a\n"
           "                        locale such as zh_CN (default: the Java part's properties)\n"
           "  --snapshot-dir DIR    where the script's snapshots go (default: the current folder)\n"
           "  --script FILE         timed inputs, one a line:\n"
           "                          wait S | tap X Y | drag X1 Y1 X2 Y2 S | key back | key backspace |\n"
           "                          type TEXT (into the text field that has the keyboard) |\n"
           "                          background | foreground | set KEY VALUE | snapshot NAME |\n"
           "                          expect-log TEXT | expect-new-log TEXT (a log line since the last\n"
           "                          input) | wait-log S TEXT (until a new log line holds TEXT,\n"
           "                          at most S s) | repeat N ... end (the lines between, N times) |\n"
           "                          repeat N until TEXT ... end (no more passes once a log line since\n"
           "                          the repeat began holds TEXT)\n"
           "                          (# starts a comment; design coordinates). A line\n"
           "                          \"# host: OPTIONS\" among the first comments gives the options the\n"
           "                          script plays with (--scene, --seed, --lang ...); the command\n"
           "                          line's own win\n"
           "Without a window and without a limit the run ends with the script (1 s without a script).\n";
}

// Changes only the fields whose options are present and does not reset the struct, so what it held
// before acts as the default. A repeated option overwrites the earlier value. On failure the
// fields set so far keep their new values.
bool parseHostOptions(int argc, char** argv, HostOptions* o, std::string* error) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        // Takes the next argument and moves i onto it, so the loop's own step goes on behind it.
        // The argument is not checked for a leading dash: in "--scene --headless" the second word
        // becomes the scene name.
        auto value = [&](std::string* out) {
            if (i + 1 >= argc) {
                *error = arg + " needs a value";
                return false;
            }
            *out = argv[++i];
            if (out->empty()) {
                *error = arg + " needs a value";
                return false;
            }
            return true;
        };
        std::string v;
        if (arg == "--headless") {
            o->headless = true;
        } else if (arg == "--help" || arg == "-h") {
            o->help = true;
        } else if (arg == "--no-java") {
            o->noJava = true;
        } else if (arg == "--frame-stats") {
            o->frameStats = true;
        } else if (arg == "--gallery") {
            o->gallery = true;
        } else if (arg == "--list-scenes") {
            o->listScenes = true;
        } else if (arg == "--scene") {
            if (!value(&o->scene)) return false;
        } else if (arg == "--seconds") {
            if (!value(&v)) return false;
            // A negative number is refused because it marks the limit as not given; 0 is a real
            // limit.
            if (!parseNumber(v, &o->seconds) || o->seconds < 0) {
                *error = "--seconds wants a number of seconds, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--frames") {
            if (!value(&v)) return false;
            if (!parseInteger(v, &o->frames) || o->frames < 0) {
                *error = "--frames wants a number of frames, not \"" + v + "\"";
                return false;
            }
        } else if (arg == "--clock") {
            if (!value(&v)) return false;
            long long seconds = 0;
            if (!parseInteger(v, &seconds) || seconds < 0) {
                *error = "--clock wants seconds since the epoch, not \"" + v + "\"";
                return false;
            }
            // A separate flag is needed because 0 is a valid start date and could not mean "not
            // set".
            o->clockSet = true;
            o->clockSeconds = seconds;
        } else if (arg == "--seed") {
            if (!value(&v)) return false;
            long long seed = 0;
            // No sign check here: negative seeds are allowed.
            if (!parseInteger(v, &seed)) {
                *error = "--seed wants a whole number, not \"" + v + "\"";
                return false;
            }
            o->seeded = true;
            o->seed = static_cast<long>(seed);
        } else if (arg == "--writable") {
            if (!value(&o->writableDir)) return false;
        } else if (arg == "--config") {
            if (!value(&o->configFile)) return false;
        } else if (arg == "--java-config") {
            if (!value(&o->javaConfigFile)) return false;
        } else if (arg == "--lang") {
            if (!value(&o->lang)) return false;
            // Called only as a test. The text is stored as given, so whoever needs the locale
            // converts it again.
            if (localeForLang(o->lang).empty()) {
                *error = "--lang wants a language code or a locale, not \"" + o->lang + "\"";
                return false;
            }
        } else if (arg == "--snapshot-dir") {
            if (!value(&o->snapshotDir)) return false;
        } else if (arg == "--script") {
            if (!value(&o->scriptFile)) return false;
        } else {
            *error = "unknown option \"" + arg + "\"";
            return false;
        }
    }
    // Both start at -1, so this holds only when both were given, including a limit of 0.
    if (o->seconds >= 0 && o->frames >= 0) {
        *error = "give --seconds or --frames, not both";
        return false;
    }
    return true;
}

std::string localeForLang(const std::string& lang) {
    static const struct {
        const char* code;
        const char* locale;
    } kCodes[] = {{"zh", "zh_CN"}, {"ft", "zh_TW"}, {"ja", "ja_JP"}, {"en", "en_US"}};
    // Exact match, upper and lower case apart: "ja" gives "ja_JP", while "JA" falls through and is
    // returned unchanged.
    for (const auto& c : kCodes)
        if (lang == c.code) return c.locale;
    // Other texts are judged by form alone, with no check that such a locale exists. A length of 2
    // to 32 lets "de" through and stops "x".
    if (lang.size() < 2 || lang.size() > 32) return std::string();
    for (char ch : lang) {
        // The characters that a name such as "de_DE.UTF-8@euro" is made of; a blank or a slash
        // makes the whole text invalid.
        const bool ok = (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') ||
                        ch == '_' || ch == '-' || ch == '.' || ch == '@';
        if (!ok) return std::string();
    }
    return lang;
}

std::string localeFromProperties(const std::string& path) {
    std::ifstream in(path);
    std::string line;
    // A file that cannot be opened fails on the first getline, so it ends in the empty result like
    // a missing key.
    while (std::getline(in, line)) {
        line = trim(line);
        // In properties files both # and ! begin a comment line.
        if (line.empty() || line[0] == '#' || line[0] == '!') continue;
        // The first = or : divides key and value, so "locale = zh_TW" gives "locale" and "zh_TW"
        // after trimming, and a later = stays in the value.
        size_t eq = line.find_first_of("=:");
        if (eq == std::string::npos || trim(line.substr(0, eq)) != "locale") continue;
        // The first matching line wins, even when its value is empty.
        return trim(line.substr(eq + 1));
    }
    return std::string();
}
