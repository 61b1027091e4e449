#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/views/ApplicationFormFrame.h"
#include "platform/ui/TextField.h"
#include "salary/bankcard/BankCardApplication.h"
#include "salary/bankcard/BankCardInfo.h"
#include "ui/forms/FieldMap.h"

class PickerSheet;
class FieldChoices;
class FormTextField;
struct TableColumnDesc;
namespace hv {
class Label;
class PickerView;
}  // namespace hv

// The bank-card change form ("bankCardDetailTVC" of "Service"): the card being replaced,
// the new card's number, bank and holder, photos of card, ID and badge; saved (insert,
// then update) and submitted, which marks it "確認" on the server without a sign-off.
class BankCardDetailTableViewController : public ApplicationFormFrame, public hv::TextFieldDelegate {
public:
    static constexpr const char* kStoryboard = "Service";
    static constexpr const char* kIdentifier = "bankCardDetailTVC";
    static constexpr const char* kNotesIdentifier = "bankNeedDataTVC";
    static constexpr const char* kNoData = "暫無數據";
    static constexpr const char* kAfterApproval = "審核通過後得到";
    static constexpr int kRequiredPhotos = 3;  // card, ID card, badge

    // ---- hand-over ----
    void setOneBankCardApply(const BankCardApplication& apply) { oneBankCardApply_ = apply; }
    const std::optional<BankCardApplication>& oneBankCardApply() const { return oneBankCardApply_; }
    // A form opened from creation values: {"oneBankCardApply": record}, the record itself, or nothing.
    static std::optional<BankCardApplication> applyFromValues(const hv::Json& values);

    // ---- what the screen shows ----
    std::shared_ptr<FormTextField> curBankCardNo, curBankCardName, curBankCardUser;
    std::shared_ptr<hv::Label> preBankCardNo, preBankCardName, preBankCardUser, applyDate, changeDate,
        corporationLabel;
    const std::optional<BankCardInfo>& oldCard() const { return oldCard_; }
    bool isBankNo() const { return isBankNo_; }
    bool isBankUser() const { return isBankUser_; }

    // ---- operations ----
    static bool isBankCardNo(const std::string& text);
    static bool isChinese(const std::string& text);
    // The card the new one replaces when the employee has several on file.
    static std::optional<BankCardInfo> replacedCard(const std::vector<BankCardInfo>& cards);
    void needData();
    // The picker sheet's confirm and cancel.
    void pickerCheck();
    void pickerCancel();

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;

    // ---- screen ----
    void viewDidLoad() override;

protected:
    Options options() const override;
    std::vector<std::shared_ptr<hv::TableViewCell>> fieldRows() override;
    bool hasRecord() const override { return oneBankCardApply_.has_value(); }
    void fillFromRecord() override;
    void fillNew() override;
    void startLookUps() override;
    bool isChanged() const override;
    bool mayChange() const override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override { return {}; }
    std::optional<std::string> affixGroupNo() const override;
    SaveRoad saveRoad() const override;
    bool readyToSave() override;
    hv::Json recordToSend() override;
    bool recordSaved(const SavedRecord& saved) override;
    bool readyToSubmit() override;
    std::optional<std::string> submittedState() const override { return "1"; }
    hv::Json stateBody(const std::string& code) const override;
    void stateChanged(const std::string& code, const hv::Json& answer) override;
    unsigned filling() const override { return generation_; }

private:
    void declareFields();
    // The field map's required entries, then the photos: what saving and submitting ask first.
    std::vector<FormFieldRule> requiredEntries() const;
    void resetFields();
    void clearMarks();
    void showOldCard(const BankCardInfo* card);
    void queryPersonalInfo();
    void personalInfoArrived(const hv::Json& answer);
    void queryCorporation();
    void corporationsArrived(const std::vector<TableColumnDesc>& entries);
    void queryBanks();
    void lookUpFailed(const hv::HttpError& error);
    void queryOldCards();
    void oldCardsArrived(const hv::Json& answer);
    BankCardApplication recordToSave() const;
    bool photosStored() const;
    bool sameAsRecord() const;
    void checkCardNo();
    void checkOwner();

    std::optional<BankCardApplication> oneBankCardApply_;
    std::optional<BankCardInfo> oldCard_;
    std::string mobilePhone_, wechatNo_, corporation_;
    long long applyHID_ = 0;
    // Validity marks set when the person leaves the number or the holder; a stored
    // record's entries count as valid.
    bool isBankNo_ = false, isBankUser_ = false;
    unsigned generation_ = 0;  // answers for an earlier filling are stale
    FieldMap<BankCardApplication> fields_;
    FieldMap<BankCardApplication>::Field* bankField_ = nullptr;
    std::shared_ptr<FieldChoices> banks_;
    std::shared_ptr<hv::TableViewCell> oldCardCell_, datesCell_, corpCell_, curBankCell_;
};
