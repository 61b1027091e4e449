/*
 * Gathers the choices for a refund in one table and checks them when the button is pressed. The
 * ticks live in one flag list for the codes, one for the reasons and a single flag for the way; a
 * tap flips one and reloads the table, which works out the cash row anew. The codes and the total
 * must be set before the view loads, since loading sizes the code ticks. The reasons come later
 * through a callback that sizes their own ticks.
 */
#include "mall/order/RefundRequestViewController.h"

#include <algorithm>

#include "core/MixUtil.h"
#include "core/Money.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextField.h"

namespace {

constexpr double kRefundRowHeight = 40;
constexpr const char* kRefundWay = "原路退回(3-10個工作日內退款到原支付方)";
// Indexed by Section, so the order must follow that enum; the empty first and last entries stand
// for the sections without a header.
const char* const kRefundHeaders[] = {"", "訂單密碼(可多選)", "退還內容", "現金退還方式", "退款原因(至少選一項)", ""};

// Without a value in `ticked` the accessory is left alone, for rows that are no choice; false
// clears the mark explicitly.
hv::TableViewCellPtr refundRow(const std::string& text, std::optional<bool> ticked) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "RefundCell");
    cell->textLabel()->setText(text);
    cell->textLabel()->setFont(hv::Font::systemFontOfSize(14));
    if (ticked)
        cell->setAccessoryType(*ticked ? hv::TableViewCell::AccessoryType::Checkmark
                                       : hv::TableViewCell::AccessoryType::None);
    return cell;
}

}  // namespace

RefundRequestViewController::RefundRequestViewController() : hv::TableViewController(hv::TableView::Style::Plain) {
    setHidesBottomBarWhenPushed(true);
}

void RefundRequestViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("申請退款");
    // Every code starts ticked. The list must stay as long as passwdArray_, because rows index
    // both with the same number.
    codeChosen_.assign(passwdArray_.size(), true);
    // Held by the page and not by a cell, since cells are built anew at each reload and typed text
    // would go with them.
    otherReason_ = std::make_shared<hv::TextField>(hv::Rect(8, 37, hv::Screen::mainSize().width - 16, 35));
    otherReason_->setFont(hv::Font::systemFontOfSize(14));
    otherReason_->setBackgroundColor(hv::Color::rgb(235, 235, 235));
    CodeTables::shared().get(kReasonTable, kReasonColumn, this, &RefundRequestViewController::reasonsArrived);
}

void RefundRequestViewController::viewDidAppear(bool animated) {
    hv::TableViewController::viewDidAppear(animated);
    // Said before the form is filled in, not only once it is.
    if (!told_) MixUtil::showError(kAskTheShop);
    // Stays set for the life of the page, so coming back to it does not repeat the message.
    told_ = true;
}

void RefundRequestViewController::reasonsArrived(const CodeTables::Entries& entries) {
    descArray_.clear();
    for (const auto& entry : entries) descArray_.push_back(entry.valueDesc);
    // Sized together with the descriptions and before the reload, as each reason row reads both
    // lists. New entries drop earlier ticks.
    reasonChosen_.assign(descArray_.size(), false);
    tableView()->reloadData();
}

// Shows at most two leading characters and whatever follows the fifth: "12345678" becomes
// "12***678", while "123" keeps 3 / 2 = 1 and becomes "1***". The size test also keeps substr from
// throwing on codes shorter than five. Lengths are counted in bytes.
std::string RefundRequestViewController::maskedCode(const std::string& code) {
    const std::size_t kept = std::min<std::size_t>(2, code.size() / 2);
    return "密碼:" + code.substr(0, kept) + "***" + (code.size() > 5 ? code.substr(5) : std::string());
}

std::size_t RefundRequestViewController::chosenCodes() const {
    return std::size_t(std::count(codeChosen_.begin(), codeChosen_.end(), true));
}

std::string RefundRequestViewController::cashText() const {
    const std::size_t chosen = chosenCodes();
    // Also covers an order without codes, so the division below never meets a zero count.
    if (chosen == 0) return "現金: 0元";
    const Money total = Money::fromValue(totalPrice_);
    if (chosen == passwdArray_.size()) return "現金: " + total.text() + "元";
    // Multiplies before dividing so that only one rounding takes place: 2.00 yuan over three codes
    // with two ticked gives 200 * 2 / 3 = 133 cents, where dividing first would give 132. The
    // fraction of a cent is dropped.
    return "現金: " + Money::fromCents(total.cents() * std::int64_t(chosen) / std::int64_t(passwdArray_.size())).text() + "元";
}

