/*
 * Holds the state of the member search form: one MemberSearchConditions value, five condition
 * cells, the search bar and a further row with its button. Choices come in through the condition
 * cells' delegate method, keyword events through the search bar's delegate methods, and server
 * data through the private handlers. The public accessors hand out const references to that state,
 * so callers see later changes without asking again.
 */
#pragma once
#include <array>
#include <memory>
#include <vector>

#include "core/records/TableColumnDesc.h"
#include "matchmaking/search/MeetingConditionSeaCell.h"
#include "matchmaking/search/MemberSearchConditions.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Button;
}

// 搜索: a keyword and up to five conditions (sex, age, height, native place, education),
// each picked from its row's own picker; "尋找" lists the matching members. Every
// showing starts from no condition.
class MeetingSearchTableViewController : public hv::TableViewController,
                                         public MeetingConditionSeaCellDelegate,
                                         public hv::SearchBarDelegate {
public:
    static constexpr const char* kHeightTable = "QD_DATING_MEMBER";
    static constexpr const char* kDegreeTable = "HR_PERSON_CHANGE_FIELD";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void searchBtnClick();
    const MemberSearchConditions& conditions() const { return conditions_; }
    // Valid rows are 0 to 4. Row 5 exists in the table but has no condition cell, so at() throws
    // std::out_of_range for it. An entry is null until its cell has been created.
    const std::shared_ptr<MeetingConditionSeaCell>& conditionCell(std::size_t row) const { return cells_.at(row); }
    const std::shared_ptr<hv::SearchBar>& searchBar() const { return searchBar_; }

    void chooseWithIndex(std::size_t row, const std::optional<std::string>& min,
                         const std::optional<std::string>& max) override;
    void searchBarSearchButtonClicked(hv::SearchBar& bar) override;
    void searchBarCancelButtonClicked(hv::SearchBar& bar) override;

    // Five rows for the entries of cells_ plus one more; this number and the array's size have to
    // change together.
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 6; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void heightsArrived(const std::vector<TableColumnDesc>& entries);
    void regionsArrived(const hv::Json& answer);
    void degreesArrived(const std::vector<TableColumnDesc>& entries);
    void queryDegrees();
    void clearFields();

    MemberSearchConditions conditions_;
    std::array<std::shared_ptr<MeetingConditionSeaCell>, 5> cells_;
    std::shared_ptr<hv::SearchBar> searchBar_;
    std::shared_ptr<hv::TableViewCell> searchRow_;
    std::shared_ptr<hv::Button> searchBtn_;
};
