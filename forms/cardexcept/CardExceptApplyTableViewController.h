#pragma once
#include <memory>
#include <optional>
#include <string>

#include "forms/lists/CardExceptFormEntry.h"
#include "forms/model/CardExceptApplication.h"
#include "platform/foundation/Date.h"
#include "forms/views/ApplicationFormFrame.h"
#include "platform/ui/TextField.h"
#include "ui/forms/FieldMap.h"

class FormTextField;
class FormTextView;
class PickerSheet;
class ReasonField;
namespace hv {
class DatePicker;
class Label;
}  // namespace hv

// The punch-card exception form ("ExceptApplyTVCon" of "Service"): the actual time of
// coming to or leaving work for one exception day, a reason and, without a door
// record, surveillance photos; saved within the month's limits and handed to sign-off.
// The list keeps one of these for all its rows, so every appearance refills it from
// the record last given.
class CardExceptApplyTableViewController : public ApplicationFormFrame,
                                           public CardExceptFormEntry,
                                           public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "ExceptApplyTVCon";
    static constexpr const char* kEntranceIdentifier = "entranceTVC";
    static constexpr std::size_t kReasonLimit = 200;
    static constexpr const char* kNoData = "暫無數據";

    // ---- CardExceptFormEntry / ApplicationFormEntry ----
    void setExcptInfo(const CardExceptApplication& record) override;
    void setHasTap(bool hasTap) override { ApplicationFormFrame::setHasTap(hasTap); }
    const CardExceptApplication& excptInfo() const { return excptInfo_; }

    // ---- what the screen shows and keeps ----
    const std::shared_ptr<FormTextField>& workDateText() const { return workDateText_; }
    const std::shared_ptr<FormTextField>& workTimeText() const { return workTimeText_; }
    const std::shared_ptr<FormTextView>& exceptReasonView() const { return exceptReasonView_; }
    const std::shared_ptr<hv::Label>& exceptDateLabel() const { return exceptDateLabel_; }
    const std::shared_ptr<hv::Label>& applyTimesLabel() const { return applyTimesLabel_; }
    const std::shared_ptr<hv::Label>& entranceTimeLabel() const { return entranceTimeLabel_; }
    const std::shared_ptr<hv::Label>& entrancePlaceLabel() const { return entrancePlaceLabel_; }
    // The open date or time picker (null while that field is not being picked).
    std::shared_ptr<hv::DatePicker> timePickerView() const;
    std::shared_ptr<hv::DatePicker> datePickerView() const;
    bool showAttachmentPanel() const { return showAttachmentPanel_; }
    bool hasSave() const { return hasSave_; }
    std::optional<long long> applyCount() const { return applyCount_; }
    // Start and end of the day's shift in minutes after midnight; the end of a night
    // shift lies on the next day (more than 24 h).
    std::optional<int> startWorkTime() const { return startWorkTime_; }
    std::optional<int> endWorkTime() const { return endWorkTime_; }

    // ---- operations ----
    void loadData();
    void queryUserInfo();
    void queryWorkClass();
    void enterBtnClick();
    // The back button: photos of a form never saved are removed from the server.
    void removeUnsavedPhotos();
    // Whether a time of day (minutes after midnight) lies in the window of the form's
    // exception type: within 7 hours of the shift's start ("U") or end (else), counted
    // across midnight.
    bool timeInWindow(int minutes) const;

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;

    // ---- screen ----
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    bool hasRecord() const override;
    void fillFromRecord() override { loadData(); }
    void fillNew() override { loadData(); }
    bool isChanged() const override;
    bool mayChange() const override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override;
    std::optional<std::string> affixGroupNo() const override;
    SaveRoad saveRoad() const override;
    bool readyToSave() override;
    hv::Json recordToSend() override;
    std::optional<std::string> department() const override;
    bool recordSaved(const SavedRecord& saved) override;
    bool readyToSubmit() override;
    unsigned filling() const override { return generation_; }

private:
    bool isStart() const { return excptInfo_.exceptionTypeNo == "U"; }
    std::string storedActualTime() const;
    // The day of the missing punch before one is entered: the exception's, or the next for a
    // night shift's off-duty punch.
    std::string punchDay(const CardExceptApplication& record) const;
    std::string actualTimeText() const;  // the server text of the two fields
    void declareFields();
    std::optional<std::string> timeFailure() const;
    bool dayChosen(hv::Date day);
    bool timeChosen(hv::Date time);
    bool hasDoorRecord() const;
    bool hasUploadedPhoto() const;
    bool photosPresent() const;
    std::optional<std::string> monthLimitMessage() const;
    void queryExceptCount();
    void queryMenJin();
    void refitReason();
    void showDoorRecord();

    CardExceptApplication excptInfo_;
    CardExceptApplication sending_;  // the record of the save under way
    unsigned generation_ = 0;  // a newer record makes answers for the older one stale
    bool hasSave_ = false;
    bool showAttachmentPanel_ = false;
    std::optional<long long> applyCount_;
    std::optional<int> startWorkTime_, endWorkTime_;
    FieldMap<CardExceptApplication> fields_;
    double textCellHeight_ = 0;
    std::optional<hv::Date> timeShownLast_;  // where the time picker opens again
    std::shared_ptr<FormTextField> workDateText_, workTimeText_;
    std::shared_ptr<FormTextView> exceptReasonView_;
    std::shared_ptr<hv::Label> exceptDateLabel_, exceptTypeLabel_, workidDescLabel_, entranceTimeLabel_,
        entrancePlaceLabel_, applyTimesLabel_;
    std::shared_ptr<hv::TableViewCell> dateCell_, typeCell_, workCell_, dayCell_, timeCell_, doorCell_, countCell_,
        reasonCell_;
    std::shared_ptr<ReasonField> reason_;
};
