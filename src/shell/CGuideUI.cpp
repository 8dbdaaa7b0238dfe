/*
 * Shows help pages in a page view and closes after the last one. Both init methods make the page
 * view first, add the pages to it, set m_pageCount, and then draw the dots and the highlight, each
 * step using what an earlier one left. A tap scrolls to the next page, and the page view's TURNING
 * event moves the highlight. The same close callback serves the tap on the last page and the
 * optional close button.
 */
#include "shell/CGuideUI.h"

#include <cstdio>

#include "engine/Director.h"
#include "engine/DrawNode.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Menu.h"
#include "engine/MenuItem.h"
#include "engine/ui/ImageView.h"
#include "engine/ui/Layout.h"

const char* g_pGuideNameFly = "GuideUiLayer";

namespace {

const float kDotRadius = 10.f;
const float kDotSpacing = 45.f;
// Dark grey dots; the current page's dot in a blue-grey over it.
const engine::Color4F kDotColor(40 / 255.f, 40 / 255.f, 40 / 255.f, 1.f);
const engine::Color4F kHighlightColor(80 / 255.f, 80 / 255.f, 120 / 255.f, 1.f);
// Page file names are made in a buffer of this size; a name that does not fit ends the pages.
const size_t kPageNameSize = 128;

engine::Size visibleSize() { return engine::Director::getInstance()->getVisibleSize(); }

}  // namespace

CGuideUI* CGuideUI::create(const std::string& dir, std::function<void()> onClose, const std::string& closePicture,
                           const std::string& ext) {
    return engine::createInstance<CGuideUI>(dir, std::move(onClose), closePicture, ext);
}

CGuideUI* CGuideUI::create(const std::vector<std::string>& pictures, std::function<void()> onClose,
                           const std::string& closePicture) {
    return engine::createInstance<CGuideUI>(pictures, std::move(onClose), closePicture);
}

CGuideUI::CGuideUI() = default;

bool CGuideUI::init(const std::string& dir, std::function<void()> onClose, const std::string& closePicture,
                    const std::string& ext) {
    if (!engine::Layer::init()) return false;
    std::string folder = dir.empty() ? "/" : dir;
    // "help" and "help/" both lead to "help/1.png".
    if (folder.back() != '/') folder += '/';
    engine::log("%s %d strPath=%s \n", "jni/../../Classes/Public/GuideUI", 162, folder.c_str());

    m_onClose = std::move(onClose);
    m_closePicture = folder + (closePicture.empty() ? "CloseNormal." + ext : closePicture);
    createPageView();

    engine::FileUtils* files = engine::FileUtils::getInstance();
    for (int n = 1; n <= kMaxPages; ++n) {
        char name[kPageNameSize];
        const int length = snprintf(name, sizeof name, "%s%d.%s", folder.c_str(), n, ext.c_str());
        if (length < 0 || static_cast<size_t>(length) >= sizeof name) break;
        // The first gap ends the row: with 1, 2 and 4 present the viewer has two pages.
        if (!files->isFileExist(name)) break;
        addPage(name, n);
        ++m_pageCount;
    }
    createDots();
    highlightCurrentDot();
    return true;
}

bool CGuideUI::init(const std::vector<std::string>& pictures, std::function<void()> onClose,
                    const std::string& closePicture) {
    if (!engine::Layer::init()) return false;
    m_onClose = std::move(onClose);
    m_closePicture = closePicture.empty() ? "CloseNormal.png" : closePicture;
    createPageView();
    // There is no check for the files and no limit of kMaxPages here: each picture given becomes a
    // page.
    for (size_t i = 0; i < pictures.size(); ++i) addPage(pictures[i], static_cast<int>(i));
    m_pageCount = static_cast<int>(pictures.size());
    createDots();
    highlightCurrentDot();
    return true;
}

void CGuideUI::createPageView() {
    engine::ui::PageView* pageView = engine::ui::PageView::create();
    pageView->setAnchorPoint(engine::Vec2(0, 0));
    pageView->setPosition(engine::Vec2(0, 0));
    pageView->setContentSize(visibleSize());
    pageView->addEventListener(
        [this](engine::Ref* sender, engine::ui::PageView::EventType event) { touchEventPageview(sender, event); });
    addChild(pageView);
    setPageView(pageView);
}

