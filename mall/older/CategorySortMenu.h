#pragma once
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/GrouponCategory.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

namespace hv {
class Button;
class ShapeView;
}  // namespace hv

// Where a choice of the menu lies: its column, its list (0 parents, 1 children of the
// chosen parent, 2 sort orders) and its row.
struct MenuPath {
    int column = 0;
    int tableTag = 0;
    std::size_t row = 0;
    bool operator==(const MenuPath&) const = default;
};

// The condition bar of the older mall front page: a column per condition, each a title
// with a small triangle. Tapping a column drops its list under the bar over a dimmed
// background: column 0 the parent categories beside the children of the chosen parent,
// every other column the sort orders. A choice with a title retitles the column and
// closes it; a parent with children leaves the menu open for the child. A handle under
// an open list closes it when tapped and resizes it when dragged.
//
//   closed  --tap column c-->                 open c
//   open c  --tap another column e-->         open e (the other kind of list closed first)
//   open c  --tap column c / background / handle, drag ended or above the top--> closed
//   open c  --choice with a title-->          closed, column c retitled
//   open c  --choice without a title-->       open c
class CategorySortMenu : public hv::View, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr double kRowHeight = 38;
    static constexpr std::size_t kOpenRows = 6;
    static constexpr double kHandleHeight = 15;
    static constexpr double kDimmedAlpha = 0.3;

    // The bar at `origin`, the screen's width wide and `height` high.
    static std::shared_ptr<CategorySortMenu> make(hv::Point origin, double height);

    // The owner's side: set the lists and these, then call `build`.
    std::function<int()> numberOfColumns;  // unset: one column
    std::function<std::optional<std::string>(const MenuPath&)> titleFor;
    std::function<void(const MenuPath&)> didSelect;
    std::vector<GrouponCategory> categoryParent;
    std::vector<GrouponCategory> categorySon;  // refilled by the owner when a parent is chosen
    std::vector<std::string> categorySort;
    hv::Color textColor = hv::Color::rgb(51, 51, 51);
    hv::Color indicatorColor = hv::Color::rgb(255, 128, 0);

    // Builds the columns: each titled by `titleFor` (column, 0, 0).
    void build();
    // The column of a touch at `x` on a bar `width` wide with `columns` columns.
    static int columnAt(double x, double width, int columns);

    void menuTapped(int column);
    void backgroundTapped();
    void bottomTap();
    // A drag on the open list's handle moved `dy` since the last call; `ended` when the
    // finger left.
    void bottomTouchMoved(double dy, bool ended);
    // The owner refilled `categorySon`.
    void reloadChildren();

    bool isShown() const { return show_; }
    int currentColumn() const { return currentSelected_; }
    int columns() const { return numOfMenu_; }
    std::string titleOf(int column) const;
    // Whether the column's triangle points up (its list is open).
    bool indicatorTurned(int column) const;
    const std::shared_ptr<hv::TableView>& parentList() const { return tableView_; }
    const std::shared_ptr<hv::TableView>& childList() const { return tableViewSon_; }
    const std::shared_ptr<hv::TableView>& sortList() const { return tableViewSort_; }
    const std::shared_ptr<hv::View>& backgroundView() const { return backGroundView_; }
    const std::shared_ptr<hv::View>& handle() const { return bottomTouch_; }
    const std::shared_ptr<hv::View>& sortHandle() const { return bottomTouchSort_; }

    // hv::TableViewDataSource / hv::TableViewDelegate
    std::size_t numberOfRowsInSection(hv::TableView& table, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    CategorySortMenu(hv::Point origin, double height);

private:
    struct Column {
        std::shared_ptr<hv::Button> title;
        std::shared_ptr<hv::ShapeView> indicator;
        bool turned = false;
    };
    void wire();
    int tagOf(const hv::TableView& table) const;
    double openHeight(const hv::TableView& table) const;
    void setTitle(int column, const std::string& text);
    void turnIndicator(int column, bool open);
    void animateBackground(bool show);
    // The parent pair (column 0) or the sort list, opened or closed.
    void animateLists(bool parents, bool open);
    void closeCurrent();

    hv::Point origin_;
    double height_;
    int numOfMenu_ = 1;
    int currentSelected_ = 0;
    bool show_ = false;
    std::vector<Column> columns_;
    std::shared_ptr<hv::TableView> tableView_, tableViewSon_, tableViewSort_;
    std::shared_ptr<hv::View> backGroundView_, bottomTouch_, bottomTouchSort_;
};
