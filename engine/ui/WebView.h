#pragma once
// The in-app web page. No page is shown here: the web view records what it was asked and plays
// the native view's part through the calls a test or the host makes (finishing or failing the
// load, a link followed on the page).
//
// Loading a URL (loadURL, a followed link, reload, back / forward):
//   1. a URL of the JavaScript-interface scheme ("<scheme>:...") is not loaded: it goes to the
//      JS callback;
//   2. otherwise the should-start callback may refuse it (answering false);
//   3. otherwise it is loading; finishLoading / failLoading end it with the did-finish or
//      did-fail callback.
// The visible frame is where the native view would stand: the widget's rectangle in world
// points while it and its ancestors are visible and it is in a running scene, else empty.
// The web view takes the touches on its rectangle, as the native view over the game would.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/Widget.h"

namespace engine {
namespace ui {

class WebView : public Widget {
public:
    enum class State { IDLE, LOADING, LOADED, FAILED };
    using ccWebViewCallback = std::function<void(WebView*, const std::string&)>;
    using ccWebViewShouldStart = std::function<bool(WebView*, const std::string&)>;

    WebView();
    ~WebView() override;
    static WebView* create();
    bool init() override;

    void setJavascriptInterfaceScheme(const std::string& scheme);
    const std::string& getJavascriptInterfaceScheme() const { return m_scheme; }
    void loadURL(const std::string& url);
    void loadHTMLString(const std::string& html, const std::string& baseURL = "");
    // A packaged file through the search paths, as a file: URL; a missing file fails at once.
    void loadFile(const std::string& fileName);
    void stopLoading();
    void reload();
    bool canGoBack() const { return m_historyIndex > 0; }
    bool canGoForward() const { return m_historyIndex + 1 < static_cast<int>(m_history.size()); }
    void goBack();
    void goForward();
    void evaluateJS(const std::string& js);
    void setScalesPageToFit(bool scales);
    bool isScalesPageToFit() const { return m_scalesPageToFit; }

    void setOnShouldStartLoading(const ccWebViewShouldStart& callback) { m_onShouldStart = callback; }
    void setOnDidFinishLoading(const ccWebViewCallback& callback) { m_onDidFinish = callback; }
    void setOnDidFailLoading(const ccWebViewCallback& callback) { m_onDidFail = callback; }
    void setOnJSCallback(const ccWebViewCallback& callback) { m_onJSCallback = callback; }
    const ccWebViewShouldStart& getOnShouldStartLoading() const { return m_onShouldStart; }
    const ccWebViewCallback& getOnDidFinishLoading() const { return m_onDidFinish; }
    const ccWebViewCallback& getOnDidFailLoading() const { return m_onDidFail; }
    const ccWebViewCallback& getOnJSCallback() const { return m_onJSCallback; }

    // ---- the native view's part, for tests and the host ----
    State getState() const { return m_state; }
    // The URL loading or loaded ("" before any).
    const std::string& getCurrentURL() const { return m_currentURL; }
    // Ends the load in progress; false (and nothing called) when nothing is loading.
    bool finishLoading();
    bool failLoading();
    // The page follows a link: the same steps as loadURL; true when it started loading.
    bool navigate(const std::string& url);
    Rect getVisibleFrame() const;
    // Everything asked and what came of it, in order, one line each:
    //   "loadURL <url>", "loadHTMLString <baseURL>", "loadFile <name>", "navigate <url>",
    //   "js <url>" (handed to the JS callback), "refused <url>", "loading <url>",
    //   "finished <url>", "failed <url>", "stop", "reload", "goBack", "goForward",
    //   "evaluateJS <script>", "scalesPageToFit <0|1>", "scheme <scheme>"
    const std::vector<std::string>& getRecords() const { return m_records; }
    void clearRecords() { m_records.clear(); }

    std::string getDescription() const override { return "WebView"; }
    std::string describe() const override;

private:
    // Steps 1 to 3 of loading; true when it started.
    bool startLoading(const std::string& url, bool addToHistory);
    void record(const std::string& line) { m_records.push_back(line); }

    std::string m_scheme;
    State m_state = State::IDLE;
    std::string m_currentURL;
    std::vector<std::string> m_history;
    int m_historyIndex = -1;
    bool m_scalesPageToFit = false;
    std::vector<std::string> m_records;
    ccWebViewShouldStart m_onShouldStart;
    ccWebViewCallback m_onDidFinish;
    ccWebViewCallback m_onDidFail;
    ccWebViewCallback m_onJSCallback;
};

}  // namespace ui
}  // namespace engine
