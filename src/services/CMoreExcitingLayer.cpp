/*
 * Shows a page of apps whose list is fetched by a worker while the page is already on screen. init
 * prepares the local database, queues the request and builds the background, title and back
 * button. update polls for the answer, builds the scroll view once from the fetched list and the
 * rows of the local database, and then keeps showing icons as they become ready. A touch on a row
 * opens its address, and HandleBack cuts off pending answers before it leaves the page.
 */
#include "services/CMoreExcitingLayer.h"

#include "common/QuenzilAnalytics.h"
#include "common/QuenzilCommon.h"
#include "engine/Director.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Layout.h"
#include "engine/ui/ScrollView.h"
#include "services/CommendAppList.h"
#include "services/CNetOper.h"

namespace {

const float kPortraitListHeight = 1097.1f;
const float kLandscapeListHeight = 621;

// Asks the app-list service on the score service's worker; the answer is the list.
ns_common::PageAnswerPtr<std::shared_ptr<AppInfoList>> askAppList() {
    auto answer = std::make_shared<ns_common::PageAnswer<std::shared_ptr<AppInfoList>>>();
    const std::string package = quenzil::common::getAppPkgName();
    const std::string channel = quenzil::common::getAppChannel();
    // The task captures copies of the strings and a share of the answer, but not the page. If the
    // page closes first, the worker still writes into a live object, which is freed with its last
    // owner.
    CNetOper::GetInstance()->PushTask([answer, package, channel] {
        auto list = std::make_shared<AppInfoList>();
        GetAppInfo(*list, package.c_str(), channel.c_str());
        // The list is handed over whatever GetAppInfo made of it, so a request that brings no apps
        // reaches update as an empty list. The worker fills a list of its own and passes it on
        // only when done.
        answer->put(list);
    });
    return answer;
}

}  // namespace

CMoreExcitingLayer* CMoreExcitingLayer::create(int unused, std::function<void()> onBack) {
    return engine::createInstance<CMoreExcitingLayer>(unused, std::move(onBack));
}

CMoreExcitingLayer::CMoreExcitingLayer() = default;

// Clearing the flag here covers a page destroyed without HandleBack. The flag is shared, so code
// that still holds it can read it after the page is gone.
CMoreExcitingLayer::~CMoreExcitingLayer() {
    *m_alive = false;
    ReleaseAppList(m_appList);
    ReleaseCommendList();
}

bool CMoreExcitingLayer::init(int, std::function<void()> onBack) {
    if (!engine::Layer::init()) return false;
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    // A square screen counts as portrait.
    m_landscape = visible.width > visible.height;
    m_onBack = std::move(onBack);
    // Checked before the request is queued, so a page that fails here leaves no work behind.
    if (!CommendAppList::MakeDatabase(CommendAppList::kDatabase)) return false;
    quenzil::common::onEvent("MoreExcitingScene");
    m_listAnswer = askAppList();
    CreateBgLayout();
    CreateTitle();
    CreateBackBtn();
    scheduleUpdate();
    return true;
}

int CMoreExcitingLayer::ReadRecommentFromDb(const char* dbPath, const char* table) {
    return CommendAppList::ReadRows(dbPath, table, m_commendList, sourceFile());
}

app_info* CMoreExcitingLayer::FindCommendAppBy(app_info* app) {
    return app ? CommendAppList::FindByName(m_commendList, app->name) : nullptr;
}

void CMoreExcitingLayer::ReleaseCommendList() { m_commendList.clear(); }

void CMoreExcitingLayer::CreateBgLayout() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    m_bgLayout = engine::ui::Layout::create();
    m_bgLayout->setContentSize(visible);
    m_bgLayout->setBackGroundImage("MoreExciting/Bg.jpg");
    addChild(m_bgLayout);
}

void CMoreExcitingLayer::CreateTitle() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::Sprite* title = engine::Sprite::create("MoreExciting/Title.png");
    title->setName("title");
    // The title and the back button share this height; at 1280 it is about 1173.
    title->setPosition(engine::Vec2(visible.width / 2, visible.height * 11 / 12));
    addChild(title, 1);
}

void CMoreExcitingLayer::CreateBackBtn() {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    engine::ui::Button* back = engine::ui::Button::create("MoreExciting/Back.png");
    back->setName("btn_back");
    back->setPosition(engine::Vec2(90, visible.height * 11 / 12));
    back->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventBack(sender, type); });
    addChild(back, 1);
}

// Landscape columns follow the width: at 1280 they stand at 358.4, 960 and 1126.4. Portrait uses
// fixed places whatever the width.
CommendAppList::Columns CMoreExcitingLayer::listColumns(bool landscape) const {
    const float w = engine::Director::getInstance()->getVisibleSize().width;
    return landscape ? CommendAppList::Columns{0.28f * w, 0.75f * w, 0.88f * w, 50}
                     : CommendAppList::Columns{200, 540, 640, 50};
}

