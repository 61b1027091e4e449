#pragma once
#include <memory>

#include "core/records/ComplaintRecord.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// "個人投訴舉報記錄": the member's complaints and reports, ten a page in the server's
// order, page 1 again each time the screen shows (so a complaint just filed is there).
// A row opens its complaint read-only; the add button opens an empty complaint form.
class PersonalComplaintsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "personalTSRecordTVC";
    static constexpr const char* kFormIdentifier = "personalAppeal";
    static constexpr const char* kListPath = "/party/partyComplaintRec_queryComplaints.action";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    RecordList<ComplaintRecord>& list() { return *list_; }
    // Opens the complaint form on a filed complaint, or empty for a new one.
    void openForm(const ComplaintRecord* record);

private:
    std::shared_ptr<RecordList<ComplaintRecord>> list_;
};
