#include "ui/pickers/PickerSheet.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/foundation/TimeZone.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Window.h"

namespace {
constexpr double kNavLift = 50;
}

PickerSheet::PickerSheet() { buildToolbar(); }

void PickerSheet::buildToolbar() {
    double w = hv::Screen::mainSize().width;
    toolbar_ = std::make_shared<hv::View>(hv::Rect(0, 0, w, kToolbarHeight));
    toolbar_->setBackgroundColor(hv::Color::white());
    cancelBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    cancelBtn_->setFrame({0, 0, 80, kToolbarHeight});
    cancelBtn_->setTitle("    取消");
    doneBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    doneBtn_->setFrame({w - 80, 0, 80, kToolbarHeight});
    doneBtn_->setTitle("确定    ");
    toolbar_->addSubview(cancelBtn_);
    toolbar_->addSubview(doneBtn_);
    addSubview(toolbar_);
}

std::shared_ptr<PickerSheet> PickerSheet::initPickviewWithArray(std::vector<ZHPickElement> list, bool isHaveNavControler) {
    auto sheet = std::make_shared<PickerSheet>();
    sheet->plistArray_ = std::move(list);
    sheet->isHaveNavControler_ = isHaveNavControler;
    sheet->classify();
    sheet->buildPicker();
    return sheet;
}

std::shared_ptr<PickerSheet> PickerSheet::initDatePickWithDate(std::optional<hv::Date> date, hv::DatePicker::Mode mode,
                                                            bool isHaveNavControler) {
    auto sheet = std::make_shared<PickerSheet>();
    sheet->isHaveNavControler_ = isHaveNavControler;
    auto picker = std::make_shared<hv::DatePicker>();
    picker->setLocale("zh_CN");
    picker->setDatePickerMode(mode);
    picker->setBackgroundColor(hv::Color::lightGray());
    picker->setDate(date.value_or(hv::Date::now()));
    hv::Size natural = picker->sizeThatFits({hv::Screen::mainSize().width, 0});
    picker->setFrame({0, kToolbarHeight, natural.width, natural.height});
    sheet->datePicker_ = picker;
    sheet->addSubview(picker);
    sheet->place(natural.height);
    // Buttons are wired once the sheet is shared, so their actions can hold it weakly.
    PickerSheet* s = sheet.get();
    sheet->cancelBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(s, [s](hv::Control&) { s->remove(); }));
    sheet->doneBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(s, [s](hv::Control&) { s->doneClick(); }));
    return sheet;
}

void PickerSheet::classify() {
    // The last element decides the form, as the lists in use hold one kind only.
    for (const auto& element : plistArray_) {
        isLevelArray_ = std::holds_alternative<std::vector<std::string>>(element);
        isLevelString_ = std::holds_alternative<std::string>(element);
        isLevelDic_ = std::holds_alternative<PickerSheetGroup>(element);
        if (auto* group = std::get_if<PickerSheetGroup>(&element)) dicKeyArray_.push_back({group->name});
    }
}

void PickerSheet::buildPicker() {
    double w = hv::Screen::mainSize().width;
    pickerView_ = std::make_shared<hv::PickerView>();
    hv::Size natural = pickerView_->sizeThatFits({w, 0});
    pickerView_->setFrame({0, kToolbarHeight, w, natural.height});
    pickerView_->setBackgroundColor({0.95, 0.95, 0.95, 1});
    auto self = std::static_pointer_cast<PickerSheet>(shared_from_this());
    pickerView_->setDataSource(self);
    pickerView_->setDelegate(self);
    pickerView_->reloadAllComponents();
    addSubview(pickerView_);
    place(natural.height);
    cancelBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { remove(); }));
    doneBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { doneClick(); }));
}

void PickerSheet::place(double pickerHeight) {
    pickeviewHeight_ = pickerHeight;
    hv::Size screen = hv::Screen::mainSize();
    double y = screen.height - (pickerHeight + kToolbarHeight);
    if (isHaveNavControler_) y -= kNavLift;
    setFrame({0, y, screen.width, pickerHeight + kToolbarHeight});
}

void PickerSheet::show() {
    if (auto window = hv::Application::shared().keyWindow()) window->addSubview(shared_from_this());
}

void PickerSheet::remove() { removeFromSuperview(); }

void PickerSheet::setPickViewColer(hv::Color color) {
    if (pickerView_) pickerView_->setBackgroundColor(color);
}

void PickerSheet::setTintColor(hv::Color color) {
    cancelBtn_->setTitleColor(color);
    doneBtn_->setTitleColor(color);
}

