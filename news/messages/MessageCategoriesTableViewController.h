#pragma once
#include <optional>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"

namespace hv {
struct Notification;
}
class MessageCategoryCell;

// The message centre's entry: eleven categories with their unread counts; the
// counts also set the Mine tab's badge and the icon badge by the one badge rule.
class MessageCategoriesTableViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "myMessage";
    static constexpr const char* kListSegue = "myMessageSegue";
    static constexpr const char* kUnreadPath = "au/personalsetupservice_queryUnreadedTypeMessageCount.action";

    MessageCategoriesTableViewController();
    ~MessageCategoriesTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void prepareForSegue(hv::StoryboardSegue& segue) override;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 3; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 20; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    void queryNewMsgNumber();
    void queryNewMsgNumberForBadge();
    static void badgeWithTypeNum(long long n, MessageCategoryCell& cell);
    void receiveMsg(const hv::Notification& notification);

    const std::optional<hv::Json>& allInfo() const { return allInfo_; }
    bool isViewShow() const { return isViewShow_; }

private:
    std::optional<hv::Json> allInfo_;
    bool isViewShow_ = false;
    std::string msgType_, isPubMsg_, title_;
};
