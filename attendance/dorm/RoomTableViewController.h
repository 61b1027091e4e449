#pragma once
#include <memory>
#include <vector>

#include "attendance/records/Dormitory.h"
#include "platform/ui/TableViewController.h"

class OfflineCover;

// The employee's dormitory stays, one section each, with their fees.
class RoomTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kPath = "au/employeeSearch_queryEmpDormitories.action";

    RoomTableViewController();
    ~RoomTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void queryData();
    // "入住日期：<in>--<out>" for a stay of reason "1" (the end "現在" when it is
    // today); empty for other stays.
    static std::string stayTitle(const Dormitory& stay);

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    const std::vector<Dormitory>& roomArray() const { return roomArray_; }
    const OfflineCover& netView() const { return *netView_; }

private:
    std::vector<Dormitory> roomArray_;
    std::unique_ptr<OfflineCover> netView_;
};
