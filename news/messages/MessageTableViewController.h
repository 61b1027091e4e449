#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "account/lock/GestureLockResultDelegate.h"
#include "news/messages/MyMsgCell.h"
#include "news/messages/MyMsgCellHeight.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
class BarButtonItem;
}

// The messages of one category: a tap marks a message read and opens the screen it
// concerns; messages are deleted by swipe or in selection mode, which also offers
// selecting all and marking all read. Replies act on the messages they were sent
// for, found by id, so a reload in between never moves them onto other rows.
class MessageTableViewController : public hv::TableViewController,
                                   public MyMsgCellDelegate,
                                   public GestureLockResultDelegate,
                                   public LoginViewControllerDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "msgTableViewController";
    // Where the payslip's screen is registered.
    static constexpr const char* kPayslipStoryboard = "Service";
    static constexpr const char* kPayslipIdentifier = "SalaryDetails";
    static constexpr const char* kEntryPayslip = "F";

    std::string msgType;
    std::string isPubMsg;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The empty row is of the standard height.
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 44; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void didDeselectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return true; }
    hv::TableViewCellEditingStyle editingStyleForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    void commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

    void queryData();
    void updateMsgIsReaded(const std::shared_ptr<UserMessage>& message, bool lowersIconBadge);
    void editEnter();
    void cancelSelect();
    void selectAll();
    void multiDelete();
    void readAll();
    void selectedPushToController(LinkTextView& textView) override;

    // Following a message's link to the screen it concerns.
    void followLink(const UserMessage& message);

    void lockSuccess() override;
    void lockFailure() override;
    void updateLockPswd() override;
    void forgetLockPswd() override;
    void createSuccess() override;
    void backAndSkip(LoginViewController& login) override;

    std::vector<std::shared_ptr<UserMessage>> messages() const;
    const std::vector<MyMsgCellHeightPtr>& myMsgCellArray() const { return list_->rows(); }
    const std::vector<long long>& messagesIDs() const { return messagesIDs_; }
    const std::vector<hv::IndexPath>& tempArray() const { return tempArray_; }
    bool isSelecting() const;
    const std::shared_ptr<hv::BarButtonItem>& editBtn() const { return editBtn_; }
    const std::shared_ptr<hv::BarButtonItem>& chooseBtn() const { return chooseBtn_; }
    const std::shared_ptr<hv::BarButtonItem>& deleteBtn() const { return deleteBtn_; }
    bool isLockInvalid() const { return isLockInvalid_; }
    const std::string& entryPoint() const { return entryPoint_; }

private:
    bool isPublic() const { return isPubMsg == "Y"; }
    // Unread messages of this category count towards the icon badge.
    bool countsTowardsBadge() const;
    void rowTapped(std::size_t row);
    void selectionChanged();
    void leaveSelectionMode();
    void deleteMessages(const std::vector<long long>& ids, bool fromSelection);
    void removeMessages(const std::vector<long long>& ids);
    std::optional<std::size_t> rowOfMessage(long long id) const;
    void listArrived(std::vector<UserMessage>& messages);
    void showEditable();

    void pushScreen(const std::shared_ptr<hv::ViewController>& vc);
    std::shared_ptr<hv::ViewController> screen(const std::string& storyboard, const std::string& identifier,
                                               const hv::Json& values = hv::Json::object());
    void openNotice(const std::string& bid, const std::string& noticeTypeText);
    void openPayslip();
    void pushPayslip();
    void pushLogin();
    void showLock(int mode);
    void setLockInvalid(bool invalid);

    std::shared_ptr<RecordList<UserMessage, MyMsgCellHeightPtr>> list_;
    std::vector<long long> messagesIDs_;
    std::vector<hv::IndexPath> tempArray_;
    std::vector<MyMsgCellHeightPtr> tempObjArray_;
    std::shared_ptr<hv::BarButtonItem> editBtn_, chooseBtn_, deleteBtn_, readAllBtn_;

    std::shared_ptr<hv::ViewController> salaryDetail_;
    LoginGate loginGate_;
    bool isLockInvalid_ = false;
    std::string entryPoint_;
};
