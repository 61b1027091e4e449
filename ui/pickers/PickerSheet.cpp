/*
 * Offers rows, several wheels, groups, a cascade or a date on one reusable sheet, either as a text
 * field's input or shown on its own. The wheel offers go through offerWheels(), which replaces the
 * picker and clears the former callbacks; didSelectRow() then refills dependent wheels, and
 * confirm() reads the rows selected. field_ decides how close() works: attach() sets it, while
 * show() and showOver() clear it. rowsFor() and dateFor() only register an offer, which offerFor()
 * makes when asked for that field.
 */
#include "ui/pickers/PickerSheet.h"

#include <algorithm>
#include <fstream>
#include <sstream>

#include "core/CampusCalendar.h"
#include "core/MixUtil.h"

#include "platform/core/Guarded.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextField.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"

namespace {
constexpr double kSlideDuration = 0.5;
}

std::string PickerSheet::Choice::joined() const {
    std::string text;
    // Joined without a separator: "10" and "30" give "1030".
    for (const auto& t : texts) text += t;
    return text;
}

std::shared_ptr<PickerSheet> PickerSheet::make(std::string wheelIdentifier, std::string title) {
    auto sheet = std::make_shared<PickerSheet>();
    sheet->wheelIdentifier_ = std::move(wheelIdentifier);
    sheet->build(title);
    return sheet;
}

void PickerSheet::build(const std::string& title) {
    const double width = hv::Screen::mainSize().width;
    setFrame(hv::Rect(0, 0, width, kHeight));
    setBackgroundColor(hv::Color::white());
    // Open, it stands between the finger and the screen: its 確定 before a bar's.
    setAccessibilityViewModal(true);
    // Cancel, confirm, then the wheels: the order hv numbers them in.
    auto button = [&](const char* text, double x, bool confirms) {
        auto b = std::make_shared<hv::Button>();
        b->setTitle(text);
        b->setFrame(hv::Rect(x, 8, 50, 30));
        b->addTarget(hv::ControlEvent::TouchUpInside,
                     hv::guarded(this, [this, confirms](hv::Control&) { confirms ? confirm() : cancel(); }));
        addSubview(b);
        return b;
    };
    button("取消", 20, false);
    confirmButton_ = button("確定", width - 70, true);
    // Without a title titleLabel_ stays null.
    if (title.empty()) return;
    // Keeps 10 clear of each button: they end at 70 and begin at width - 70.
    titleLabel_ = std::make_shared<hv::Label>(hv::Rect(80, 0, width - 160, kBarHeight));
    titleLabel_->setText(title);
    titleLabel_->setTextAlignment(hv::TextAlignment::Center);
    titleLabel_->setTextColor(hv::Color::rgb(255, 128, 0));
    titleLabel_->setFont(hv::Font::boldSystemFontOfSize(17));
    addSubview(titleLabel_);
}

void PickerSheet::setWheelName(std::string name) {
    // Kept as well as applied, so a name given before or between offers reaches each later picker
    // through setContent().
    wheelName_ = std::move(name);
    if (content_) content_->setAccessibilityLabel(wheelName_);
}

void PickerSheet::setContent(const std::shared_ptr<hv::View>& content) {
    if (content_) content_->removeFromSuperview();
    content_ = content;
    if (!wheelName_.empty()) content_->setAccessibilityLabel(wheelName_);
    content_->setFrame(hv::Rect(0, kBarHeight, frame().width(), kHeight - kBarHeight));
    addSubview(content_);
}

void PickerSheet::offerWheels(std::vector<std::vector<std::string>> wheels, Chosen chosen) {
    wheels_ = std::move(wheels);
    chosen_ = std::move(chosen);
    // The hooks of the former offer end here, so accepts and staysOpen have to be set after the
    // offer they belong to. groups_ is left alone because setGroups() fills it before calling; the
    // other callers clear it themselves.
    cascade_ = nullptr;
    accepts = nullptr;
    staysOpen = false;
    dateChosen_ = nullptr;
    datePicker_.reset();
    // A fresh wheel starts at the first rows for every field.
    wheel_ = std::make_shared<hv::PickerView>();
    wheel_->setDataSource(std::static_pointer_cast<hv::PickerViewDataSource>(hv::sharedFrom(this)));
    wheel_->setDelegate(std::static_pointer_cast<hv::PickerViewDelegate>(hv::sharedFrom(this)));
    if (!wheelIdentifier_.empty()) wheel_->setAccessibilityIdentifier(wheelIdentifier_);
    setContent(wheel_);
    wheel_->reloadAllComponents();
}

