#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "salary/partyfee/PartyPayment.h"

class PagedList;

// The employee's party-fee payments, ten a page, under a heading with the month up
// to which the fees are paid.
class PartyPayTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "partyPayTVC";
    static constexpr const char* kPath = "party/partyPayment_queryPayHistory.action";

    PartyPayTableViewController();
    ~PartyPayTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    const std::vector<PartyPayment>& partyPayArray() const { return partyPayArray_; }
    PagedList& pagedList() { return *paged_; }

private:
    void showPayments();

    std::vector<PartyPayment> partyPayArray_;
    std::shared_ptr<PagedList> paged_;
};
