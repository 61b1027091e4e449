#pragma once
#include "platform/ui/TableViewController.h"

// The module's mailbox: hand-holding requests, private-data requests and mutual likes.
class MeetingMsgClassifyTableViewController : public hv::TableViewController {
public:
    MeetingMsgClassifyTableViewController();
    void viewDidLoad() override;

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 55; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
};
