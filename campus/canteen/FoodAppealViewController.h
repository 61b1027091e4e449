#pragma once
#include <memory>

#include "core/records/ComplaintRecord.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The employee's food complaints, ten a page in the server's order, from page 1 each
// time the screen shows (a complaint just filed is there). A row opens its complaint
// read-only; "新增" opens an empty complaint form.
class FoodAppealViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "foodAppealTVC";
    static constexpr const char* kFormIdentifier = "foodAppealDetailTVC";
    static constexpr const char* kPath = "au/complaint_queryComplaints.action";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    RecordList<ComplaintRecord>& list() { return *list_; }
    // The complaint form on a filed complaint, or empty for a new one.
    void openForm(const ComplaintRecord* record);

private:
    std::shared_ptr<RecordList<ComplaintRecord>> list_;
};