void PickerSheet::setToolbarTintColor(hv::Color color) { toolbar_->setBackgroundColor(color); }

const PickerSheetGroup* PickerSheet::groupAt(std::size_t index) const {
    if (index >= plistArray_.size()) return nullptr;
    return std::get_if<PickerSheetGroup>(&plistArray_[index]);
}

std::vector<std::string> PickerSheet::innerList(std::size_t component) const {
    if (component >= plistArray_.size()) return {};
    if (auto* list = std::get_if<std::vector<std::string>>(&plistArray_[component])) return *list;
    return {};
}

std::size_t PickerSheet::numberOfComponentsInPickerView(hv::PickerView&) {
    if (isLevelString_) return 1;
    if (isLevelArray_) return plistArray_.size();
    if (isLevelDic_) return 2;
    return 0;
}

std::size_t PickerSheet::numberOfRowsInComponent(hv::PickerView& picker, std::size_t component) {
    if (isLevelString_) return plistArray_.size();
    if (isLevelArray_) return innerList(component).size();
    if (isLevelDic_) {
        if (component == 0) return plistArray_.size();
        int row = picker.selectedRowInComponent(0);
        auto* group = groupAt(row < 0 ? 0 : static_cast<std::size_t>(row));
        return group ? group->items.size() : 0;
    }
    return 0;
}

std::string PickerSheet::titleForRow(hv::PickerView& picker, std::size_t row, std::size_t component) {
    if (isLevelString_) {
        if (row < plistArray_.size())
            if (auto* text = std::get_if<std::string>(&plistArray_[row])) return *text;
        return {};
    }
    if (isLevelArray_) {
        auto list = innerList(component);
        return row < list.size() ? list[row] : std::string();
    }
    if (isLevelDic_) {
        if (component == 0) {
            auto* group = groupAt(row);
            return group ? group->name : std::string();
        }
        int selected = picker.selectedRowInComponent(0);
        auto* group = groupAt(selected < 0 ? 0 : static_cast<std::size_t>(selected));
        return group && row < group->items.size() ? group->items[row] : std::string();
    }
    return {};
}

std::string PickerSheet::rowText(std::size_t component) const {
    int row = pickerView_->selectedRowInComponent(component);
    auto list = innerList(component);
    std::size_t r = row < 0 ? 0 : static_cast<std::size_t>(row);
    return r < list.size() ? list[r] : std::string();
}

void PickerSheet::didSelectRow(hv::PickerView& picker, std::size_t row, std::size_t component) {
    if (isLevelString_) {
        resultString_ = titleForRow(picker, row, 0);
    } else if (isLevelArray_) {
        if (std::find(componentArray_.begin(), componentArray_.end(), component) == componentArray_.end())
            componentArray_.push_back(component);
        std::string joined;
        for (std::size_t c = 0; c < plistArray_.size(); ++c) joined += rowText(c);
        resultString_ = joined;
    } else if (isLevelDic_) {
        if (component == 0) {
            picker.reloadComponent(1);
            picker.selectRow(0, 1, true);
            if (auto* group = groupAt(row)) state_ = group->name;
            city_.clear();
        } else {
            city_ = titleForRow(picker, row, 1);
        }
    }
}

std::string PickerSheet::firstTextsJoined() const {
    std::string joined;
    for (std::size_t c = 0; c < plistArray_.size(); ++c) {
        auto list = innerList(c);
        if (!list.empty()) joined += list.front();
    }
    return joined;
}

void PickerSheet::doneClick() {
    if (datePicker_) {
        // The chosen moment with the device zone's offset, so a host reading the
        // date part as local time reads the day that was picked.
        hv::DateFormatter f("yyyy-MM-dd HH:mm:ss Z", hv::Locale("en_US_POSIX"), hv::TimeZone::device());
        resultString_ = f.format(datePicker_->date());
    } else if (isLevelDic_) {
        int row = pickerView_->selectedRowInComponent(0);
        auto* group = groupAt(row < 0 ? 0 : static_cast<std::size_t>(row));
        std::string item = city_;
        if (item.empty() && group && !group->items.empty()) item = group->items.front();
        // The group chosen in the first wheel names the year.
        resultString_ = (group ? group->name : std::string()) + item;
    } else if (resultString_.empty()) {
        if (isLevelString_) {
            if (!plistArray_.empty())
                if (auto* text = std::get_if<std::string>(&plistArray_.front())) resultString_ = *text;
        } else if (isLevelArray_) {
            resultString_ = firstTextsJoined();
        }
    }
    if (auto d = delegate.lock(); d && d->answersDone()) d->toobarDonBtnHaveClick(*this, resultString_);
    remove();
}