std::size_t RefundRequestViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    switch (section) {
        case Codes: return passwdArray_.size();
        // Zero until the reasons arrive, so the section has just its header at first.
        case Reasons: return descArray_.size();
        default: return 1;
    }
}

hv::TableViewCellPtr RefundRequestViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const double w = hv::Screen::mainSize().width;
    switch (path.section) {
        case Notice: {
            auto cell = refundRow("退款成功後，購買獲得的成長值將被扣除", std::nullopt);
            cell->textLabel()->setTextColor(hv::Color::rgb(255, 153, 18));
            cell->textLabel()->setFont(hv::Font::systemFontOfSize(12));
            cell->textLabel()->setTextAlignment(hv::TextAlignment::Center);
            cell->contentView()->setBackgroundColor(hv::Color{1.0, 0.6, 18 / 255.0, 0.2});
            return cell;
        }
        case Codes: return refundRow(maskedCode(passwdArray_[path.row]), codeChosen_[path.row]);
        case Cash: return refundRow(cashText(), std::nullopt);
        case Way: return refundRow(kRefundWay, wayChosen_);
        case Reasons: {
            // Adding one to the row, instead of taking one from the size, avoids unsigned
            // wrap-around on an empty list.
            const bool last = path.row + 1 == descArray_.size();
            if (!last) return refundRow(descArray_[path.row], reasonChosen_[path.row]);
            auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "lastReason");
            auto label = std::make_shared<hv::Label>(hv::Rect(8, 8, 200, 21));
            label->setFont(hv::Font::systemFontOfSize(14));
            label->setText(descArray_[path.row]);
            cell->contentView()->addSubview(label);
            // Each rebuilt cell receives the same field, placed under the label, which ends at 8 +
            // 21 = 29 while the field starts at 37.
            cell->contentView()->addSubview(otherReason_);
            cell->setAccessoryType(reasonChosen_[path.row] ? hv::TableViewCell::AccessoryType::Checkmark
                                                           : hv::TableViewCell::AccessoryType::None);
            return cell;
        }
        default: {
            auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "applyRow");
            cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
            cell->contentView()->setBackgroundColor(hv::Color::rgb(240, 240, 240));
            auto button = hv::Button::buttonWithType(hv::Button::Type::Custom);
            button->setFrame(hv::Rect(8, 10, w - 16, 40));
            button->setBackgroundColor(hv::Color::rgb(255, 102, 0));
            button->setTitleColor(hv::Color::white());
            button->setTitle("申請退款");
            button->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { btnClick(); }));
            cell->contentView()->addSubview(button);
            return cell;
        }
    }
}

// The taller rows make room for their fixed frames: the button ends at 10 + 40 = 50 within 60, the
// text field at 37 + 35 = 72 within 80.
std::optional<double> RefundRequestViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (path.section == Apply) return 60;
    if (path.section == Reasons && path.row + 1 == descArray_.size()) return 80;
    return kRefundRowHeight;
}

std::optional<double> RefundRequestViewController::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    return section == Notice || section == Apply ? 0 : 40;
}

hv::ViewPtr RefundRequestViewController::viewForHeaderInSection(hv::TableView&, std::size_t section) {
    // Testing for Apply and beyond also keeps the index inside kRefundHeaders.
    if (section == Notice || section >= Apply) return nullptr;
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, hv::Screen::mainSize().width, 37));
    header->setBackgroundColor(hv::Color{192 / 255.0, 192 / 255.0, 192 / 255.0, 0.2});
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 12, 150, 21));
    label->setFont(hv::Font::systemFontOfSize(15));
    label->setText(kRefundHeaders[section]);
    header->addSubview(label);
    return header;
}

void RefundRequestViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    if (path.section == Codes) codeChosen_[path.row] = !codeChosen_[path.row];
    else if (path.section == Way) wayChosen_ = !wayChosen_;
    else if (path.section == Reasons) reasonChosen_[path.row] = !reasonChosen_[path.row];
    else return;
    // The whole table is reloaded because a code's tick changes the cash row in another section as
    // well.
    table.reloadData();
}

// The checks run in the order of the sections and stop at the first failure, so one message shows
// at a time. With no reasons loaded the search finds nothing and the last check fails too.
void RefundRequestViewController::btnClick() {
    if (chosenCodes() == 0) return MixUtil::showError("退還內容為空,請至少選擇一個訂單密碼");
    if (!wayChosen_) return MixUtil::showError("請選擇現金退還方式");
    if (std::find(reasonChosen_.begin(), reasonChosen_.end(), true) == reasonChosen_.end())
        return MixUtil::showError("請至少選擇一項退款原因");
    // Nothing takes a refund from here: the shop's till makes it.
    MixUtil::showError(kAskTheShop);
}
