#pragma once
// The app's own settings that nothing else fixes (window title, store address, host names, ports):
// one key=value file read with CConfigFileParser. The desktop host names the file in the
// environment variable GAME_CONFIG_FILE; otherwise it is the packaged "app.cfg". A key that the
// file lacks, or a file that is missing, gives the caller's default. Lookups may come from any
// thread.
#include <memory>
#include <mutex>
#include <string>

class CConfigFileParser;

class CAppConfig {
public:
    static CAppConfig* getInstance();
    ~CAppConfig();
    CAppConfig(const CAppConfig&) = delete;
    CAppConfig& operator=(const CAppConfig&) = delete;

    std::string getString(const char* key, const std::string& fallback);
    // The value as a whole decimal number; the fallback when it is missing or not a number.
    int getInt(const char* key, int fallback);

    // The file in use ("" before the first lookup, and when none was found).
    std::string getPath();
    // Reads this file from now on; "" goes back to finding it as at start.
    void setPath(const std::string& path);

private:
    CAppConfig();
    CConfigFileParser* parser();  // under m_mutex

    std::mutex m_mutex;
    bool m_resolved = false;
    std::string m_path;
    std::unique_ptr<CConfigFileParser> m_parser;
};