void PickerSheet::setRows(std::vector<std::string> rows, RowChosen chosen) {
    groups_.clear();
    offerWheels({std::move(rows)}, [chosen = std::move(chosen)](const Choice& c) {
        // front() is there: without a cascade confirm() calls this only with a row from every
        // wheel, here one.
        if (chosen) chosen(c.rows.front(), c.texts.front());
    });
}

void PickerSheet::setWheels(std::vector<std::vector<std::string>> wheels, Chosen chosen) {
    groups_.clear();
    offerWheels(std::move(wheels), std::move(chosen));
}

void PickerSheet::setGroups(std::vector<Group> groups, Chosen chosen) {
    groups_ = std::move(groups);
    std::vector<std::string> names;
    for (const auto& g : groups_) names.push_back(g.name);
    // The second wheel starts with the first group's items, to match a first wheel standing at row
    // 0. With no groups both wheels are empty, and confirming only closes.
    offerWheels({names, groups_.empty() ? std::vector<std::string>{} : groups_.front().items}, std::move(chosen));
}

void PickerSheet::setCascade(std::size_t count, Cascade rowsOf, Chosen chosen) {
    groups_.clear();
    std::vector<std::vector<std::string>> wheels;
    std::vector<std::size_t> left;
    for (std::size_t w = 0; w < count; ++w) {
        // Each wheel is filled as if those to its left stood at their first rows: rowsOf gets {}
        // for wheel 0, {0} for wheel 1 and {0, 0} for wheel 2.
        wheels.push_back(rowsOf ? rowsOf(w, left) : std::vector<std::string>{});
        left.push_back(0);
    }
    offerWheels(std::move(wheels), std::move(chosen));
    // Set after offerWheels(), which clears cascade_.
    cascade_ = std::move(rowsOf);
}

bool PickerSheet::setList(const hv::Json& list, Chosen chosen) {
    if (!list.is_array() || list.empty()) return false;
    // The last element decides the shape, and elements of another kind are skipped. ["a", "b"] is
    // one wheel, [["a", "b"], ["c"]] is two, and [{"x": ["p", "q"]}] is a group x with two items.
    // An empty list, or one ending in something else, returns false and leaves the current offer
    // in place.
    const hv::Json& last = list.back();
    auto texts = [](const hv::Json& items) {
        std::vector<std::string> out;
        if (items.is_array())
            for (const auto& item : items) out.push_back(hv::jsonAsText(item));
        return out;
    };
    if (last.is_string()) {
        std::vector<std::string> rows;
        for (const auto& item : list)
            if (item.is_string()) rows.push_back(item.get<std::string>());
        setWheels({std::move(rows)}, std::move(chosen));
        return true;
    }
    if (last.is_array()) {
        std::vector<std::vector<std::string>> wheels;
        for (const auto& item : list)
            if (item.is_array()) wheels.push_back(texts(item));
        setWheels(std::move(wheels), std::move(chosen));
        return true;
    }
    if (last.is_object()) {
        std::vector<Group> groups;
        // Only the first entry of each object counts: its key names the group and its value gives
        // the items.
        for (const auto& item : list)
            if (item.is_object() && !item.empty()) groups.push_back({item.begin().key(), texts(item.begin().value())});
        setGroups(std::move(groups), std::move(chosen));
        return true;
    }
    return false;
}

bool PickerSheet::setListNamed(const std::string& name, Chosen chosen) {
    std::ifstream in(appResourcePath(name + ".plist"), std::ios::binary);
    if (!in) return false;
    std::stringstream text;
    text << in.rdbuf();
    // The file is read as JSON whatever its extension. If it can't be opened or parsed, the sheet
    // keeps its current offer.
    auto list = hv::parseJson(text.str());
    return list && setList(*list, std::move(chosen));
}

