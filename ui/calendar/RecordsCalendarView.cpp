/*
 * Combines a month strip, a day grid and a toolbar around one calendar manager, which uses this
 * view as its data source. A day can be chosen in the grid, with the today button or in the date
 * picker panel, and all three end in reportSelected, which tells the delegate. Switching between
 * week and month flips a flag in the manager's appearance; layout reads that flag to work out the
 * new heights, and the delegate hears of the switch after the fades. Instances should come from
 * the two factories, because the constructor alone creates no manager.
 */
#include "ui/calendar/RecordsCalendarView.h"

#include "core/CampusCalendar.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/ui/Button.h"
#include "platform/ui/DatePicker.h"
#include "platform/ui/Image.h"
#include "platform/ui/MonthCalendarContentView.h"
#include "platform/ui/MonthCalendarManager.h"
#include "platform/ui/MonthCalendarMenuView.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"

namespace {
constexpr double kLayoutAnimation = 0.5, kFade = 0.25;
constexpr const char* kWeekTitle = "周模式";
constexpr const char* kMonthTitle = "月模式";
}  // namespace

RecordsCalendarView::RecordsCalendarView(hv::Rect frame) : hv::View(frame) {}

std::shared_ptr<RecordsCalendarView> RecordsCalendarView::fromInterfaceFile(hv::Rect frame) {
    auto view = std::make_shared<RecordsCalendarView>(frame);
    view->build(true);
    // Lets layoutSubviews do its work; without it the parts would get no frames in this form.
    view->isNeedLayout_ = true;
    view->setNeedsLayout();
    return view;
}

std::shared_ptr<RecordsCalendarView> RecordsCalendarView::withFrame(hv::Rect frame) {
    auto view = std::make_shared<RecordsCalendarView>(frame);
    view->build(false);
    // Here isNeedLayout_ stays false, so layout passes leave these frames alone until the first
    // mode switch sets it.
    view->placeParts(kMonthGridHeight);
    return view;
}

// Must run after construction, on a view already owned by a shared_ptr, because shared_from_this
// is used below.
void RecordsCalendarView::build(bool withTap) {
    calendar_ = std::make_shared<hv::MonthCalendarManager>();
    auto& look = calendar_->calendarAppearance();
    look.firstWeekday = 2;  // weeks start on Monday
    look.dayCircleRatio = 0.9;
    look.ratioContentToMenu = 1;
    look.weekModeEnabled = false;
    // The days are the campus's, whatever the device's zone: the hosts ask for a day's
    // records by its campus date.
    calendar_->setTimeZone(CampusCalendar::zone());

    std::weak_ptr<RecordsCalendarView> self = std::static_pointer_cast<RecordsCalendarView>(shared_from_this());
    auto menu = std::make_shared<hv::MonthCalendarMenuView>();
    menu->setTextAlignment(hv::TextAlignment::Center);
    if (withTap) {
        menu->setUserInteractionEnabled(true);
        menu->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this](hv::GestureRecognizer&) { menuClick(); })));
    }
    auto content = std::make_shared<hv::MonthCalendarContentView>();
    addSubview(menu);
    addSubview(content);
    calendar_->setMenuMonthsView(menu);
    calendar_->setContentView(content);
    // Passed as a weak pointer because the view owns the manager; a strong one could keep both
    // alive.
    calendar_->setDataSource(self);
    menu_ = menu;
    content_ = content;

    auto bar = std::make_shared<hv::View>();
    bar->setBackgroundColor(hv::Color::white());
    auto today = hv::Button::buttonWithType(hv::Button::Type::System);
    today->setTitle("今天");
    today->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { todayClick(); }));
    auto mode = hv::Button::buttonWithType(hv::Button::Type::System);
    mode->setTitle(kWeekTitle);
    mode->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { modeClick(); }));
    bar->addSubview(today);
    bar->addSubview(mode);
    addSubview(bar);
    toolbar_ = bar;
    todayBtn_ = today;
    modeBtn_ = mode;
    // It opens on today, marked, as the day the hosts show first.
    calendar_->setCurrentDateSelected(calendar_->currentDate());
    calendar_->reloadData();
}

// In month mode the strip takes 0 to 44, the grid 44 to 344 and the toolbar 344 to 388. The mode
// button ends 8 short of the right edge, matching the today button's margin on the left.
void RecordsCalendarView::placeParts(double gridHeight) {
    double w = frame().width();
    if (auto menu = calendarMenuView()) menu->setFrame({0, 0, w, kStripHeight});
    if (auto content = calendarContentView()) content->setFrame({0, kStripHeight, w, gridHeight});
    if (auto bar = toolbar()) {
        bar->setFrame({0, kStripHeight + gridHeight, w, kToolbarHeight});
        if (auto today = todayButton()) today->setFrame({8, 0, 60, kToolbarHeight});
        if (auto mode = modeButton()) mode->setFrame({w - 78, 0, 70, kToolbarHeight});
    }
}

bool RecordsCalendarView::isWeekMode() const { return calendar_->calendarAppearance().weekModeEnabled; }

