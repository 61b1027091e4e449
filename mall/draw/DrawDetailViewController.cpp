/*
 * Lays out a draw still on sale and leads to its payment page. buildRows creates the views and
 * showItem fills them from bonusGoodsInfo_. The buy button runs paymentClick, which goes straight
 * to openPayment for a signed-in user; otherwise it opens the login with kPaymentEntry, and
 * backAndSkip resumes the payment afterwards. openPayment reads two texts back from the labels, so
 * showItem must have run before it.
 */
#include "mall/draw/DrawDetailViewController.h"

#include "core/AppDelegate.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/foundation/Record.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
constexpr const char* kPaymentBoard = "Business";
constexpr const char* kPayment = "TreasurePayment";

// Makes a fixed row that holds the given views and shows no highlight when tapped. The views keep
// the frames they already have.
hv::TableViewCellPtr plainRow(const char* identifier, std::initializer_list<hv::ViewPtr> views) {
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, identifier);
    for (const hv::ViewPtr& v : views) cell->contentView()->addSubview(v);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    return cell;
}
}  // namespace

// Twenty points less than half the screen: 313.5 on a screen 667 high.
double DrawDetailViewController::carouselHeight() const { return hv::Screen::mainSize().height * 0.5 - 20; }

std::vector<std::vector<hv::TableViewCellPtr>> DrawDetailViewController::buildRows() {
    setTitle("奪寶詳情");
    const double w = hv::Screen::mainSize().width;
    nameLabel_ = label(15);
    nameLabel_->setFrame(hv::Rect(10, 6, w - 20, 22));
    treasureNo_ = label(12, hv::Color::gray());
    treasureNo_->setFrame(hv::Rect(10, 30, w - 20, 18));
    processView_ = std::make_shared<hv::ProgressView>(hv::Rect(10, 8, w - 20, 4));
    processView_->setProgressTintColor(hv::Color::rgb(255, 102, 0));
    totalLabel_ = label(12, hv::Color::gray());
    totalLabel_->setFrame(hv::Rect(10, 20, w / 2 - 10, 18));
    lastNoLabel_ = label(12, hv::Color::rgb(230, 60, 60));
    // The two labels share one line: at a width of 320 the total takes 10 to 160 and this one 160
    // to 310, leaving a margin of 10 on either side.
    lastNoLabel_->setFrame(hv::Rect(w / 2, 20, w / 2 - 10, 18));
    lastNoLabel_->setTextAlignment(hv::TextAlignment::Right);
    auto rule = label(12, hv::Color::gray());
    rule->setFrame(hv::Rect(10, 12, w - 20, 20));
    rule->setText("每人次1元，份額售完後揭曉中獎號碼");

    auto buy = hv::Button::buttonWithType(hv::Button::Type::Custom);
    buy->setFrame(hv::Rect(10, 10, w - 20, 40));
    buy->setTitle(kBuyTitle);
    buy->setBackgroundImage(hv::Image::named("nav_bg"));
    buy->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { paymentClick(); }));
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, w, 60));
    footer->addSubview(buy);
    // As the table's footer the button comes after the last section and belongs to no row, so it
    // does not shift the row positions used elsewhere.
    tableView()->setTableFooterView(footer);

    // The rule row takes section 2, which puts the participants in section 3; participantsRow()
    // has to agree with this order.
    return {{plainRow("name", {nameLabel_, treasureNo_}), plainRow("progress", {processView_, totalLabel_, lastNoLabel_})},
            {numbersCell()},
            {plainRow("rule", {rule})},
            {participantsCell()}};
}

std::optional<double> DrawDetailViewController::heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (path.section == 0 && path.row == 1) return 55.0;
    if (path.section == 0 && path.row == 2) return 64.0;
    return DrawPageViewController::heightForRowAtIndexPath(table, path);
}

void DrawDetailViewController::showItem() {
    const BonusGoodsInfo& item = bonusGoodsInfo_;
    nameLabel_->setText("進行中 " + item.bonusGoodsName);
    // This text is also what openPayment sends as "TreasureNo", so a change of wording here
    // reaches the payment page.
    treasureNo_->setText(item.bonusGoodsNo ? "期號 " + std::to_string(*item.bonusGoodsNo) : std::string("期號 "));
    processView_->setProgress(static_cast<float>(item.progress()));
    // A missing total counts as 0, and the value is brought into the range of long long before it
    // is printed.
    totalLabel_->setText("總需" + std::to_string(hv::clampedInteger<long long>(item.totalNeedSell.value_or(0))) + "人次");
    lastNoLabel_->setText("剩餘" + std::to_string(item.remaining()) + "人次");
}

void DrawDetailViewController::paymentClick() {
    if (!AppDelegate::shared().isLogined()) {
        // The entry passed here is what backAndSkip compares with entryPoint() to carry on with
        // the payment.
        openLogin(kPaymentEntry);
        return;
    }
    openPayment();
}

// Opens the payment page without checking the login itself; both callers come here after that
// step. Missing share counts go over as 0, while a missing id goes over as JSON null, so the
// receiver can tell it from a real id.
void DrawDetailViewController::openPayment() {
    const BonusGoodsInfo& item = bonusGoodsInfo_;
    // The period and name go over as they are shown, prefixes and all.
    Navigator::push(*this, kPaymentBoard, kPayment,
                    hv::Json{{"Total", item.totalNeedSell.value_or(0)},
                             {"Last", item.haveSell.value_or(0)},
                             {"Held", item.heldSell.value_or(0)},
                             {"TreasureNo", treasureNo_->text()},
                             {"Name", nameLabel_->text()},
                             {"BonusGoodsIDInt", item.bonusGoodsId ? hv::Json(*item.bonusGoodsId) : hv::Json()},
                             {"imgPath", item.firstPictureUrl()}});
}

void DrawDetailViewController::backAndSkip(LoginViewController& login) {
    // The login page is left first, before another page or the shares are opened on top of this
    // one.
    leaveLogin(login);
    if (entryPoint() == kNumbersEntry) showOwnShares();
    else if (entryPoint() == kPaymentEntry) openPayment();
}
