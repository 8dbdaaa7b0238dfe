/*
 * Starts the app and carries it through background and foreground. A static initialiser registers
 * the hook that builds the application object, whose constructor settles gold and owed rewards.
 * Launching then applies the service settings first, sets the search paths, loads the texts,
 * prepares the view and runs the first scene. Going to the background and destruction share one
 * store routine, so both write the same pending data.
 */
#include "shell/AppDelegate.h"

#include <cstdlib>
#include <limits>
#include <new>

#include "blocks/common/TetrisTextLoader.h"
#include "common/CFileRD.h"
#include "common/PUB_String.h"
#include "common/QuenzilCommon.h"
#include "engine/AudioEngine.h"
#include "engine/FileUtils.h"
#include "engine/UserDefault.h"
#include "flychess/FlyChessTexts.h"
#include "netfly/NetFlySettings.h"
#include "netlib/HostLookupSettings.h"
#include "netlib/NetLibSettings.h"
#include "netlib/ServiceHostSettings.h"
#include "services/CCoinGiftDBManager.h"
#include "services/CGameBaseInfo.h"
#include "services/OwedRewards.h"
#include "services/RemoteConfigSettings.h"
#include "services/VykCommonParamGet.h"
#include "shell/CAppConfig.h"
#include "shell/CBaseScene.h"
#include "shell/CStartScene.h"
#include "shell/LanguageCodes.h"
#include "shell/MyUserHelper.h"
#include "shell/ReputationSettings.h"
#include "shell/SceneRegistry.h"
#include "shell/ShareRewards.h"

namespace {

const char* const kGiveGoldKey = "giveGold";
const int kFirstRunGold = 300;
const float kTallFrameRatio = 1.5f;

// Settings of the app's config file.
const char* const kWindowTitleKey = "window_title";
const char* const kDefaultWindowTitle = "Casual games";
const char* const kStoreUrlKey = "share_store_url";
const char* const kScoreGameIdKey = "score_game_id";
const int kScoreGameId = 24;

engine::Application* makeAppDelegate() { return new (std::nothrow) AppDelegate(); }

// The engine's start hook makes the app's one application object (the engine owns it).
const bool kStartHookSet = (engine::Application::setStartHook(&makeAppDelegate), true);

}  // namespace

// Construction comes before applicationDidFinishLaunching, so the config file's service settings
// have not yet been applied by the launch when the gold and rewards are handled.
AppDelegate::AppDelegate() {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    if (!settings->getBoolForKey(kGiveGoldKey, false)) {
        // The gold and its flag change inside one batch. Once the flag reads true, later starts
        // skip the grant, so the 300 gold is given on the first run only.
        settings->writeTogether([settings] {
            ns_common::MyUserHelper::getInstance()->changeUserGold(kFirstRunGold);
            settings->setBoolForKey(kGiveGoldKey, true);
        });
    }
    // What the last run was killed before paying: coin-game prizes and confirmed gift codes.
    ns_common::OwedRewards::SettleAll();
}

AppDelegate::~AppDelegate() { StorePending(); }

void AppDelegate::StorePending() {
    // The counts first: their writer commits the settings before each one.
    ns_common::CCoinGiftDBManager::getInstance()->Sync();
    engine::UserDefault::getInstance()->sync();
    CFileRD::FlushAll();
}

// The leading :: picks the free function; without it the method would call itself without end.
int AppDelegate::getCurrentLanguageEx() { return ::getCurrentLanguageEx(); }

