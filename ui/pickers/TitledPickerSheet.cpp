/*
 * Builds and runs a bottom sheet that yields one string, either a day or a row of a list. A set-up
 * call clears the old content, builds the header and one wheel and sets the resting frame;
 * showPickView then slides the sheet to that frame, so set-up has to come first. Wheel movements
 * write selectedStr_, which submit hands to block before hide takes the sheet away. Both set-up
 * calls use shared_from_this, so a shared_ptr must already own the sheet, as make arranges.
 */
#include "ui/pickers/TitledPickerSheet.h"

#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ViewController.h"

namespace {
constexpr double kShowDuration = 0.5;
const char* kDayFormat = "yyyy-MM-dd";

// Uses the same locale as the date picker and pads month and day to two digits, so the third month
// reads "03".
std::string dayText(hv::Date date) { return hv::DateFormatter(kDayFormat, hv::Locale("zh_Hans_CN")).format(date); }
}  // namespace

std::shared_ptr<TitledPickerSheet> TitledPickerSheet::make() { return std::make_shared<TitledPickerSheet>(); }

TitledPickerSheet::TitledPickerSheet() = default;

// Leaves block and bgView_ alone, so a callback assigned before set-up stays in force.
void TitledPickerSheet::reset() {
    // Walks a copy, because removing a view changes the sheet's own list of subviews.
    for (auto sub : std::vector<hv::ViewPtr>(subviews())) sub->removeFromSuperview();
    datePicker_.reset();
    pickerView_.reset();
    // An empty string stands for "nothing picked yet", which submit relies on; a choice left from
    // earlier content would be reported for the new one.
    selectedStr_.clear();
}

void TitledPickerSheet::buildHeader(const std::string& title) {
    double w = hv::Screen::mainSize().width;
    auto bar = std::make_shared<hv::View>(hv::Rect(0, 0, w, 39.5));
    bar->setBackgroundColor(hv::Color::white());
    titleLabel_ = std::make_shared<hv::Label>(hv::Rect(40, 0, w - 80, 39.5));
    titleLabel_->setText(title);
    titleLabel_->setTextAlignment(hv::TextAlignment::Center);
    titleLabel_->setTextColor(MixUtil::colorFromHexRGB("FF8000"));
    titleLabel_->setFont(hv::Font::boldSystemFontOfSize(17));
    bar->addSubview(titleLabel_);

    std::weak_ptr<TitledPickerSheet> self = std::static_pointer_cast<TitledPickerSheet>(shared_from_this());
    submitBtn_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    submitBtn_->setFrame({w - 50, 10, 50, 29.5});
    submitBtn_->setTitle("确定");
    submitBtn_->setTitleColor(hv::Color{0, 0.5, 0, 1});
    submitBtn_->setBackgroundColor(hv::Color::white());
    submitBtn_->titleLabel()->setFont(hv::Font::boldSystemFontOfSize(15));
    submitBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submit(); }));
    cancelBtn_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    cancelBtn_->setFrame({0, 10, 50, 29.5});
    cancelBtn_->setTitle("取消");
    cancelBtn_->setTitleColor(hv::Color::gray());
    cancelBtn_->setBackgroundColor(hv::Color::white());
    cancelBtn_->titleLabel()->setFont(hv::Font::boldSystemFontOfSize(15));
    cancelBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { cancel(); }));
    // The title spans 40 to w - 40 while each button is 50 wide, so their frames overlap by 10
    // points on either side; the buttons are added after the label.
    bar->addSubview(cancelBtn_);
    bar->addSubview(submitBtn_);
    addSubview(bar);
}

void TitledPickerSheet::setDateViewWithTitle(const std::string& title) {
    reset();
    isDate_ = true;
    proTitleList_.clear();
    buildHeader(title);
    hv::Size screen = hv::Screen::mainSize();
    datePicker_ = std::make_shared<hv::DatePicker>(hv::Rect(0, 40, screen.width, 270));
    datePicker_->setBackgroundColor(hv::Color::white());
    datePicker_->setDatePickerMode(hv::DatePicker::Mode::Date);
    datePicker_->setLocale("zh_Hans_CN");
    datePicker_->setDate(hv::Date::now());
    std::weak_ptr<TitledPickerSheet> self = std::static_pointer_cast<TitledPickerSheet>(shared_from_this());
    // Runs when the picker reports a change, so a date left untouched keeps selectedStr_ empty for
    // submit to fill.
    datePicker_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control& c) {
                               selectedStr_ = dayText(static_cast<hv::DatePicker&>(c).date());
                           }));
    addSubview(datePicker_);
    setFrame({0, screen.height - 300, screen.width, 300});
}

void TitledPickerSheet::setDataViewWithItem(std::vector<std::string> items, const std::string& title) {
    reset();
    isDate_ = false;
    proTitleList_ = std::move(items);
    buildHeader(title);
    hv::Size screen = hv::Screen::mainSize();
    pickerView_ = std::make_shared<hv::PickerView>(hv::Rect(0, 40, screen.width, 270));
    pickerView_->setBackgroundColor(hv::Color::white());
    auto self = std::static_pointer_cast<TitledPickerSheet>(shared_from_this());
    pickerView_->setDataSource(self);
    pickerView_->setDelegate(self);
    // Comes after the list is stored and the data source is set, since the wheel gets its row
    // count and titles from them.
    pickerView_->reloadAllComponents();
    addSubview(pickerView_);
    setFrame({0, screen.height - 340, screen.width, 340});
}

std::string TitledPickerSheet::titleForRow(hv::PickerView&, std::size_t row, std::size_t) {
    // A row past the end gives an empty title: with three items, row 3 does.
    return row < proTitleList_.size() ? proTitleList_[row] : std::string();
}

void TitledPickerSheet::didSelectRow(hv::PickerView& picker, std::size_t row, std::size_t component) {
    selectedStr_ = titleForRow(picker, row, component);
}

void TitledPickerSheet::showPickView(hv::ViewController& controller) {
    hv::Size screen = hv::Screen::mainSize();
    bgView_ = std::make_shared<hv::View>(hv::Screen::bounds());
    bgView_->setBackgroundColor({0, 0, 0, 0.3});
    controller.view()->addSubview(bgView_);
    // The frame left by set-up is where the slide ends. On a screen 800 high a date sheet rests at
    // y 500 with height 300, and starts below the edge at y 1100 with height 400.
    hv::Rect target = frame();
    double h = target.height();
    setFrame({0, screen.height + h, screen.width, h + 100});
    controller.view()->addSubview(shared_from_this());
    hv::View::animate(hv::Seconds(kShowDuration), [&] { setFrame(target); });
}

void TitledPickerSheet::hide() {
    if (bgView_) bgView_->removeFromSuperview();
    removeFromSuperview();
}

// When the wheel was never moved, a date sheet reports the current day at the moment of the tap
// and a list sheet its first item; an empty list reports an empty string.
void TitledPickerSheet::submit() {
    if (selectedStr_.empty()) {
        if (isDate_) selectedStr_ = dayText(hv::Date::now());
        else if (!proTitleList_.empty()) selectedStr_ = proTitleList_.front();
    }
    // Runs while the sheet is still on screen; hide follows once the callback returns.
    if (block) block(selectedStr_);
    hide();
}

void TitledPickerSheet::cancel() { hide(); }