void PickerSheet::setDate(hv::DatePicker::Mode mode, DateChosen chosen, const DateSetUp& setUp) {
    wheels_.clear();
    groups_.clear();
    cascade_ = nullptr;
    chosen_ = nullptr;
    dateChosen_ = std::move(chosen);
    // confirm() tries the wheel first, so it must be gone for the date to be used.
    wheel_.reset();
    datePicker_ = std::make_shared<hv::DatePicker>();
    datePicker_->setLocale("zh_CN");
    datePicker_->setDatePickerMode(mode);
    // Its days and hours are the campus's on a device in any zone.
    datePicker_->setTimeZone(CampusCalendar::zone());
    // The identifier names the date picker too, for the driver and hv.
    if (!wheelIdentifier_.empty()) datePicker_->setAccessibilityIdentifier(wheelIdentifier_);
    // Runs after the defaults above, so the caller can override locale, mode and zone before the
    // picker is placed.
    if (setUp) setUp(*datePicker_);
    setContent(datePicker_);
}

void PickerSheet::attach(hv::TextField& field) {
    field_ = field.weak_from_this();
    field.setInputView(hv::sharedFrom(this));
    field.setInputAccessoryView(nullptr);
}

void PickerSheet::offerRows(hv::TextField& field, std::vector<std::string> rows, RowChosen chosen) {
    setRows(std::move(rows), std::move(chosen));
    attach(field);
}

void PickerSheet::offerDate(hv::TextField& field, hv::DatePicker::Mode mode, DateChosen chosen, const DateSetUp& setUp) {
    setDate(mode, std::move(chosen), setUp);
    attach(field);
}

void PickerSheet::rowsFor(const hv::TextField& field, std::function<std::vector<std::string>()> rows,
                          RowChosen chosen) {
    // rows is a function called at each offer, so a list loaded after registration is still picked
    // up. The field's address serves only as a key to compare.
    offers_.emplace_back(&field, [this, rows = std::move(rows), chosen = std::move(chosen)](hv::TextField& f) {
        offerRows(f, rows(), chosen);
    });
}

void PickerSheet::dateFor(const hv::TextField& field, hv::DatePicker::Mode mode, DateChosen chosen, DateSetUp setUp) {
    offers_.emplace_back(&field, [this, mode, chosen = std::move(chosen), setUp = std::move(setUp)](hv::TextField& f) {
        offerDate(f, mode, chosen, setUp);
    });
}

bool PickerSheet::offerFor(hv::TextField& field) {
    for (const auto& [offered, offer] : offers_)
        if (offered == &field) {
            offer(field);
            return true;
        }
    return false;
}

void PickerSheet::show(double lift) {
    // Forgets any field, so that close() takes the sheet off its superview instead of ending a
    // field's editing.
    field_.reset();
    hv::Size screen = hv::Screen::mainSize();
    // A lift of 50 leaves the sheet's bottom edge 50 above the screen's.
    setFrame(hv::Rect(0, screen.height - kHeight - lift, screen.width, kHeight));
    if (auto window = hv::Application::shared().keyWindow()) window->addSubview(shared_from_this());
}

void PickerSheet::showOver(hv::ViewController& controller) {
    field_.reset();
    hv::Size screen = hv::Screen::mainSize();
    // Showing again replaces the dimming, so that layers do not pile up.
    if (dimming_) dimming_->removeFromSuperview();
    dimming_ = std::make_shared<hv::View>(hv::Screen::bounds());
    dimming_->setBackgroundColor({0, 0, 0, 0.3});
    controller.view()->addSubview(dimming_);
    hv::Rect resting(0, screen.height - kHeight, screen.width, kHeight);
    // Starts just below the screen and slides up to its resting frame; it is added after the
    // dimming, so it lies above it.
    setFrame(hv::Rect(0, screen.height, screen.width, kHeight));
    controller.view()->addSubview(shared_from_this());
    hv::View::animate(hv::Seconds(kSlideDuration), [&] { setFrame(resting); });
}

