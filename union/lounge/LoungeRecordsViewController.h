#pragma once
#include <memory>
#include <optional>
#include <string>

#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"
#include "union/lounge/LoungeApplication.h"
#include "union/womencare/WomenCareFiling.h"

// A woman employee's lounge-bed applications ("loungeApplyRecord" of "Party"): a row opens
// its application, an open or rejected one may be swiped away, and a new one starts only
// once the server reports a filing of hers.
class LoungeRecordsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "loungeApplyRecord";
    static constexpr const char* kListPath = "party/womanZone_queryRecordsByEmpNo.action";
    static constexpr const char* kFilingPath = "party/womanZone_queryRecentSpecialWomanApply.action";
    static constexpr const char* kDeletePath = "party/womanZone_deleteRoomApplyInfoById.action";
    static constexpr const char* kEmpty = "暫無申請記錄";
    static constexpr const char* kNoFiling = "請先備案再申請";
    static constexpr const char* kSwipeHint = "  左滑可以刪除''開立''和''駁回''的表單";

    LoungeRecordsViewController();

    const std::vector<LoungeApplication>& records() const { return list_->rows(); }
    bool hasFiling() const { return recentFiling_.has_value(); }
    // The add button.
    void addNewRecord();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override {
        return "刪除";
    }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t) override;

private:
    void queryRecentFiling();
    void filingArrived(const hv::Json& answer);
    void openForm(const LoungeApplication* apply);

    std::shared_ptr<RecordList<LoungeApplication>> list_;
    std::optional<WomenCareFiling> recentFiling_;
};
