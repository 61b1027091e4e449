#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"
#include "union/succour/SuccourApplication.h"
#include "union/succour/SuccourRow.h"

// All applications of one kind of aid that the server shows the member, ten a page,
// from page 1 again each time the screen shows. Rows only read.
class SuccourApplicationsViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "helpingTVC";
    static constexpr const char* kListPath = "party/succour_querySucApply.action";

    using Records = RecordList<SuccourApplication, SuccourRow>;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The kind code, "1" to "4", sent as "succourType".
    void setType(std::string type) { type_ = std::move(type); }
    const std::string& type() const { return type_; }
    Records& list() { return *list_; }

private:
    std::string type_;
    std::shared_ptr<Records> list_;
};