std::size_t PickerSheet::numberOfRowsInComponent(hv::PickerView&, std::size_t component) {
    return component < wheels_.size() ? wheels_[component].size() : 0;
}

std::string PickerSheet::titleForRow(hv::PickerView&, std::size_t row, std::size_t component) {
    if (component >= wheels_.size() || row >= wheels_[component].size()) return {};
    return wheels_[component][row];
}

void PickerSheet::didSelectRow(hv::PickerView& picker, std::size_t row, std::size_t component) {
    if (cascade_) {
        // The wheels after this one follow it, each from its first row.
        std::vector<std::size_t> left;
        for (std::size_t w = 0; w <= component && w < wheels_.size(); ++w) {
            const int selected = picker.selectedRowInComponent(w);
            // The moved wheel's row comes from the call, the others' from the picker, where a
            // negative row counts as 0.
            left.push_back(w == component ? row : static_cast<std::size_t>(std::max(selected, 0)));
        }
        for (std::size_t w = component + 1; w < wheels_.size(); ++w) {
            // left grows as the loop goes: if wheel 0 of three moves to row 2, wheel 1 is filled
            // from {2} and wheel 2 from {2, 0}.
            wheels_[w] = cascade_(w, left);
            picker.reloadComponent(w);
            picker.selectRow(0, w);
            left.push_back(0);
        }
        return;
    }
    // A group brings its own items into the second wheel, which starts again at the top.
    if (groups_.empty() || component != 0 || row >= groups_.size()) return;
    // There is a second wheel whenever groups_ is filled, as setGroups() offers two. Reloading
    // before selecting makes row 0 refer to the new items.
    wheels_[1] = groups_[row].items;
    picker.reloadComponent(1);
    picker.selectRow(0, 1);
}

void PickerSheet::confirm() {
    // The owner may offer something else from its callback, or let go of the sheet.
    auto keep = shared_from_this();
    if (wheel_ && chosen_) {
        Choice choice;
        for (std::size_t c = 0; c < wheels_.size(); ++c) {
            const int row = wheel_->selectedRowInComponent(c);
            // Stops at the first wheel without a valid row, so the choice has no gaps: its entries
            // belong to the leading wheels.
            if (row < 0 || static_cast<std::size_t>(row) >= wheels_[c].size()) break;
            choice.rows.push_back(static_cast<std::size_t>(row));
            choice.texts.push_back(wheels_[c][static_cast<std::size_t>(row)]);
        }
        const bool whole = !wheels_.empty() && choice.rows.size() == wheels_.size();
        // A cascade may end early: with three wheels and the last one empty, a choice of two rows
        // still counts. Without a cascade an incomplete choice calls nothing, and the sheet
        // closes.
        if (whole || (cascade_ && !choice.rows.empty())) {
            // A copy: the owner may offer the next step from it, which drops `accepts`.
            if (auto accept = accepts; accept && !accept(choice)) return;
            // Copied because the callback may make a new offer, which replaces chosen_ while it is
            // still running.
            auto chosen = chosen_;
            // Read before the call, since a new offer made in the callback sets staysOpen back to
            // false and the sheet would close on the next step.
            const bool stays = staysOpen;
            chosen(choice);
            if (stays) return;
        }
    } else if (datePicker_ && dateChosen_) {
        auto chosen = dateChosen_;
        // A refused date leaves the sheet open for another.
        if (!chosen(datePicker_->date())) return;
    }
    close();
}

// Needs a sheet from make(), as confirmButton_ is set in build().
void PickerSheet::setConfirmTitle(const std::string& title) { confirmButton_->setTitle(title); }

void PickerSheet::cancel() {
    // The callback may release the last outside reference, and close() still has to run on a live
    // sheet.
    auto keep = shared_from_this();
    if (cancelled) cancelled();
    close();
}

void PickerSheet::close() {
    // As a field's input the sheet goes by ending the field's editing. With no field, or one
    // already destroyed, it takes itself and the dimming off their superviews.
    if (auto field = field_.lock()) {
        field->resignFirstResponder();
        return;
    }
    if (dimming_) dimming_->removeFromSuperview();
    removeFromSuperview();
}
