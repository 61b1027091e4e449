#pragma once
#include <vector>

#include "matchmaking/records/DatingMember.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"

namespace hv {
struct HttpError;
}

// The module's entry, "緣來GO": the top five women and men, each opening the member's
// page, and "進入主頁" into the module's tab bar. Each time it shows it refreshes the
// employee's own profile id, which every action on another member needs.
class MeetingRankingTableViewController : public hv::TableViewController {
public:
    MeetingRankingTableViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    void queryTop5();
    void queryMemberByEmpNo();
    void headerRereshing();
    void rightItemClick();

    std::vector<DatingMember> datMemberGirlList, datMemberBoyList;

private:
    const std::vector<DatingMember>& listOf(std::size_t section) const;
    void top5Arrived(const hv::Json& answer);
    void top5Failed(const hv::HttpError& error);
    void ownMemberArrived(const hv::Json& answer);
    void endRefreshing();
};
