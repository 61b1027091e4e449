#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/lists/LeaveFormEntry.h"
#include "forms/model/LeaveApplication.h"
#include "forms/views/ApplicationFormFrame.h"
#include "platform/foundation/Date.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"

class FormTextField;
class FormTextView;
struct ScheduledWorkClass;
namespace hv {
class DatePicker;
class Label;
}  // namespace hv

// The leave application form ("leaveApplyDetail" of the "Service" storyboard). The
// employee picks, in order, the leave type, the leave class (and for some classes one
// more choice), the schedule dates; the times come from his shift on those days, the
// hour leave's other end is picked (1 to 3 hours). Then the agent by employee number
// and a reason of 2 to 200 characters, attachments where the class needs them. The
// balances are shown while editing; Save inserts or updates and sets the state back
// to open; Submit runs the server's check and hands over to sign-off.
class LeaveApplyDetailTableViewController : public ApplicationFormFrame,
                                            public LeaveFormEntry,
                                            public hv::TextFieldDelegate,
                                            public hv::TextViewDelegate,
                                            public hv::PickerViewDataSource,
                                            public hv::PickerViewDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "leaveApplyDetail";

    // Which field the open picker serves.
    enum PickerTag { kNoPicker = 0, kTypeTag, kClassTag, kExtraTag, kStartTimeTag, kEndTimeTag, kScheduleStartTag,
                     kScheduleEndTag };

    LeaveApplyDetailTableViewController();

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
    std::shared_ptr<hv::PickerView> myPickerView;
    std::shared_ptr<hv::DatePicker> myDatePIckerView;
    std::optional<hv::Date> startTDate, endTDate;
    bool showSeveralCell = false;
    int pickerTag() const { return pickerTag_; }
    const std::vector<std::string>& leaveTypeDescArray() const { return leaveTypeDescArray_; }
    const std::vector<std::string>& leaveClassDescArray() const { return leaveClassDescArray_; }
    const std::vector<std::string>& severalArray() const { return severalArray_; }
    float lastYearLeaveDaysNum() const { return lastYearLeaveDaysNum_; }

    // ---- operations ----
    void info();
    void needData();
    void checkBtnClick();
    void cancelBtnClick();
    void textRight();
    bool isworkId(const std::string& text);
    bool btnCheckInfo() const;
    bool isOverHoilday() const;
    void queryEmpClsInfo(hv::Date day, bool start);
    void saveBtnClick() override;
    void submitBtnClick() override;
    void backAndSkip(LoginViewController& login) override;

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;
    bool textViewShouldBeginEditing(hv::TextView& view) override;
    bool shouldChangeTextInRange(hv::TextView& view, hv::Range range, const std::string& replacement) override;
    void textViewDidChange(hv::TextView& view) override;
    void textViewDidEndEditing(hv::TextView& view) override;
    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override { return 1; }
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t) override;
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t) override;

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
    void setFieldsEnabled(bool enabled) override;
    void applyFieldColor(hv::Color color) override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override;
    std::optional<std::string> affixGroupNo() const override;
    std::string abandonMessage() const override;
    double stateRowHeight() const override;

private:
    void buildRows();
    void clearAndLabel();
    void setStateBar(const std::string& code, const std::string& text);
    void showContactData();
    void showRecord(const LeaveApplication& leave);
    void lock(FormTextField& field);
    void unlock(FormTextField& field);
    void canEdit();
    void canNotEdit();
    void fontBlackFields();
    std::vector<std::string> classOptions() const;
    void prepareExtraField();
    std::string stateText() const;
    bool differsFromRecord(const LeaveApplication& leave) const;
    bool somethingEntered() const;
    void setBothLengths(const std::string& text);
    std::shared_ptr<hv::DatePicker> newDatePicker(bool dateOnly);
    void closePicker();
    void shiftArrived(const ScheduledWorkClass& shift, bool start);
    void fullDayStart();
    void hourRule(int tag);
    void agentEnded();
    void reasonEnded();

    // look-ups and saving
    void queryPersonalInfo();
    void queryApplyType();
    void queryLeaveType();
    void holidayGet();
    void qureyWithTableName(const std::string& table, const std::string& column);
    void queryEmpName();
    void queryRealDay(const std::string& start, const std::string& end);
    void insertLeaveOrUpdate(const LeaveApplication& leave, bool isUpdate);
    void saved(const hv::Json& answer, bool isUpdate);
    void saveFailed(const hv::HttpError& error, bool isUpdate);
    void updateLeaveHState(long long id, const std::string& state);
    LeaveApplication assembled(LeaveApplication base) const;

    std::optional<LeaveApplication> oneLeave_;
    std::optional<LeaveApplication> preLeaveInfo_;  // the record before a save, to undo a failed update
    std::string agentNo_, agentName_;
    std::optional<long long> leaveHID_;
    std::string mobilePhone_, weChatNo_;
    std::string moreOrEqual14_;  // the submit check's answer, handed to sign-off
    float lastYearLeaveDaysNum_ = 0;
    double textCellHeight_ = 0;
    bool isNoFirst_ = false;
    int pickerTag_ = kNoPicker;
    std::vector<std::string> leaveTypeDescArray_, leaveClassDescArray_;
    std::vector<std::pair<std::string, std::string>> leaveTypeArray_, leaveClassArray_;  // code, text
    std::vector<std::string> array_, halfDayArray_;
    std::vector<std::string> funeralArray_, smallMaternityArray_, birthControlArray_, severalArray_;
    std::shared_ptr<hv::View> toolbar_;
    std::shared_ptr<hv::TableViewCell> balanceCell_, classCell_, scheduleCell_, timeCell_, agentCell_, reasonCell_;
    std::shared_ptr<hv::Label> severalLabel_;
};