void CGuideUI::addPage(const std::string& picture, int tag) {
    const engine::Size size = visibleSize();
    engine::ui::Layout* page = engine::ui::Layout::create();
    page->setContentSize(size);
    page->setTag(tag);

    engine::ui::ImageView* image = engine::ui::ImageView::create(picture);
    image->setAnchorPoint(engine::Vec2(0, 0));
    image->setPosition(engine::Vec2(0, 0));
    const engine::Size pictureSize = image->getContentSize();
    // A picture without a size would mean a division by zero, so it stays unscaled. The two scales
    // are independent: a 640 x 480 picture on a 1280 x 480 screen is stretched by 2 across and by
    // 1 upwards.
    if (pictureSize.width > 0 && pictureSize.height > 0)
        image->setScale(size.width / pictureSize.width, size.height / pictureSize.height);
    page->addChild(image);

    page->setTouchEnabled(true);
    page->addTouchEventListener(
        [this](engine::Ref* sender, engine::ui::Widget::TouchEventType type) { touchEventLayout(sender, type); });
    getPageView()->addPage(page);
}

void CGuideUI::createDots() {
    const engine::Size size = visibleSize();
    for (int i = 0; i < m_pageCount; ++i) {
        // The division is between integers: 3 pages give offsets of -45, 0 and 45 from the middle,
        // 4 pages give -90, -45, 0 and 45, so an even row sits half a spacing to the left.
        const engine::Vec2 centre(size.width * 0.5f + (i - m_pageCount / 2) * kDotSpacing, size.height / 20);
        engine::DrawNode* dot = engine::DrawNode::create();
        dot->drawDot(centre, kDotRadius, kDotColor);
        dot->setTag(i);
        addChild(dot);
        // The key is the page index from 0, whatever the page's tag, because highlightCurrentDot
        // searches with the page view's current index.
        m_dotPositions[i] = centre;
    }
}

void CGuideUI::highlightCurrentDot() {
    // The old highlight goes first, so the layer holds at most one.
    if (m_highlight) {
        m_highlight->removeFromParent();
        m_highlight = nullptr;
    }
    engine::ui::PageView* pageView = getPageView();
    if (!pageView) return;
    auto it = m_dotPositions.find(static_cast<int>(pageView->getCurrentPageIndex()));
    // Without pages the map is empty, and m_highlight stays null.
    if (it == m_dotPositions.end()) return;
    m_highlight = engine::DrawNode::create();
    m_highlight->drawDot(it->second, kDotRadius, kHighlightColor);
    // Order 1 draws the highlight over the grey dot at the same place.
    addChild(m_highlight, 1);
}

void CGuideUI::touchEventPageview(engine::Ref*, engine::ui::PageView::EventType event) {
    if (event == engine::ui::PageView::EventType::TURNING) highlightCurrentDot();
}

void CGuideUI::touchEventLayout(engine::Ref*, engine::ui::Widget::TouchEventType type) {
    if (type != engine::ui::Widget::TouchEventType::ENDED) return;
    engine::ui::PageView* pageView = getPageView();
    if (!pageView) return;
    const ssize_t current = pageView->getCurrentPageIndex();
    // With 3 pages a tap at index 0 or 1 turns the page and a tap at index 2 closes the viewer.
    // The highlight is not moved here; that is left to the TURNING event.
    if (current < m_pageCount - 1) {
        pageView->scrollToPage(current + 1);
        return;
    }
    // Hiding comes before the callback and does not depend on it, so the viewer disappears even
    // when no callback was given.
    setVisible(false);
    if (m_onClose) m_onClose();
}

// Unlike the tap on the last page, which only hides the viewer, this takes it out of its parent.
void CGuideUI::MenuItemCallBack(engine::Ref*) {
    if (m_onClose) m_onClose();
    removeFromParent();
}

// The pages must be there already, so call this after init; index counts from 0, not from the
// page's tag. When there is no such page nothing is added.
void CGuideUI::AddMenuForPage(int index) {
    engine::ui::PageView* pageView = getPageView();
    engine::ui::Layout* page = pageView ? pageView->getPage(index) : nullptr;
    if (!page) return;
    const engine::Size size = visibleSize();
    engine::MenuItemImage* close = engine::MenuItemImage::create(
        m_closePicture, m_closePicture, [this](engine::Ref* sender) { MenuItemCallBack(sender); });
    close->setPosition(engine::Vec2(size.width / 2, size.height / 4));
    engine::Menu* menu = engine::Menu::createWithItem(close);
    // With the menu at the page's origin, the item's position is in page coordinates.
    menu->setPosition(engine::Vec2(0, 0));
    page->addChild(menu);
}
