#pragma once
#include "platform/ui/TableViewController.h"

// The attachment requirements of each leave class, one fixed row per class.
class LeaveAttachmentNeedsTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "needDataTVC";

    LeaveAttachmentNeedsTableViewController();
    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 60; }
};
