/*
 * Builds a table row of five caption and value pairs in code and fills it from one application.
 * The constructor creates the labels once, layoutSubviews places them for the current width, and
 * showApply replaces only texts and the state colour, so a reused cell can be filled again without
 * rebuilding.
 */
#include "salary/bankcard/BankCardCell.h"

#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableView.h"
#include "salary/bankcard/BankCardApplication.h"
#include "salary/bankcard/BankCardStatus.h"

BankCardCell::BankCardCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    auto label = [this](const char* text) {
        auto l = std::make_shared<hv::Label>();
        if (text) l->setText(text);
        contentView()->addSubview(l);
        return l;
    };
    formNoCaption_ = label("單號：");
    createrCaption_ = label("申請人：");
    changeDateCaption_ = label("變更日期：");
    cardCaption_ = label("變更後卡號：");
    stateCaption_ = label("狀態：");
    formNo = label(nullptr);
    creater = label(nullptr);
    changeDate = label(nullptr);
    changedBankCard = label(nullptr);
    formState = label(nullptr);
}

std::shared_ptr<BankCardCell> BankCardCell::BankCardCellFromNib() { return std::make_shared<BankCardCell>(); }

std::shared_ptr<BankCardCell> BankCardCell::bankCardCellWithTableView(hv::TableView& tableView) {
    // The cast gives null for a null pointer and for a cell of another class, so both cases end in
    // a new cell.
    auto cell = std::dynamic_pointer_cast<BankCardCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : BankCardCellFromNib();
}

void BankCardCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    double width = contentView()->bounds().width();
    const std::shared_ptr<hv::Label>* captions[] = {&formNoCaption_, &createrCaption_, &changeDateCaption_,
                                                    &cardCaption_, &stateCaption_};
    const std::shared_ptr<hv::Label>* values[] = {&formNo, &creater, &changeDate, &changedBankCard, &formState};
    // Row i starts at 8 + 28 * i, so the last ends at 8 + 112 + 24 = 144, inside the 153 of
    // kHeight. Values start at 115 and are width - 130 wide, which leaves 15 points on the right.
    for (int i = 0; i < 5; ++i) {
        (*captions[i])->setFrame(hv::Rect(15, 8 + i * 28, 100, 24));
        (*values[i])->setFrame(hv::Rect(115, 8 + i * 28, width - 130, 24));
    }
}

void BankCardCell::showApply(const BankCardApplication& apply) {
    formNo->setText(apply.debitCardFormNo);
    creater->setText(apply.creater);
    changeDate->setText(ServerDate(apply.validDate).day());
    changedBankCard->setText(apply.currentBankCardNo);
    std::string state = BankCardStatus::text(apply.debitCardApplyStatus);
    // A code the app does not know shows as it came.
    formState->setText(state.empty() ? apply.debitCardApplyStatus : state);
    // Set on every fill, because a reused cell still has the colour of its previous application.
    formState->setTextColor(apply.debitCardApplyStatus == "X" ? hv::Color::red() : hv::Color::gray());
}
