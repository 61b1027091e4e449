#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/WaresSetType.h"
#include "mall/records/OrderInfo.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Button;
}

// One order of the list: its goods (opening the item's page), the code block with
// the state's action and status, the order's facts, a ware's set menus and the shop
// with its distance and the call sheet. Sends nothing: all comes with the order.
class OrderDetailViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "dealDetailTVC";
    static constexpr double kRowHeight = 44;
    enum Section : std::size_t { Goods, Codes, Facts, SetMenus, Shop, kSections };

    OrderDetailViewController();
    void setOrderInfo(OrderInfo order);
    void setTag(std::string tag) { tag_ = std::move(tag); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // The codes the block lists: none before payment, else the payment number.
    const std::vector<std::string>& ticketList() const { return ticketList_; }
    // The code block's button (the state's action).
    void cellBtnClick();
    void telBtnClick();

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return kSections; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    hv::TableViewCellPtr codeRow(std::size_t row);
    hv::TableViewCellPtr setMenuRow(hv::TableView& table, std::size_t row);
    std::vector<std::string> facts() const;

    OrderInfo order_;
    std::string tag_;
    std::vector<std::string> ticketList_;
    std::vector<WaresSetType> sets_;
};
