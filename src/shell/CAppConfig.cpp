/*
 * Looks up app settings in a key file that is located and opened on the first lookup. The public
 * methods take the mutex and the private parser method relies on it being held, because the path,
 * the parser and the resolved flag change together.
 */
#include "shell/CAppConfig.h"

#include <stdlib.h>

#include "common/PUB_String.h"
#include "engine/FileUtils.h"
#include "shell/CConfigFileParser.h"

namespace {

const char* const kConfigEnv = "GAME_CONFIG_FILE";
const char* const kPackagedConfig = "app.cfg";
// Values are single lines of the key file (at most 127 characters).
const int kValueSize = 256;

}  // namespace

CAppConfig* CAppConfig::getInstance() {
    static CAppConfig instance;
    return &instance;
}

CAppConfig::CAppConfig() = default;

CAppConfig::~CAppConfig() = default;

CConfigFileParser* CAppConfig::parser() {
    if (!m_resolved) {
        // Set before the search, so that a missing file is looked for once and not on every
        // lookup.
        m_resolved = true;
        const char* named = getenv(kConfigEnv);
        if (named && *named)
            m_path = named;
        else
            m_path = engine::FileUtils::getInstance()->fullPathForFilename(kPackagedConfig);
        if (!m_path.empty()) m_parser = std::make_unique<CConfigFileParser>(m_path.c_str());
    }
    return m_parser.get();
}

std::string CAppConfig::getString(const char* key, const std::string& fallback) {
    std::lock_guard<std::mutex> lock(m_mutex);
    CConfigFileParser* file = parser();
    char value[kValueSize] = {0};
    if (!file || !key || file->GetValueByKey(key, value, sizeof value) != 0) return fallback;
    return value;
}

int CAppConfig::getInt(const char* key, int fallback) {
    // getString takes the mutex itself, and std::mutex is not recursive, so this method must not
    // hold it here.
    const std::string text = getString(key, std::string());
    int value = 0;
    if (text.empty() || PUB_atoi(text.c_str(), value) != 0) return fallback;
    return value;
}

std::string CAppConfig::getPath() {
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_path;
}

void CAppConfig::setPath(const std::string& path) {
    std::lock_guard<std::mutex> lock(m_mutex);
    m_parser.reset();
    m_path = path;
    // An empty path leaves the flag false, so the next lookup searches the environment and the
    // package again.
    m_resolved = !path.empty();
    if (!path.empty()) m_parser = std::make_unique<CConfigFileParser>(path.c_str());
}
