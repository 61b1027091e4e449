#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/menus/ConditionMenuEntry.h"

class ConditionDoubleTableViewDelegate {
public:
    virtual ~ConditionDoubleTableViewDelegate() = default;
    // `values`: the left row, or the left and the right row, as decimal texts.
    // `title`: the name for the strip; none when the lists have no name to give.
    virtual void selectedFirstValues(const std::vector<std::string>& values, const std::optional<std::string>& title) = 0;
};

// The panel under the condition strip: one list, or a main list on the left with
// the sub-list of the tapped main entry on the right, and a handle bar below. It
// grows open over 0.35 s and closes the same way, posting "hideMenu" with the
// title index when a close has finished.
class ConditionDoubleTableView : public hv::ViewController,
                                 public hv::TableViewDataSource,
                                 public hv::TableViewDelegate {
public:
    static constexpr double kRowHeight = 44;
    static constexpr double kBarHeight = 18;
    static constexpr double kAnimationDuration = 0.35;

    static std::shared_ptr<ConditionDoubleTableView> initWithFrame(hv::Rect frame);

    std::shared_ptr<ConditionDoubleTableViewDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<ConditionDoubleTableViewDelegate> d) { delegate_ = std::move(d); }

    // Opens the panel for title `index` with its lists and the stored choice "a-b";
    // closes it instead when it is open for that same title.
    void showTableView(long index, const ConditionMenuItems& showItems, const std::string& selected);
    void hideTableView();
    void showAndHideList(bool hidden);
    void showLastSelectedLeft(const std::string& text);

    void viewDidLoad() override;

    hv::Rect m_Frame;
    long m_selectedIndex = -1;
    bool m_isHidden = true;
    double totalHeight = 0;
    long firstSelectedIndex = 0, secondSelectedIndex = 0;
    long clickIndex = 0;
    long noRightIndex = -1;
    const ConditionMenuList& leftArray() const { return leftArray_; }
    const ConditionMenuList& rightArray() const { return rightArray_; }
    const std::shared_ptr<hv::TableView>& firstTableView();
    const std::shared_ptr<hv::TableView>& secondTableView();
    const hv::ViewPtr& handleView();

    // hv::TableViewDataSource / hv::TableViewDelegate
    std::size_t numberOfRowsInSection(hv::TableView& table, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void p_hideList();
    void p_returnSelectedValue(long row);

    std::weak_ptr<ConditionDoubleTableViewDelegate> delegate_;
    ConditionMenuItems showItems_;
    ConditionMenuList leftArray_, rightArray_;
    std::vector<ConditionMenuList> rightItems_;
    std::shared_ptr<hv::TableView> firstTableView_, secondTableView_;
    hv::ViewPtr handleView_;
    // Counts openings: a close that finishes after a reopening neither hides the panel
    // nor posts "hideMenu" for the title now open.
    unsigned generation_ = 0;
};
