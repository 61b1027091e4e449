/*
 * Declares a panel that lists filter sections and lends them a shared pick list, along with the
 * delegate through which an owner supplies headers and hears of taps. The owner creates the panel
 * with initWithFrame, sets the delegate and hands over the sections with setFilterModels. After
 * that the panel is driven by table callbacks and by notifications from the button grids. The
 * results are read from the sections, not from the panel.
 */
#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableView.h"
#include "platform/ui/View.h"

class FilterSection;
class FilterSectionHeaderView;

class FilterPanelDelegate {
public:
    virtual ~FilterPanelDelegate() = default;
    // Height of every section header; nullopt for the default 40.
    virtual std::optional<long> getCustomSectionHeaderHeight() { return std::nullopt; }
    // A header view (given the section title); nullptr for the default header.
    virtual std::shared_ptr<FilterSectionHeaderView> getCustomSectionHeader() { return nullptr; }
    // Called for a tap on a button of this panel's sections; the button's title is already in the
    // model's clickedButtonText.
    virtual void didClickAtModel(const std::shared_ptr<FilterSection>& model) {}
};

// A scrolling panel of filter sections (one per model) and a pick list that slides
// up over it for the sections whose buttons pick a value from a list.
class FilterPanel : public hv::View, public hv::TableViewDataSource, public hv::TableViewDelegate {
public:
    static constexpr double kDefaultHeaderHeight = 40;
    static constexpr double kPickRowHeight = 50;
    static constexpr double kPickSlideDuration = 0.5;

    static std::shared_ptr<FilterPanel> initWithFrame(hv::Rect frame);
    ~FilterPanel() override;
    const char* kind() const override { return "FilterPanel"; }

    std::shared_ptr<FilterPanelDelegate> delegate() const { return delegate_.lock(); }
    void setDelegate(std::weak_ptr<FilterPanelDelegate> d) { delegate_ = std::move(d); }
    const std::vector<std::shared_ptr<FilterSection>>& filterModels() const { return filterModels_; }
    // Replaces all sections, renumbers their tags from 0 and reloads the table.
    void setFilterModels(std::vector<std::shared_ptr<FilterSection>> models);

    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    const std::shared_ptr<hv::TableView>& pickTableView();
    const std::vector<std::string>& pickerChoices() const { return pickerChoices_; }
    const std::shared_ptr<FilterSection>& selectingModel() const { return selectingModel_; }
    double defaultPickerViewHeight = 100;

    void showPickerView(const hv::Notification& n);
    void filterButtonClicked(const hv::Notification& n);
    // False slides the list up over the whole panel, true slides it back below the bottom edge.
    void hidePickerView(bool hide);

    // hv::TableViewDataSource / hv::TableViewDelegate
    std::size_t numberOfSectionsInTableView(hv::TableView& table) override;
    std::size_t numberOfRowsInSection(hv::TableView& table, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView& table, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;

    void layoutSubviews() override;

    // Leaves tableView_ empty, which layoutSubviews dereferences, so create panels through
    // initWithFrame.
    explicit FilterPanel(hv::Rect frame);

private:
    double headerHeight();
    // Null for an index past the end. The pointer refers into filterModels_ and must not be kept
    // across setFilterModels.
    const std::shared_ptr<FilterSection>* model(std::size_t section) const;

    std::weak_ptr<FilterPanelDelegate> delegate_;
    std::vector<std::shared_ptr<FilterSection>> filterModels_;
    std::shared_ptr<hv::TableView> tableView_, pickTableView_;
    // A copy of the choices of selectingModel_, taken when the list opens, so later changes to the
    // section don't alter the open list.
    std::vector<std::string> pickerChoices_;
    std::shared_ptr<FilterSection> selectingModel_;
    std::vector<hv::ObserverToken> observers_;
};