void RecordsCalendarView::layoutSubviews() {
    // Once set, the flag is not cleared, so later layout passes place the parts again.
    if (!isNeedLayout_) return;
    double g = isWeekMode() ? kWeekGridHeight : kMonthGridHeight;
    // Month mode gives 300 + 44 + 44 + 2 = 390 and week mode 75 + 44 + 44 + 2 = 165. The height is
    // stored before the animation starts, so it can be read at once.
    viewHeight_ = g + kStripHeight + kToolbarHeight + 2;
    hv::View::animate(
        hv::Seconds(kLayoutAnimation), [&] { placeParts(g); },
        hv::guarded(this, [this](bool) { calendar_->reloadData(); }));
}

// Marks the day and moves the calendar to it without telling the delegate; callers that act for
// the user report separately.
void RecordsCalendarView::setCurrentDate(hv::Date date) {
    calendar_->setCurrentDateSelected(date);
    calendar_->setCurrentDate(date);
    calendar_->reloadData();
}

hv::Date RecordsCalendarView::getCurrentSelectedDate() const {
    // This is the date the calendar is opened on; the marked day is held apart, as
    // currentDateSelected.
    hv::Date shown = calendar_->currentDate();
    HV_LOG(CampusCalendar::text(shown, "yyyy-MM-dd HH:mm:ss Z"));
    return shown;
}

void RecordsCalendarView::reportSelected(hv::Date date) {
    if (auto d = delegate.lock()) d->calendarViewDidDateSelected(*this, date);
}

void RecordsCalendarView::todayClick() {
    // Today at the campus (the calendar's zone), reported even when already chosen.
    hv::Date today = hv::Date::now();
    // The calendar moves before the report, so a delegate that reads the view back sees today.
    setCurrentDate(today);
    reportSelected(today);
}

// The order matters: the flag flips first because layout reads it, then layout is forced so
// viewHeight_ is up to date, then the grid fades out, is reloaded while invisible and fades back
// in. The delegate is told last, about half a second after the tap.
void RecordsCalendarView::modeClick() {
    auto& look = calendar_->calendarAppearance();
    look.weekModeEnabled = !look.weekModeEnabled;
    // The title names the mode the next tap leads to, not the one now shown.
    if (auto mode = modeButton()) mode->setTitle(look.weekModeEnabled ? kMonthTitle : kWeekTitle);
    isNeedLayout_ = true;
    setNeedsLayout();
    layoutIfNeeded();
    auto content = calendarContentView();
    // With no grid there is nothing to fade, and the switch ends here without a call to the
    // delegate.
    if (!content) return;
    hv::View::animate(hv::Seconds(kFade), [&] { content->setAlpha(0); }, hv::guarded(this, [this](bool) {
        // The week shown is the chosen day's, not the week of the day the month was opened on.
        if (calendar_->calendarAppearance().weekModeEnabled)
            if (auto chosen = calendar_->currentDateSelected()) calendar_->setCurrentDate(*chosen);
        calendar_->reloadAppearance();
        auto grid = calendarContentView();
        hv::View::animate(hv::Seconds(kFade), [&] { if (grid) grid->setAlpha(1); }, hv::guarded(this, [this](bool) {
            if (auto d = delegate.lock()) d->calendarviewChanged(*this);
        }));
    }));
}

// The panel is built on the first opening and kept; closing just detaches it, so later openings
// reuse the same picker.
void RecordsCalendarView::menuClick() {
    if (topView_ && topView_->superview()) {
        topView_->removeFromSuperview();
        return;
    }
    if (!topView_) {
        double sw = hv::Screen::mainSize().width;
        topView_ = std::make_shared<hv::View>(hv::Rect(0, kStripHeight, sw, 200));
        topView_->setBackgroundColor(hv::Color::white());
        datePicker_ = std::make_shared<hv::DatePicker>(hv::Rect(0, 0, frame().width(), 145));
        datePicker_->setDatePickerMode(hv::DatePicker::Mode::Date);
        datePicker_->setTimeZone(CampusCalendar::zone());
        // Nothing later than the moment the panel was made can be chosen.
        datePicker_->setMaximumDate(hv::Date::now());
        auto done = hv::Button::buttonWithType(hv::Button::Type::Custom);
        done->setFrame({topView_->bounds().midX() - 16, 150, 32, 32});
        done->setBackgroundImage(hv::Image::named("done"));
        done->setAccessibilityIdentifier("done");
        done->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { pickerDone(); }));
        topView_->addSubview(datePicker_);
        topView_->addSubview(done);
    }
    addSubview(topView_);
    // Set on each opening, so a date dialled earlier but not confirmed is dropped.
    datePicker_->setDate(calendar_->currentDate());
}

void RecordsCalendarView::pickerDone() {
    hv::Date chosen = datePicker_->date();
    setCurrentDate(chosen);
    reportSelected(chosen);
    // Detached but still held by topView_, ready for the next tap on the title.
    topView_->removeFromSuperview();
}

bool RecordsCalendarView::calendarHaveEvent(hv::MonthCalendarManager&, hv::Date date) {
    auto d = delegate.lock();
    // The delegate is asked about a day only after it says it answers such questions; with no
    // delegate the day has no mark.
    return d && d->answersHaveEvent() && d->calendarHaveEvent(*this, date);
}

// A choice made in the grid is passed straight on, without the setCurrentDate call that the today
// and done buttons make.
void RecordsCalendarView::calendarDidDateSelected(hv::MonthCalendarManager&, hv::Date date) { reportSelected(date); }