void CMoreExcitingLayer::buildList(bool landscape) {
    const engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    const float w = visible.width;
    const CommendAppList::Columns columns = listColumns(landscape);
    // Emptied before the read, so rows from an earlier build do not stay beside the new ones.
    ReleaseCommendList();
    ReadRecommentFromDb(CommendAppList::DatabasePath().c_str(), CommendAppList::kTable);
    // BuildList reports a touch without an event type, so ENDED is passed on; the two handlers
    // ignore other types.
    auto onTouch = [this](engine::Node* sender, bool button) {
        const auto type = engine::ui::Widget::TouchEventType::ENDED;
        if (button)
            touchEventDownLoad(sender, type);
        else
            touchEventDownLoadLayout(sender, type);
    };
    // m_alive goes along so that an icon answer arriving after the page has closed can be
    // recognised and dropped.
    m_scrollView = CommendAppList::BuildList(m_appList, m_commendList, w,
                                             landscape ? kLandscapeListHeight : kPortraitListHeight, columns, onTouch,
                                             m_alive, sourceFile());
    addChild(m_scrollView, 1);
}

void CMoreExcitingLayer::CreateScrollView() { buildList(false); }

void CMoreExcitingLayer::CreateScrollView2() { buildList(true); }

void CMoreExcitingLayer::touchEventBack(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) HandleBack();
}

void CMoreExcitingLayer::onKeyReleased(engine::EventKeyboard::KeyCode code, engine::Event*) {
    if (code == engine::EventKeyboard::KeyCode::KEY_BACK || code == engine::EventKeyboard::KeyCode::KEY_BACKSPACE)
        HandleBack();
}

void CMoreExcitingLayer::HandleBack() {
    // No icon answer may reach the closed page.
    *m_alive = false;
    engine::HttpClient::destroyInstance();
    // With the answer gone, update can no longer build a list on a page that is being left. The
    // worker keeps its own share, so a task still running is not disturbed.
    m_listAnswer.reset();
    // Leaving is the last step, because the callback or popScene may lead to the destruction of
    // this layer.
    if (m_onBack)
        m_onBack();
    else
        engine::Director::getInstance()->popScene();
}

namespace {
// The row's name goes to the analytics event and its user data to openUrl. The user data is read
// as a C string, so whoever builds the rows must store the address in that form and keep it alive
// as long as the row. A node without it does nothing.
void openApp(engine::Ref* sender) {
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || !node->getUserData()) return;
    quenzil::common::onEvent("ClickMoreExciting", node->getName().c_str());
    quenzil::common::openUrl(static_cast<const char*>(node->getUserData()));
}
}  // namespace

void CMoreExcitingLayer::touchEventDownLoad(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) openApp(sender);
}

void CMoreExcitingLayer::touchEventDownLoadLayout(engine::Ref* sender, engine::ui::Widget::TouchEventType type) {
    if (type == engine::ui::Widget::TouchEventType::ENDED) openApp(sender);
}

void CMoreExcitingLayer::RegisterListenOnKey() {
    m_keyListener = engine::EventListenerKeyboard::create();
    m_keyListener->onKeyReleased = [this](engine::EventKeyboard::KeyCode code, engine::Event* e) { onKeyReleased(code, e); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(m_keyListener, this);
}

void CMoreExcitingLayer::UnRegisterListenOnKey() {
    if (m_keyListener) getEventDispatcher()->removeEventListener(m_keyListener);
    // Cleared so that a second call does nothing and no pointer to a removed listener remains.
    m_keyListener = nullptr;
}

// The key listener is tied to being on stage, so a page covered by another scene does not react to
// the back key.
void CMoreExcitingLayer::onEnter() {
    engine::Layer::onEnter();
    RegisterListenOnKey();
}

void CMoreExcitingLayer::onExit() {
    UnRegisterListenOnKey();
    engine::Layer::onExit();
}

void CMoreExcitingLayer::update(float) {
    std::shared_ptr<AppInfoList> list;
    if (m_listAnswer && m_listAnswer->take(&list)) {
        // Dropping the answer once it is taken ends the polling, so the list is built a single
        // time.
        m_listAnswer.reset();
        ReleaseAppList(m_appList);
        if (list) m_appList = std::move(*list);
        engine::log("CMoreExcitingLayer: %zu apps listed", m_appList.size());
        // An empty list builds no scroll view, and the page keeps just its background, title and
        // back button.
        if (!m_appList.empty()) {
            if (m_landscape)
                CreateScrollView2();
            else
                CreateScrollView();
        }
    }
    // Runs on each frame, also before the list has arrived, when m_appList is empty and
    // m_scrollView is null.
    CommendAppList::ShowPendingIcons(m_appList, m_scrollView);
}
