#pragma once
// The application base: the app's one application object derives from it. The engine calls it when
// launching has finished, when the app goes to the background and when it comes back.
#include <string>

namespace engine {

// The engine's language codes as this app has them (traditional Chinese added after Chinese);
// the numbers are the values the app stores and compares.
enum class LanguageType {
    ENGLISH = 0,
    CHINESE = 1,
    TRADITIONAL_CHINESE = 2,
    FRENCH = 3,
    ITALIAN = 4,
    GERMAN = 5,
    SPANISH = 6,
    DUTCH = 7,
    RUSSIAN = 8,
    KOREAN = 9,
    JAPANESE = 10,
    HUNGARIAN = 11,
    PORTUGUESE = 12,
    ARABIC = 13,
    NORWEGIAN = 14,
    POLISH = 15,
    TURKISH = 16,
    UKRAINIAN = 17,
    ROMANIAN = 18,
    BULGARIAN = 19,
};

enum class Platform { OS_LINUX, OS_WINDOWS, OS_MAC, OS_ANDROID, OS_IPHONE, OS_IPAD };

class Application {
public:
    // The new object becomes the instance; there is one per process.
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    static Application* getInstance();

    // False when the app cannot start.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;

    // Launches the app: calls applicationDidFinishLaunching once. 0 when it succeeded, 1 otherwise.
    // The host runs the frame loop afterwards.
    int run();

    // From the system locale ("zh_CN", "zh_TW.UTF-8", "fr_FR", ...): its language, and for Chinese
    // its region: "zh_TW" and "zh_HK" are traditional Chinese, other "zh_" locales Chinese, and a
    // bare "zh" without a region English. Unlisted languages are English.
    virtual LanguageType getCurrentLanguage();
    // The two-letter language of the system locale, lower-case ("zh", "en", "fr"); "en" when the
    // locale names none ("C", "POSIX", empty).
    virtual std::string getCurrentLanguageCode();
    // The library is an Android library; the stand-in reports Android.
    virtual Platform getTargetPlatform();
    // The app's extended language code (1 simplified Chinese, 2 traditional Chinese, 3 Japanese,
    // 4 Spanish, 5 Mexican Spanish, 6 Hindi, 7 Indonesian, 8 Vietnamese, 0 any other). The app's
    // application object answers it from the Java part's locale; the base knows none and answers 0.
    virtual int getCurrentLanguageEx();

    // The system locale that the language queries read. The host and tests set it; until then it is
    // the environment's LANG.
    static void setSystemLocale(const std::string& locale);
    static std::string getSystemLocale();

    // The engine's start hook: the app names the maker of its one application object; start() makes
    // it when none exists yet (it then lives until the process ends) and runs it. 1 when there is
    // no maker and no instance, else what run() answers.
    using Maker = Application* (*)();
    static void setStartHook(Maker maker);
    static int start();

private:
    bool m_launched = false;
    bool m_launchResult = false;
};

}  // namespace engine