// Builds "folder/sub" strings from a fixed table of 19 entries plus three for NetFlyingChess,
// which makes 22. For "en" the list starts with free_skin1/pub, free_skin1/en and clik_addone/pub.
// For "zh" the language entries and the Chinese entries coincide, so some paths appear twice and
// the count stays 22.
std::vector<std::string> AppDelegate::searchPaths(const std::string& language) {
    const char* const L = language.c_str();
    struct Entry {
        const char* folder;
        const char* sub;  // null: the folder itself
    };
    // The order of the rows is the order of the search paths. Most folders list their Chinese
    // variant at the tail, behind the shared and language variants of the table's folders, while
    // FlyingChessSkin6 has its own directly after its language folder.
    const Entry entries[] = {
        {"free_skin1", "pub"},    {"free_skin1", L},        {"clik_addone", "pub"},   {"clik_addone", L},
        {"star_skins", "pub"},    {"star_skins", L},        {"qorvex_skin1", "pub"},  {"qorvex_skin1", L},
        {"PublicRes", "pub"},     {"PublicRes", L},         {"FlyingChessSkin6", nullptr},
        {"FlyingChessSkin6", "pub"}, {"FlyingChessSkin6", L}, {"FlyingChessSkin6", "zh"},
        {"PublicRes", "zh"},      {"qorvex_skin1", "zh"},   {"free_skin1", "zh"},     {"star_skins", "zh"},
        {"clik_addone", "zh"},
    };
    std::vector<std::string> paths;
    for (const Entry& e : entries)
        paths.push_back(e.sub ? PUB_strformat("%s/%s", e.folder, e.sub) : std::string(e.folder));
    for (const char* sub : {"pub", L, "zh"}) paths.push_back(PUB_strformat("NetFlyingChess/%s", sub));
    return paths;
}

engine::ResolutionPolicy AppDelegate::resolutionPolicy(const engine::Size& frame) {
    if (frame.width > 0 && frame.height / frame.width < kTallFrameRatio) return engine::ResolutionPolicy::SHOW_ALL;
    return engine::ResolutionPolicy::EXACT_FIT;
}

namespace {
// The current value serves as its own fallback, so a missing key leaves the setting as it was.
void readText(CAppConfig* config, const char* key, std::string* value) { *value = config->getString(key, *value); }

// Overwrites the value only when the text is a complete number that fits the target type; in every
// other case the caller's present value stays.
template <typename T>
void readNumber(CAppConfig* config, const char* key, T* value) {
    // An empty fallback makes a missing key look like an empty value, and both leave the setting
    // alone.
    const std::string text = config->getString(key, std::string());
    if (text.empty()) return;
    char* end = nullptr;
    // Base 0, so that the scramble mask may be written in hexadecimal.
    const unsigned long long n = std::strtoull(text.c_str(), &end, 0);
    // The end pointer must have reached the terminator: "80x" stops at the x and is dropped. The
    // range test comes before the cast, so a number too large for T is ignored instead of being
    // cut down to its low bits.
    if (end && *end == '\0' && n <= std::numeric_limits<T>::max())
        *value = static_cast<T>(n);
}
}  // namespace

// Each group follows the same pattern: copy the current settings, overlay the keys found in the
// file, then set the whole struct back. Starting from the copy is what preserves the fields that
// the file does not name. A new key has to be read before its group's Set call, or it only changes
// the local copy.
void AppDelegate::applyServiceSettings() {
    CAppConfig* config = CAppConfig::getInstance();
    NetLibSettings net = GetNetLibSettings();
    readNumber(config, "dispatcher_port", &net.dispatcherPort);
    readNumber(config, "online_param_port", &net.onlineParamPort);
    readNumber(config, "app_list_port", &net.appListPort);
    readNumber(config, "score_port", &net.scorePort);
    readNumber(config, "time_port", &net.timePort);
    readNumber(config, "scramble_mask", &net.scrambleMask);
    readText(config, "fallback_ip", &net.fallbackIp);
    SetNetLibSettings(net);

    ServiceHostSettings hosts = GetServiceHostSettings();
    readText(config, "online_param_host", &hosts.onlineParamHost);
    readText(config, "app_list_host", &hosts.appListHost);
    readText(config, "score_host", &hosts.scoreHost);
    SetServiceHostSettings(hosts);

    HostLookupSettings lookup = GetHostLookupSettings();
    readText(config, "host_address_base", &lookup.baseAddress);
    readText(config, "dns_server", &lookup.dnsServer);
    SetHostLookupSettings(lookup);

    NetFlySettings online = GetNetFlySettings();
    readText(config, "game_dispatcher_host", &online.dispatcherHostFirst);
    readText(config, "game_dispatcher_host_second", &online.dispatcherHostSecond);
    readText(config, "game_login_password", &online.loginPassword);
    readText(config, "agreement_url", &online.agreementUrl);
    SetNetFlySettings(online);

    ReputationSettings rating = GetReputationSettings();
    readText(config, "ad_server_url", &rating.adServerUrl);
    SetReputationSettings(rating);

    RemoteConfigSettings remote = GetRemoteConfigSettings();
    readText(config, "time_server_ip", &remote.timeServerIp);
    readText(config, "time_server_host", &remote.timeServerHost);
    readText(config, "share_server_url", &remote.shareServerUrl);
    readText(config, "ad_list_server_url", &remote.adListServerUrl);
    readText(config, "weixin_name", &remote.builtInWeixinName);
    SetRemoteConfigSettings(remote);
}

