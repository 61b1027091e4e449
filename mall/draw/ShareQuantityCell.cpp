/*
 * Lets the employee choose how many shares of a draw to buy, within the shares left. The stepper
 * reports an accepted number to changed, which updates the buttons and tells the delegate, and a
 * rejected entry to refused, which just shows a message. left_ is the limit behind the buttons,
 * the field and the messages, so setSharesLeft has to be called before the row is of use.
 */
#include "mall/draw/ShareQuantityCell.h"

#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextField.h"
#include "ui/controls/StepperField.h"

// Use this instead of the constructor: the stepper's callbacks are connected here, and a cell
// constructed directly would pass no change or refusal on.
std::shared_ptr<ShareQuantityCell> ShareQuantityCell::make() {
    auto cell = std::make_shared<ShareQuantityCell>();
    cell->stepper_->changed = hv::guarded(cell.get(), [c = cell.get()](long long n) { c->changed(n); });
    cell->stepper_->refused = hv::guarded(cell.get(), [c = cell.get()](const std::string& typed) { c->refused(typed); });
    return cell;
}

ShareQuantityCell::ShareQuantityCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    const double w = hv::Screen::mainSize().width;
    image_ = std::make_shared<hv::ImageView>(hv::Rect(10, 10, 80, 80));
    nameLabel_ = std::make_shared<hv::Label>(hv::Rect(100, 6, w - 110, 20));
    nameLabel_->setFont(hv::Font::systemFontOfSize(14));
    detail_ = std::make_shared<hv::Label>(hv::Rect(100, 28, w - 110, 16));
    detail_->setFont(hv::Font::systemFontOfSize(12));
    detail_->setTextColor(hv::Color::gray());
    partLabel_ = std::make_shared<hv::Label>(hv::Rect(100, 46, w - 110, 16));
    partLabel_->setFont(hv::Font::systemFontOfSize(12));
    partLabel_->setTextColor(hv::Color::gray());
    stepper_ = StepperField::make(hv::Rect(100, 66, 130, 28), 1);
    stepper_->showField()->setAccessibilityIdentifier("NoText");
    // The return key ends typing, which hands the typed number on.
    stepper_->showField()->addTarget(hv::ControlEvent::EditingDidEndOnExit,
                                     [](hv::Control& field) { field.resignFirstResponder(); });
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{image_, nameLabel_, detail_, partLabel_, stepper_})
        contentView()->addSubview(v);
    setSelectionStyle(SelectionStyle::None);
    // left_ is still 0 here, so the number field starts disabled until setSharesLeft gives a
    // limit.
    updateButtons();
}

std::shared_ptr<ShareQuantityCell> ShareQuantityCell::purchaseCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<ShareQuantityCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : make();
}

void ShareQuantityCell::setSharesLeft(long long left) {
    left_ = left < 0 ? 0 : left;
    // With no shares left the maximum stays at 1, so the stepper's range from 1 upwards does not
    // become empty. The buttons and the field are held back by left_ itself, which is 0 then.
    stepper_->maximumValue = left_ < 1 ? 1 : left_;
    // Set again after the maximum, so that the number shown is put to the stepper under the new
    // limit.
    stepper_->setValue(stepper_->value());
    updateButtons();
}

long long ShareQuantityCell::quantity() const { return stepper_->value(); }

void ShareQuantityCell::changed(long long quantity) {
    updateButtons();
    // The delegate is held weakly; if it is gone, the change stays within the row.
    if (auto d = delegate_.lock()) d->showInfo(quantity);
}

void ShareQuantityCell::refused(const std::string& typed) {
    // The row's number stays as it was; the page keeps the quantity it was told last.
    long long n = 0;
    // Digits alone count as a number, so an empty entry, "-5" and "1.5" do not. This also keeps
    // std::stoll below from throwing on text it cannot read.
    const bool number = !typed.empty() && typed.find_first_not_of("0123456789") == std::string::npos;
    // Past 18 digits a number is more than any draw has left.
    if (number) n = typed.size() < 19 ? std::stoll(typed) : left_ + 1;
    // With 5 shares left, "8" gets the message about the shares left, while "0" and "abc" get the
    // one about the minimum of 1.
    if (number && n > left_) MixUtil::showError("剩餘" + std::to_string(left_) + "人次，不能超過剩餘人次！");
    else MixUtil::showError("購買數量至少為1人次！");
}

void ShareQuantityCell::updateButtons() {
    const long long n = stepper_->value();
    // With 5 shares left, the number 1 leaves just plus enabled, 5 leaves just minus, and 3 leaves
    // both.
    stepper_->minusBtn()->setEnabled(n > 1);
    stepper_->addBtn()->setEnabled(n < left_);
    stepper_->showField()->setEnabled(left_ > 0);
}
