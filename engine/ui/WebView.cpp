/*
 * Tracks a page's loading state and history. Requests to load go through startLoading(), the one
 * place that sets the current URL and enters LOADING; finishLoading(), failLoading() or
 * stopLoading() leaves that state. History is a list with an index: new pages are added to it,
 * while goBack() and goForward() load an entry already there and move the index only if the load
 * started.
 */
#include "engine/ui/WebView.h"

#include "engine/FileUtils.h"

namespace engine {
namespace ui {

WebView::WebView() = default;
WebView::~WebView() = default;

WebView* WebView::create() { return createInstance<WebView>(); }

bool WebView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    setTouchEnabled(true);
    return true;
}

void WebView::setJavascriptInterfaceScheme(const std::string& scheme) {
    m_scheme = scheme;
    record("scheme " + scheme);
}

bool WebView::startLoading(const std::string& url, bool addToHistory) {
    // The callbacks below may drop the last outside reference to this web view.
    RefPtr<WebView> keep(this);
    // The colon must follow the scheme directly: with scheme "app", "app:go" matches but
    // "apple:go" does not. The length test comes first, so the character after the scheme exists
    // when it is read.
    if (!m_scheme.empty() && url.size() > m_scheme.size() && url.compare(0, m_scheme.size(), m_scheme) == 0 &&
        url[m_scheme.size()] == ':') {
        record("js " + url);
        if (m_onJSCallback) m_onJSCallback(this, url);
        return false;
    }
    if (m_onShouldStart && !m_onShouldStart(this, url)) {
        record("refused " + url);
        return false;
    }
    // With pages A, B, C and the index at 0, loading D leaves A, D and the index at 1. Before the
    // first page the index is -1, so the list is cut to 0 entries.
    if (addToHistory) {
        // A new page drops the pages one could have gone forward to.
        m_history.resize(static_cast<size_t>(m_historyIndex + 1));
        m_history.push_back(url);
        m_historyIndex = static_cast<int>(m_history.size()) - 1;
    }
    m_currentURL = url;
    m_state = State::LOADING;
    record("loading " + url);
    return true;
}

void WebView::loadURL(const std::string& url) {
    record("loadURL " + url);
    startLoading(url, true);
}

void WebView::loadHTMLString(const std::string& html, const std::string& baseURL) {
    (void)html;
    record("loadHTMLString " + baseURL);
    startLoading(baseURL.empty() ? "about:blank" : baseURL, true);
}

void WebView::loadFile(const std::string& fileName) {
    record("loadFile " + fileName);
    std::string path = FileUtils::getInstance()->fullPathForFilename(fileName);
    // The missing page still enters the history and becomes the current URL. If the should-start
    // callback refuses it, no failure is reported.
    if (path.empty()) {
        // The native view shows its error page: the load fails as soon as it starts.
        if (startLoading("file://" + fileName, true)) failLoading();
        return;
    }
    startLoading("file://" + path, true);
}

void WebView::stopLoading() {
    record("stop");
    // No callback runs, and the current URL stays. A load that has already ended keeps its state.
    if (m_state == State::LOADING) m_state = State::IDLE;
}

void WebView::reload() {
    record("reload");
    if (!m_currentURL.empty()) startLoading(m_currentURL, false);
}

void WebView::goBack() {
    record("goBack");
    if (!canGoBack()) return;
    // The index still points at the old page while the callbacks run, and a refused step leaves it
    // there.
    if (startLoading(m_history[static_cast<size_t>(m_historyIndex - 1)], false)) --m_historyIndex;
}

void WebView::goForward() {
    record("goForward");
    if (!canGoForward()) return;
    if (startLoading(m_history[static_cast<size_t>(m_historyIndex + 1)], false)) ++m_historyIndex;
}

void WebView::evaluateJS(const std::string& js) { record("evaluateJS " + js); }

void WebView::setScalesPageToFit(bool scales) {
    m_scalesPageToFit = scales;
    record(std::string("scalesPageToFit ") + (scales ? "1" : "0"));
}

bool WebView::finishLoading() {
    if (m_state != State::LOADING) return false;
    RefPtr<WebView> keep(this);
    // Set before the callback, so that the callback sees the load as ended and can start another.
    // A second call finds no load in progress and returns false.
    m_state = State::LOADED;
    record("finished " + m_currentURL);
    if (m_onDidFinish) m_onDidFinish(this, m_currentURL);
    return true;
}

bool WebView::failLoading() {
    if (m_state != State::LOADING) return false;
    RefPtr<WebView> keep(this);
    m_state = State::FAILED;
    record("failed " + m_currentURL);
    if (m_onDidFail) m_onDidFail(this, m_currentURL);
    return true;
}

bool WebView::navigate(const std::string& url) {
    record("navigate " + url);
    return startLoading(url, true);
}

Rect WebView::getVisibleFrame() const {
    if (!isRunning() || !isVisibleWithAncestors()) return Rect::ZERO;
    return getWorldBoundingBox();
}

std::string WebView::describe() const {
    // Indexed by the value of State, so the order must match the enum.
    static const char* const kStates[] = {"idle", "loading", "loaded", "failed"};
    std::string out;
    describeField(out, "url", m_currentURL);
    out += std::string(" ") + kStates[static_cast<int>(m_state)];
    if (!m_scheme.empty()) describeField(out, "scheme", m_scheme);
    return out;
}

}  // namespace ui
}  // namespace engine