// The order matters here: the service settings go in before the score service and the remote
// parameters start, and the language's search paths are in place before the text tables are loaded
// and the first scene is created. The result is true even when no scene could be made.
bool AppDelegate::applicationDidFinishLaunching() {
    applyServiceSettings();
    // Without the Java part this ends the director; the steps below still run meanwhile.
    quenzil::common::initApp();

    const std::string language = getLanguageExFolder(getCurrentLanguageEx());
    engine::FileUtils::getInstance()->setSearchPaths(searchPaths(language));

    CAppConfig* config = CAppConfig::getInstance();
    const std::string storeUrl = config->getString(kStoreUrlKey, std::string());
    // An absent or empty store address skips the call, so whatever address is already in force is
    // kept when the share content is initialised.
    if (!storeUrl.empty()) setShareStoreUrl(storeUrl);
    initShareContent();

    // The item records take their texts from the tables: this order.
    initTetrisDict();
    initGameItemLangDict();

    engine::Director* director = engine::Director::getInstance();
    // A view that already exists is kept; only when there is none is one created, with the
    // configured window title.
    if (!director->getOpenGLView())
        director->setOpenGLView(engine::GLView::create(config->getString(kWindowTitleKey, kDefaultWindowTitle)));
    engine::GLView* view = director->getOpenGLView();
    // The policy depends on the real frame size, so this has to follow the creation of the view.
    view->setDesignResolutionSize(kDesignWidth, kDesignHeight, resolutionPolicy(view->getFrameSize()));
    director->setDisplayStats(false);
    director->setAnimationInterval(1.0f / 60);

    // Host and port are read back from the settings that applyServiceSettings has stored, so
    // values from the config file take effect here; the game id comes straight from the file or
    // defaults to 24.
    CGameBaseInfo::Start(GetServiceHostSettings().scoreHost.c_str(), GetNetLibSettings().scorePort,
                         config->getInt(kScoreGameIdKey, kScoreGameId));

    if (ns_common::VykCommonParamGet* remote = ns_common::VykCommonParamGet::getInstance()) remote->init();
    InitLanguageFlychess();

    // A menu that cannot be built leaves the director without a scene; launching still succeeded.
    // The desktop host can ask for another first scene by its registered name.
    const std::string first = ns_common::GetFirstSceneName();
    // An empty name means the normal start menu. A requested name replaces the menu entirely: if
    // it yields no scene, the start menu is not tried instead.
    engine::Scene* scene = first.empty() ? CStartScene::create() : ns_common::CreateRegisteredScene(first);
    if (scene) director->runWithScene(scene);
    return true;
}

// Frames and sound stop first, then the scene gets its notice, and storing comes last so that
// whatever the scene changes in EnterBackGround is included in what is written.
void AppDelegate::applicationDidEnterBackground() {
    engine::Director* director = engine::Director::getInstance();
    director->stopAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->pauseBackgroundMusic();
    audio->pauseAllEffects();
    // During a scene transition the running scene is not one of the app's.
    if (auto* scene = dynamic_cast<CBaseScene*>(director->getRunningScene())) scene->EnterBackGround();
    // A process in the background may be ended without notice.
    StorePending();
}

void AppDelegate::applicationWillEnterForeground() {
    engine::Director* director = engine::Director::getInstance();
    director->startAnimation();
    engine::AudioEngine* audio = engine::AudioEngine::getInstance();
    audio->resumeBackgroundMusic();
    audio->resumeAllEffects();
    // The cast gives null both when no scene is running and when the running one is not a
    // CBaseScene, and the notice is then skipped.
    if (auto* scene = dynamic_cast<CBaseScene*>(director->getRunningScene())) scene->EnterForeGround();
}
