#pragma once
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/leave/LeaveBalances.h"
#include "forms/leave/LeaveDuration.h"
#include "forms/leave/LeaveLookUps.h"
#include "forms/lists/LeaveFormEntry.h"
#include "forms/model/LeaveApplication.h"
#include "forms/views/ApplicationFormFrame.h"
#include "platform/foundation/Date.h"
#include "platform/ui/TextField.h"
#include "ui/forms/FieldMap.h"

class LeaveAgentField;
class ReasonField;
class FormTextField;
class FormTextView;
struct ScheduledWorkClass;
namespace hv {
class Label;
}  // namespace hv

// The leave application form ("leaveApplyDetail" of the "Service" storyboard). The
// employee picks, in order, the leave type, the leave class (and for some classes one
// more choice), the schedule dates; the times come from his shift on those days, the
// hour leave's other end is picked (1 to 3 hours). Then the agent by employee number
// and a reason of 2 to 200 characters, attachments where the class needs them. The
// balances are shown while editing; Save inserts or updates and sets the state back
// to open; Submit runs the server's check and hands over to sign-off (the frame's save road).
// The balances shown and checked are those of the year the leave starts in.
class LeaveApplyDetailTableViewController : public ApplicationFormFrame,
                                            public LeaveFormEntry,
                                            public LeaveLookUps::Listener,
                                            public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "leaveApplyDetail";

    // ---- LeaveFormEntry ----
    void setHasTap(bool hasTap) override { ApplicationFormFrame::setHasTap(hasTap); }
    // A new record for a form that may be reused: it refills when it next appears.
    void setOneLeave(const LeaveApplication& leave) override;
    void setAllLeaveInfo(const std::vector<LeaveApplication>&) override {}
    void setAgentNo(const std::string& agentNo) override { agentNo_ = agentNo; }
    void setAgentName(const std::string& agentName) override { agentName_ = agentName; }
    const std::optional<LeaveApplication>& oneLeave() const { return oneLeave_; }

    // ---- fields (public for the tests and the text front end's checks) ----
    std::shared_ptr<FormTextField> leaveTypeTxt, leaveClassTxt, severalCellTxt, startTimeTxt, endTimeTxt,
        schedualStartTime, schedualEndTime, delPeoIDTxt;
    std::shared_ptr<FormTextView> reasonTxtView;
    std::shared_ptr<hv::Label> delPeoName, leaveTimeLabel, realLeaveTimeLabel;
    std::shared_ptr<hv::Label> yearLeaveDays, illLeaveDays, casualLeaveDays, lastYearLeaveDays, restLeaveDays,
        babyBreakLeaveDays;

    // ---- operations ----
    bool isOverHoilday() const;
    void backAndSkip(LoginViewController& login) override;

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    void viewDidLoad() override;
    void viewTap() override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    bool hasRecord() const override { return oneLeave_.has_value(); }
    void fillFromRecord() override;
    void fillNew() override;
    void startLookUps() override;
    bool isChanged() const override;
    bool mayChange() const override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override;
    std::optional<std::string> affixGroupNo() const override;
    std::string abandonMessage() const override;
    SaveRoad saveRoad() const override;
    bool readyToSave() override;
    hv::Json recordToSend() override;
    bool recordSaved(const SavedRecord& saved) override;
    hv::Json stateBody(const std::string& code) const override;
    void stateChanged(const std::string& code, const hv::Json& answer) override;
    bool readyToSubmit() override;
    hv::Json recordToCheck() const override;

private:
    void buildRows();
    std::array<std::shared_ptr<hv::Label>*, 6> balanceLabels();
    std::array<std::shared_ptr<FormTextField>, 8> textFields() const;
    void declareFields();
    void declarePickers();
    void label();
    void showRecord(const LeaveApplication& leave);
    void refresh();
    void textRight();
    void setBothLengths(const std::string& text);
    void clearTimes();
    void choiceMade(bool lengthsStale);
    void showPrompts(const std::string& type, bool firstDayPicked);
    void showCaptions(bool oneDate, const std::string& colon);

    // picking
    void typeChosen(const std::string& type);
    void classChosen(const std::string& chosen);
    void extraChosen(const std::string& extra);
    // A wall-clock time or schedule day picked; false keeps the picker open.
    bool timeChosen(FormTextField& field, hv::Date at);
    bool scheduleChosen(FormTextField& field, hv::Date day);
    void askShift(bool start);
    LeaveDuration duration() const;
    void showLength(const LeaveDuration::Length& length);
    void takeShift(const ScheduledWorkClass& shift, bool start);
    void fullDayStart();
    void reasonEnded();
    bool hasActualDays() const;

    // look-ups and saving
    void followStartYear();
    void showBalances(const LeaveBalances& balances);
    void balancesArrived(int year, const std::optional<LeaveBalances>& balances) override;
    void shiftArrived(const ScheduledWorkClass& shift, bool start) override;
    void workDaysArrived(const std::string& shownDays) override;
    LeaveApplication assembled(LeaveApplication base) const;

    std::optional<LeaveApplication> oneLeave_;
    std::string agentNo_, agentName_;
    LeaveBalances balances_;
    std::optional<int> balancesYear_;  // the year whose balances are shown (or asked for)
    double textCellHeight_ = 0;
    bool showSeveralCell_ = false;
    FieldMap<LeaveApplication> fields_;
    FieldMap<LeaveApplication>::Field* agentField_ = nullptr;
    std::shared_ptr<LeaveLookUps> lookUps_;
    std::shared_ptr<LeaveAgentField> agent_;
    std::shared_ptr<ReasonField> reason_;
    std::shared_ptr<hv::TableViewCell> balanceCell_, classCell_, scheduleCell_, timeCell_, agentCell_, reasonCell_;
};
