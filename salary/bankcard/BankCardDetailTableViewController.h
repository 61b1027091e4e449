#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/views/ApplicationFormFrame.h"
#include "platform/ui/PickerView.h"
#include "platform/ui/TextField.h"
#include "salary/bankcard/BankCardApplication.h"
#include "salary/bankcard/BankCardInfo.h"

struct TableColumnDesc;

class FormTextField;
namespace hv {
class Label;
}  // namespace hv

// The bank-card change form ("bankCardDetailTVC" of "Service"): the card being replaced,
// the new card's number, bank and holder, photos of card, ID and badge; saved (insert,
// then update) and submitted, which marks it "確認" on the server without a sign-off.
class BankCardDetailTableViewController : public ApplicationFormFrame,
                                          public hv::TextFieldDelegate,
                                          public hv::PickerViewDataSource,
                                          public hv::PickerViewDelegate {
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
    const std::vector<std::string>& allBank() const { return allBank_; }
    const std::optional<BankCardInfo>& oldCard() const { return oldCard_; }
    const std::shared_ptr<hv::PickerView>& myPicker() const { return myPicker_; }
    bool isBankNo() const { return isBankNo_; }
    bool isBankUser() const { return isBankUser_; }

    // ---- operations ----
    static bool isBankCardNo(const std::string& text);
    static bool isChinese(const std::string& text);
    // The card the new one replaces when the employee has several on file.
    static std::optional<BankCardInfo> replacedCard(const std::vector<BankCardInfo>& cards);
    void needData();
    void saveBtnClick() override;
    void submitBtnClick() override;
    void pickerCheck();
    void pickerCancel();

    // ---- delegates ----
    bool textFieldShouldBeginEditing(hv::TextField& field) override;
    void textFieldDidEndEditing(hv::TextField& field) override;
    bool textFieldShouldReturn(hv::TextField& field) override;
    std::size_t numberOfComponentsInPickerView(hv::PickerView&) override { return 1; }
    std::size_t numberOfRowsInComponent(hv::PickerView&, std::size_t) override { return allBank_.size(); }
    std::string titleForRow(hv::PickerView&, std::size_t row, std::size_t) override;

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
    void setFieldsEnabled(bool enabled) override;
    void applyFieldColor(hv::Color color) override;
    std::vector<FormFieldRule> completenessRules() const override;
    HandOver handOver() const override { return {}; }
    std::optional<std::string> affixGroupNo() const override;

private:
    std::vector<FormFieldRule> requiredEntries() const;
    void resetFields();
    void showOldCard(const BankCardInfo* card);
    void queryPersonalInfo();
    void queryCorporation();
    void corporationsArrived(const std::vector<TableColumnDesc>& entries);
    void queryBanks();
    void banksArrived(const std::vector<TableColumnDesc>& entries);
    void lookUpFailed(const hv::HttpError& error);
    void queryOldCards();
    bool photosStored() const;
    bool sameAsRecord() const;
    bool fieldsFilled() const;
    void checkCardNo();
    void checkOwner();

    std::optional<BankCardApplication> oneBankCardApply_;
    std::optional<BankCardInfo> oldCard_;
    std::string mobilePhone_, wechatNo_, corporation_, formState_;
    long long applyHID_ = 0;
    std::vector<std::string> allBank_;
    bool isBankNo_ = false, isBankUser_ = false;
    unsigned generation_ = 0;  // answers for an earlier filling are stale
    std::shared_ptr<hv::PickerView> myPicker_;
    std::shared_ptr<hv::View> toolbar_;
    std::shared_ptr<hv::TableViewCell> oldCardCell_, datesCell_, corpCell_, curBankCell_;
};
