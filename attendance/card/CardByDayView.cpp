/*
 * Builds and lays out a scrolling page with a calendar on top, a line with two totals below it and
 * a list of one day's purchases at the bottom. A tap in the calendar is passed to the page's own
 * delegate, which is expected to come back with the purchases through setConsumeDetails and to
 * write the totals into their labels. The constraint members are the shared state: the setters
 * store heights in them and ask for a layout, and layoutSubviews turns them into frames.
 */
#include "attendance/card/CardByDayView.h"

#include "attendance/card/ConsumeDetailCell.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

CardByDayView::CardByDayView() {
    setBackgroundColor(hv::Color::white());
    monthPayLabel = std::make_shared<hv::Label>();
    yearPayLabel = std::make_shared<hv::Label>();
    // Both totals read zero until the screen writes the first answer into them.
    monthPayLabel->setText("0.00元");
    yearPayLabel->setText("0.00元");
    // The two amounts say what they add up.
    monthCaptionLabel = std::make_shared<hv::Label>();
    yearCaptionLabel = std::make_shared<hv::Label>();
    monthCaptionLabel->setText(kMonthCaption);
    yearCaptionLabel->setText(kYearCaption);
}

std::shared_ptr<CardByDayView> CardByDayView::cardByDayView() {
    auto view = std::make_shared<CardByDayView>();
    double width = hv::Screen::mainSize().width;
    view->calendarView = RecordsCalendarView::fromInterfaceFile(hv::Rect(0, 0, width, 390));
    // Set here and not in the constructor, because a shared pointer to the view exists only once
    // make_shared has returned.
    view->calendarView->delegate = std::static_pointer_cast<CardByDayView>(view);
    view->dailyTableView = std::make_shared<hv::TableView>(hv::Rect(0, 0, width, 44));
    // The screen asks for the day along with its totals and hands the purchases over.
    view->list_ = RecordList<EcardDetails>::handed(view->dailyTableView, {.emptyText = kEmptyText});
    view->list_->cell = [](hv::TableView& table, const EcardDetails& purchase) {
        auto cell = ConsumeDetailCell::ConsumeDetailCellWithTableView(table);
        cell->setPurchase(purchase.date, purchase.money);
        return cell;
    };
    // The table is given the full height of its rows and the page around it scrolls, so the two
    // don't compete for the same drag.
    view->dailyTableView->setScrollEnabled(false);
    for (const hv::ViewPtr& part : {hv::ViewPtr(view->calendarView), hv::ViewPtr(view->monthCaptionLabel),
                                    hv::ViewPtr(view->monthPayLabel), hv::ViewPtr(view->yearCaptionLabel),
                                    hv::ViewPtr(view->yearPayLabel), hv::ViewPtr(view->dailyTableView)})
        view->addSubview(part);
    view->viewWidth.setConstant(width);
    view->calendarHeight.setConstant(view->calendarView->viewHeight());
    // Gives the table and page heights their first values; it needs list_ and calendarHeight, so
    // it comes after both are set.
    view->setConsumeDetails({});
    return view;
}

void CardByDayView::setConsumeDetails(std::vector<EcardDetails> details) {
    list_->setRows(std::move(details));
    // An empty list keeps the height of one row, 44. Three purchases give 132, and under a
    // calendar 300 high the page becomes 132 + 300 + 78 = 510.
    tableHeight.setConstant(list_->empty() ? 44 : 44.0 * double(list_->count()));
    viewHeight.setConstant(tableHeight.constant() + calendarHeight.constant() + 78);
    setNeedsLayout();
}

void CardByDayView::calendarViewDidDateSelected(RecordsCalendarView&, hv::Date date) {
    if (auto d = delegate.lock()) d->cardByDayView(*this, date);
}

void CardByDayView::calendarviewChanged(RecordsCalendarView& view) {
    calendarHeight.setConstant(view.viewHeight());
    viewHeight.setConstant(view.viewHeight() + 130);
    setNeedsLayout();
}

void CardByDayView::layoutSubviews() {
    hv::ScrollView::layoutSubviews();
    double width = viewWidth.constant();
    calendarView->setFrame(hv::Rect(0, 0, width, calendarHeight.constant()));
    double y = calendarHeight.constant();
    constexpr double caption = 72;
    // On a width of 375 the month amount runs from 87 to 182.5 and the year caption starts at
    // 192.5, which leaves a gap of 10 at the middle and 15 at both edges.
    monthCaptionLabel->setFrame(hv::Rect(15, y + 4, caption, 30));
    monthPayLabel->setFrame(hv::Rect(15 + caption, y + 4, width / 2 - 20 - caption, 30));
    yearCaptionLabel->setFrame(hv::Rect(width / 2 + 5, y + 4, caption, 30));
    yearPayLabel->setFrame(hv::Rect(width / 2 + 5 + caption, y + 4, width / 2 - 20 - caption, 30));
    dailyTableView->setFrame(hv::Rect(0, y + 39, width, tableHeight.constant()));
    setContentSize(hv::Size{width, viewHeight.constant()});
}
