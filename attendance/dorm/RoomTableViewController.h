#pragma once
#include <memory>
#include <vector>

#include "attendance/records/Dormitory.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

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

    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;

    const std::vector<Dormitory>& roomArray() const { return list_->rows(); }
    const OfflineCover& netView() const { return *list_->offlineCover(); }

private:
    std::shared_ptr<RecordList<Dormitory>> list_;
};
