/*
 * Lays Layout pages side by side in the scroll view's inner container, gives them the view's size,
 * and shows one by moving the container left by whole widths. m_pageRefs owns the pages and their
 * order; m_pages is a raw-pointer mirror that prunePages() rebuilds and must be pruned before use.
 * A turn begins in scrollToPage(), called directly or after a touch release, and ends in
 * settleOn(), which changes the current index and sends TURNING. setCurrentPageIndex() jumps
 * without telling the listener.
 */
#include "engine/ui/PageView.h"

#include <algorithm>

namespace engine {
namespace ui {

PageView::PageView() = default;

PageView* PageView::create() { return createInstance<PageView>(); }

bool PageView::init() {
    if (!ScrollView::init()) return false;
    ScrollView::setDirection(Direction::HORIZONTAL);
    return true;
}

// The argument is ignored, because layoutPages() and pagePosition() place pages along x alone.
void PageView::setDirection(Direction) { ScrollView::setDirection(Direction::HORIZONTAL); }

// ---------------------------------------------------------------- pages

void PageView::prunePages() const {
    // insertPage() clears m_pages, so unequal sizes also mean that the mirror has to be rebuilt.
    bool gone = m_pages.size() != m_pageRefs.size();
    for (const RefPtr<Layout>& page : m_pageRefs)
        if (page->getParent() != m_innerContainer) gone = true;
    if (!gone) return;
    std::vector<RefPtr<Layout>> kept;
    for (const RefPtr<Layout>& page : m_pageRefs)
        if (page->getParent() == m_innerContainer) kept.push_back(page);
    m_pageRefs.swap(kept);
    m_pages.clear();
    for (const RefPtr<Layout>& page : m_pageRefs) m_pages.push_back(page.get());
}

const std::vector<Layout*>& PageView::getPages() const {
    prunePages();
    return m_pages;
}

Layout* PageView::getPage(ssize_t index) const {
    const std::vector<Layout*>& pages = getPages();
    if (index < 0 || index >= static_cast<ssize_t>(pages.size())) return nullptr;
    return pages[static_cast<size_t>(index)];
}

void PageView::addPage(Layout* page) { insertPage(page, static_cast<int>(getPages().size())); }

void PageView::insertPage(Layout* page, int index) {
    // A page that already has a parent is ignored without notice.
    if (!page || page->getParent()) return;
    prunePages();
    ssize_t at = std::max<ssize_t>(0, std::min<ssize_t>(index, static_cast<ssize_t>(m_pageRefs.size())));
    m_pageRefs.insert(m_pageRefs.begin() + at, RefPtr<Layout>(page));
    m_pages.clear();
    m_innerContainer->addChild(page);
    // The page on show stays on show.
    if (m_curPageIndex < 0)
        m_curPageIndex = 0;
    else if (at <= m_curPageIndex && m_pageRefs.size() > 1)
        ++m_curPageIndex;
    layoutPages();
}

void PageView::addChild(Node* child, int localZOrder) {
    if (auto* page = dynamic_cast<Layout*>(child)) {
        if (!page->getParent()) {
            // addPage() takes no z-order, so it is stored on the page beforehand.
            page->setLocalZOrder(localZOrder);
            addPage(page);
            return;
        }
    }
    ScrollView::addChild(child, localZOrder);
}

void PageView::removePage(Layout* page) {
    if (!page || page->getParent() != m_innerContainer) return;
    removeChild(page, true);
}

void PageView::removePageAtIndex(ssize_t index) { removePage(getPage(index)); }

void PageView::removeAllPages() { removeAllChildrenWithCleanup(true); }

void PageView::removeChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);
    // The index is taken before the removal, after which the page can no longer be found. The
    // result is a reference to m_pages itself, so it changes with the next prune.
    const std::vector<Layout*>& pages = getPages();
    auto it = std::find(pages.begin(), pages.end(), child);
    ssize_t index = it == pages.end() ? -1 : it - pages.begin();
    ScrollView::removeChild(child, cleanup);
    if (index < 0) return;
    prunePages();
    // With page 3 on show, removing page 1 makes it 2. Removing the last page while it is on show
    // falls back to the one before, and removing the sole page gives -1. The listener is not told.
    if (index < m_curPageIndex) --m_curPageIndex;
    m_curPageIndex = std::min<ssize_t>(m_curPageIndex, static_cast<ssize_t>(m_pages.size()) - 1);
    layoutPages();
}

void PageView::removeAllChildrenWithCleanup(bool cleanup) {
    ScrollView::removeAllChildrenWithCleanup(cleanup);
    prunePages();
    m_curPageIndex = -1;
    layoutPages();
}

Vec2 PageView::pagePosition(ssize_t index) const {
    // An index of -1, meaning no page, is treated as page 0. At width 300, page 2 puts the
    // container at x -600.
    return Vec2(-static_cast<float>(std::max<ssize_t>(0, index)) * m_contentSize.width, 0);
}

