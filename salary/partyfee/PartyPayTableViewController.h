#pragma once
#include <memory>
#include <vector>

#include "platform/ui/TableViewController.h"
#include "salary/partyfee/PartyPayment.h"
#include "ui/lists/RecordList.h"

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

    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;

    const std::vector<PartyPayment>& partyPayArray() const { return list_->rows(); }
    PagedList& pagedList() { return list_->paging(); }

private:
    std::shared_ptr<RecordList<PartyPayment>> list_;
};
