#pragma once
#include <memory>

#include "matchmaking/records/DatingMember.h"
#include "matchmaking/search/MemberSearchConditions.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

// 搜索結果: the members matching the search's conditions, ten a page, each row opening
// the member's page. Every showing starts over from page 1.
class MeetingSeaResultTableViewController : public hv::TableViewController {
public:
    static void open(hv::ViewController& from, const MemberSearchConditions& conditions);

    MeetingSeaResultTableViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    MemberSearchConditions conditions;
    const std::shared_ptr<RecordList<DatingMember>>& list() const { return list_; }

private:
    void openMember(const DatingMember& member);

    std::shared_ptr<RecordList<DatingMember>> list_;
};
