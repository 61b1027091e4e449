/*
 * Declares the panel that gathers a report from its fields and sends it. It is the delegate of its
 * own text field and text view, whose callbacks fill the record and switch the submit button. The
 * factory must create it, then the host sets the delegate and the picker items and calls
 * prepareForMonth for each report.
 */
#pragma once
#include <memory>
#include <string>
#include <vector>

#include "core/records/TableColumnDesc.h"
#include "platform/ui/TextField.h"
#include "platform/ui/TextView.h"
#include "platform/ui/View.h"
#include "core/records/ComplaintRecord.h"

namespace hv {
class Button;
class Label;
}  // namespace hv
class PayAnomalyPanelDelegate;
class PickerSheet;

// The pay-anomaly panel: the month, the pay item (picked from the offered items),
// a description of at most 100 units, submit and cancel. Submitting saves one
// complaint record for the month.
class PayAnomalyPanel : public hv::View,
                              public hv::TextFieldDelegate,
                              public hv::TextViewDelegate {
public:
    static constexpr const char* kSavePath = "party/partyComplaintRec_saveComplaint.action";
    static constexpr const char* kPlaceholder = "請輸入異常描述，不超過100字";

    static std::shared_ptr<PayAnomalyPanel> salaryExceptQuestView(hv::Rect frame);
    const char* kind() const override { return "PayAnomalyPanel"; }

    // Weak, so the panel does not keep its host alive; each use locks it and skips the call when
    // the host is gone.
    std::weak_ptr<PayAnomalyPanelDelegate> delegate;

    void setPickerArray(std::vector<TableColumnDesc> items);
    const std::vector<TableColumnDesc>& pickerArray() const { return pickerArray_; }
    // Starts a new empty record.
    void modelEmpty();
    void keyBoardHidden();
    void placeHolderShow();
    // Empties the fields for a report on this month ("%li年%li月").
    void prepareForMonth(int year, int month);

    void submitBtnItemClick();
    void cancelBtnItemClick();

    const std::shared_ptr<hv::Label>& salaryDateLabel() const { return salaryDateLabel_; }
    const std::shared_ptr<hv::TextField>& salaryExceptTxtField() const { return salaryExceptTxtField_; }
    const std::shared_ptr<hv::TextView>& salaryExceptDescTextView() const { return salaryExceptDescTextView_; }
    const std::shared_ptr<hv::Button>& submitBtnItem() const { return submitBtnItem_; }
    const std::shared_ptr<hv::Button>& cancelBtnItem() const { return cancelBtnItem_; }
    const std::shared_ptr<hv::Label>& placeholderLabel() const { return placeholder_; }
    const ComplaintRecord& complaint() const { return complaint_; }

    // The keyboard toolbar's done.
    void keyboardDone();

    // hv::TextFieldDelegate
    void textFieldDidBeginEditing(hv::TextField&) override;
    void textFieldDidEndEditing(hv::TextField&) override;
    // hv::TextViewDelegate
    void textViewDidBeginEditing(hv::TextView&) override;
    void textViewDidEndEditing(hv::TextView&) override;
    // Also returns false when part of the insertion fitted, since the panel has then already set
    // the shortened text.
    bool shouldChangeTextInRange(hv::TextView&, hv::Range range, const std::string& replacement) override;
    void textViewDidChange(hv::TextView&) override;

    // Public so that make_shared can reach it; a panel made this way has no controls until build
    // has run, and most methods would dereference null.
    PayAnomalyPanel() = default;

private:
    // Needs a shared_ptr owner already in place and runs once, from the factory.
    void build();
    void updateSubmitState();
    void itemChosen(std::size_t row);
    std::string trimmedDescription() const;

    // Its text is also the source of the submitted month, not just a display.
    std::shared_ptr<hv::Label> salaryDateLabel_, placeholder_;
    std::shared_ptr<hv::TextField> salaryExceptTxtField_;
    std::shared_ptr<hv::TextView> salaryExceptDescTextView_;
    std::shared_ptr<hv::Button> submitBtnItem_, cancelBtnItem_;
    std::shared_ptr<PickerSheet> sheet_;
    std::shared_ptr<hv::View> keyboardToolbar_;
    // Picker rows are indexes into this list.
    std::vector<TableColumnDesc> pickerArray_;
    // The report in progress; replaced by an empty one after a save or a cancel, kept after a
    // failed save.
    ComplaintRecord complaint_;
};
