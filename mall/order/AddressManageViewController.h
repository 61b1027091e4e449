#pragma once

#include "mall/order/AddressListViewController.h"

// The employee's addresses to manage: 添加新地址 and 編輯 open the editor; 刪除 asks
// first; 設為默認 makes one the default. Only the employee's own addresses carry these
// controls: the campus sites' are the server's.
class AddressManageViewController : public AddressListViewController {
public:
    static constexpr const char* kIdentifier = "ManageAddressTabVC";
    static constexpr double kRowHeight = 119;
    static constexpr double kFooterHeight = 40;

    void viewDidLoad() override;
    void addAddresss();
    void editAddr(hv::IndexPath path);
    void delAddr(hv::IndexPath path);
    void chgDefaultAddr(hv::IndexPath path);

    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

protected:
    bool editable(std::size_t section) const override { return section == 1; }
    void prepare(AddressRow& row, hv::IndexPath path) override;

private:
    void deleted(long long id, const hv::Json& answer);
    void defaultChanged(long long id, const hv::Json& answer);
};
