#pragma once
// Pages side by side, one page shown at a time (pages are panels made the page view's size).
// A horizontal drag moves the pages with the finger; on release the page view turns to the
// next (or previous) page when the drag went past half a page, and otherwise goes back to the
// page it showed. However quick a short drag is, it does not turn the page. The turn is a
// scroll of getPageTurnTime() seconds; when it settles on another page, the listener hears
// TURNING. scrollToPage turns the same way; setCurrentPageIndex jumps and tells nobody.
#include <functional>
#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {
namespace ui {

class PageView : public ScrollView {
public:
    enum class EventType { TURNING };
    using ccPageViewCallback = std::function<void(Ref*, EventType)>;

    PageView();
    static PageView* create();
    bool init() override;

    void addPage(Layout* page);
    // At `index` (0 to the page count).
    void insertPage(Layout* page, int index);
    void removePage(Layout* page);
    void removePageAtIndex(ssize_t index);
    void removeAllPages();
    const std::vector<Layout*>& getPages() const;
    // Null outside 0 to count - 1.
    Layout* getPage(ssize_t index) const;
    size_t getPageCount() const { return getPages().size(); }

    // The page shown (or being turned from); -1 without pages.
    ssize_t getCurrentPageIndex() const { return m_curPageIndex; }
    ssize_t getCurPageIndex() const { return m_curPageIndex; }
    void setCurrentPageIndex(ssize_t index);
    void scrollToPage(ssize_t index);
    void scrollToPage(ssize_t index, float seconds);
    static float getPageTurnTime() { return 0.3f; }

    // Hides the scroll view's: a page view tells its own events.
    void addEventListener(const ccPageViewCallback& callback) { m_pageCallback = callback; }
    // Pages only scroll sideways.
    void setDirection(Direction direction) override;

    // A panel added as a child becomes a page.
    using ScrollView::addChild;
    void addChild(Node* child, int localZOrder) override;
    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;

    std::string getDescription() const override { return "PageView"; }
    std::string describe() const override;

protected:
    void onSizeChanged() override;
    void handleReleaseLogic(Touch* touch) override;
    void onAutoScrollEnded() override;
    // Forgets the pages that left the inner container by other ways (removeFromParent).
    void prunePages() const;
    // Sizes and places the pages, and shows the current one.
    void layoutPages();
    // The inner container's position that shows page `index`.
    Vec2 pagePosition(ssize_t index) const;
    void settleOn(ssize_t index);

    mutable std::vector<RefPtr<Layout>> m_pageRefs;  // children of the inner container
    mutable std::vector<Layout*> m_pages;
    ssize_t m_curPageIndex = -1;
    ssize_t m_targetPageIndex = -1;
    ccPageViewCallback m_pageCallback;
};

}  // namespace ui
}  // namespace engine
