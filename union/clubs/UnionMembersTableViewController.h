#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"
#include "union/clubs/UnionMember.h"

namespace hv {
class Label;
}

// The members of the user's union group, under a header with the group's name and
// head count; officers in red with their role. Asked again every time it shows.
class UnionMembersTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "MemberListSegue";
    static constexpr const char* kPath = "au/queryUnionMembers.action";

    UnionMembersTableViewController();
    void setGroupNo(std::string groupNo) { groupNo_ = std::move(groupNo); }
    void setGroupNam(std::string name) { groupNam_ = std::move(name); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::shared_ptr<hv::Label>& headerLabel() const { return header_; }

private:
    void showCount(std::size_t members);

    std::string groupNo_, groupNam_;
    std::shared_ptr<RecordList<UnionMember>> list_;
    std::shared_ptr<hv::Label> header_;
};