void PageView::layoutPages() {
    if (!m_innerContainer) return;
    prunePages();
    const float w = m_contentSize.width, h = m_contentSize.height;
    for (size_t i = 0; i < m_pages.size(); ++i) {
        Layout* page = m_pages[i];
        page->setContentSize(Size(w, h));
        const Vec2& a = page->getAnchorPoint();
        // The anchor offset makes the page's left edge land on i * w whatever its anchor: page 1
        // at width 300 with anchor 0.5 goes to 450.
        page->setPosition(static_cast<float>(i) * w + w * a.x, h * a.y);
    }
    // Without pages the container is still asked to be one page wide, so it doesn't collapse to
    // zero.
    setInnerContainerSize(Size(static_cast<float>(std::max<size_t>(1, m_pages.size())) * w, h));
    if (m_pages.empty()) m_curPageIndex = -1;
    // A running turn is left to finish; moving the container here would make it jump.
    if (!m_autoScrolling) m_innerContainer->setPosition(clampPosition(pagePosition(m_curPageIndex)));
}

void PageView::onSizeChanged() {
    ScrollView::onSizeChanged();
    layoutPages();
}

// ---------------------------------------------------------------- turning

void PageView::setCurrentPageIndex(ssize_t index) {
    prunePages();
    if (m_pages.empty()) return;
    stopAutoScroll();
    // Forgets the page an interrupted turn was heading for, so that it can't be settled on later.
    m_targetPageIndex = -1;
    m_curPageIndex = std::max<ssize_t>(0, std::min<ssize_t>(index, static_cast<ssize_t>(m_pages.size()) - 1));
    m_innerContainer->setPosition(clampPosition(pagePosition(m_curPageIndex)));
}

void PageView::scrollToPage(ssize_t index) { scrollToPage(index, getPageTurnTime()); }

void PageView::scrollToPage(ssize_t index, float seconds) {
    prunePages();
    if (m_pages.empty()) return;
    index = std::max<ssize_t>(0, std::min<ssize_t>(index, static_cast<ssize_t>(m_pages.size()) - 1));
    if (seconds <= 0.f) {
        // Any running scroll is stopped first so it can't move the container away again, then the
        // page is settled in the same call.
        stopAutoScroll();
        placeInnerContainer(pagePosition(index));
        settleOn(index);
        return;
    }
    startAutoScrollTo(pagePosition(index), seconds, false);
    // Set after the scroll has started. Until it ends, m_curPageIndex still names the old page.
    m_targetPageIndex = index;
}

void PageView::onAutoScrollEnded() {
    // Keeps the view alive while settleOn() runs the listener, which may release it.
    RefPtr<PageView> keep(this);
    ScrollView::onAutoScrollEnded();
    if (m_targetPageIndex >= 0) settleOn(m_targetPageIndex);
}

void PageView::settleOn(ssize_t index) {
    ssize_t old = m_curPageIndex;
    m_curPageIndex = index;
    m_targetPageIndex = -1;
    // Both indexes are updated before the call, so the listener sees the new page and may start
    // another turn. Gliding back to the same page sends nothing.
    if (old != index && m_pageCallback) m_pageCallback(this, EventType::TURNING);
}

void PageView::handleReleaseLogic(Touch* touch) {
    // Read before the scroll view's handling, which may clear the flag.
    const bool wasPressed = m_pressed;
    ScrollView::handleReleaseLogic(touch);
    // Told twice when a touch reaches us both ways: the first release decides.
    if (!wasPressed) return;
    prunePages();
    if (m_pages.empty() || m_curPageIndex < 0) return;
    const float w = m_contentSize.width;
    // Positive when the pages were pulled to the right, towards the previous page.
    const float offset = m_innerContainer->getPositionX() - pagePosition(m_curPageIndex).x;
    ssize_t target = m_curPageIndex;
    // More than half a width turns the page. At width 300 on page 1, whose place is -300, a
    // container at -460 gives offset -160 and goes to page 2, while -440 gives -140 and returns to
    // page 1.
    if (offset < -w * 0.5f) target = m_curPageIndex + 1;
    else if (offset > w * 0.5f) target = m_curPageIndex - 1;
    target = std::max<ssize_t>(0, std::min<ssize_t>(target, static_cast<ssize_t>(m_pages.size()) - 1));
    // Nothing was pulled, so there is nothing to scroll. With an unchanged target but a non-zero
    // offset, the scroll below brings the page back into place.
    if (target == m_curPageIndex && offset == 0.f) return;
    scrollToPage(target);
}

std::string PageView::describe() const {
    // The index counts from 0, so the second of three pages reads "page=1 of 3", and an empty view
    // reads "page=-1 of 0".
    std::string out = "page=" + std::to_string(m_curPageIndex) + " of " + std::to_string(getPages().size());
    std::string base = Layout::describe();
    if (!base.empty()) out += " " + base;
    return out;
}

}  // namespace ui
}  // namespace engine
