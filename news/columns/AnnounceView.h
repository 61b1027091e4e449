#pragma once
#include <memory>
#include <vector>

#include "news/columns/ColumnMenuBar.h"
#include "news/columns/ScrollPageView.h"
#include "news/columns/WebMenu.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
}
class AnnounceMenuEditBar;
class AnnounceMenuView;
class AnnounceViewController;
class AnnounceListViewDelegate;
class CarouselViewDelegate;

// The announcement tab's content: the column bar with the editor's arrow, the editor
// sliding down over the pages, and one swiping page per chosen column.
class AnnounceView : public hv::View, public ColumnMenuBarDelegate, public ScrollPageViewDelegate {
public:
    static std::shared_ptr<AnnounceView> initWithFrame(hv::Rect frame, std::vector<WebMenu> menuArry,
                                                       std::vector<WebMenu> optionalArray,
                                                       std::shared_ptr<AnnounceViewController> controller);
    explicit AnnounceView(hv::Rect frame) : hv::View(frame) {}
    const char* kind() const override { return "AnnounceView"; }

    // Opens the editor when closed, closes it when open (and applies its changes).
    void menuButtonClick();
    // Rebuilds the bar and the pages from a chosen list and selects a column again.
    void updateMeauAndPage(const std::vector<WebMenu>& menus);
    bool isEditorOpen() const;

    // ColumnMenuBarDelegate / ScrollPageViewDelegate
    void didColumnMenuBarSelectButtonAtIndex(std::size_t index) override;
    bool isScrollPageViewReloding() override;
    void didScrollPageViewChangedPage(std::size_t page) override;

    std::weak_ptr<AnnounceViewController> controller;
    const std::shared_ptr<ScrollPageView>& mScrollPageView() const { return scrollPage_; }
    const std::shared_ptr<ColumnMenuBar>& menuBar() const { return menuBar_; }
    const std::shared_ptr<AnnounceMenuView>& menuView() const { return menuView_; }
    const std::shared_ptr<AnnounceMenuEditBar>& dealBar() const { return dealBar_; }
    const std::shared_ptr<hv::Button>& arrowButton() const { return arrow_; }

private:
    void comInit(std::vector<WebMenu> menus, std::vector<WebMenu> optional);

    std::shared_ptr<hv::Button> arrow_;
    std::shared_ptr<ColumnMenuBar> menuBar_;
    std::shared_ptr<AnnounceMenuEditBar> dealBar_;
    std::shared_ptr<AnnounceMenuView> menuView_;
    std::shared_ptr<ScrollPageView> scrollPage_;
};
