#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "mall/records/UserAddress.h"
#include "platform/ui/TableViewController.h"

// What both address lists share: every appearance asks for the addresses afresh, and the
// table shows the campus sites' under "廠區地址" and the employee's own under "我的地址",
// both headers even without rows.
class AddressListViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Business";
    static constexpr double kHeaderHeight = 20;

    // The lists as another screen already holds them, shown until the answer arrives.
    void loadData(std::vector<UserAddress> own, std::vector<UserAddress> sites);
    const std::vector<UserAddress>& datas() const { return datas_; }
    const std::vector<UserAddress>& siteDatas() const { return sites_; }

    void viewWillAppear(bool animated) override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return kHeaderHeight; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;

protected:
    // The address at a table position; null past the lists.
    UserAddress* addressAt(hv::IndexPath path);
    std::vector<UserAddress>& listOf(std::size_t section) { return section == 0 ? sites_ : datas_; }
    // Whether the row shows its edit controls.
    virtual bool editable(std::size_t section) const = 0;
    virtual void prepare(class AddressRow&, hv::IndexPath) {}

private:
    void addressesArrived(const hv::Json& answer);
    std::vector<UserAddress> datas_, sites_;
};
