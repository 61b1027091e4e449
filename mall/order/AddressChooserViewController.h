#pragma once
#include <memory>

#include "mall/order/AddressListViewController.h"

class AddressChoiceDelegate;

// Picks the delivery address of an order: a tap takes the row back to the delegate (the
// order page) and leaves; "管理" opens the manage screen. Rows show no edit controls.
class AddressChooserViewController : public AddressListViewController {
public:
    static constexpr const char* kIdentifier = "AddressTabVC";
    static constexpr double kRowHeight = 78;

    void setDelegate(std::weak_ptr<AddressChoiceDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void showAddressManageTabVC();

    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return kRowHeight; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    bool editable(std::size_t) const override { return false; }

private:
    std::weak_ptr<AddressChoiceDelegate> delegate_;
};
