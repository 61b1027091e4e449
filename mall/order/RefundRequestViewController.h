#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/CodeTables.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class TextField;
}

// Asking for a paid, unused order's refund: which codes, the cash they return (what the
// order cost, coupon and quantity included, shared evenly among its codes), the way
// it goes back and at least one reason from the code table. No server path takes a
// refund from here: once the checks pass the page says to arrange it with the shop,
// whose till makes it.
class RefundRequestViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "refundTVC";
    static constexpr const char* kReasonTable = "HR_REFUND_REASON";
    static constexpr const char* kReasonColumn = "REFUND";
    static constexpr const char* kAskTheShop = "線上退款暫未開放，請聯繫商家辦理退款";
    enum Section : std::size_t { Notice, Codes, Cash, Way, Reasons, Apply, kSections };

    RefundRequestViewController();
    void setPasswdArray(std::vector<std::string> codes) { passwdArray_ = std::move(codes); }
    void setTotalPrice(double total) { totalPrice_ = total; }

    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void btnClick();

    // "密碼:" and the code with its third to fifth characters hidden; a shorter code
    // keeps at most half of itself in sight.
    static std::string maskedCode(const std::string& code);
    std::string cashText() const;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return kSections; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView&, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    void reasonsArrived(const CodeTables::Entries& entries);
    std::size_t chosenCodes() const;

    std::vector<std::string> passwdArray_;
    double totalPrice_ = 0;
    std::vector<bool> codeChosen_;
    bool wayChosen_ = true;
    std::vector<std::string> descArray_;
    std::vector<bool> reasonChosen_;
    std::shared_ptr<hv::TextField> otherReason_;
    bool told_ = false;
};
