#pragma once
#include <memory>

#include "matchmaking/records/DatingInterest.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// The members who like the user and are liked back, ten a page, from page 1 at every
// showing; a row opens the member's page.
class MutualLikingTableViewController : public hv::TableViewController {
public:
    MutualLikingTableViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    RecordList<DatingInterest>& list() { return *list_; }

private:
    void openMember(const DatingInterest& interest);
    std::shared_ptr<RecordList<DatingInterest>> list_;
};
