/*
 * Builds a scrolling page on which two dates are picked in a calendar and the purchases between
 * them are listed by day with a total. Taps go through taps_, which yields a range once it has
 * one; the delegate then gets the start and end as text and is expected to answer through
 * setResults. That call fills the table's source, takes the table height from it and writes the
 * total. Heights are kept in the constraint members and become frames in layoutSubviews.
 */
#include "attendance/card/CardBySectionView.h"

#include "attendance/card/CardPurchases.h"
#include "core/Money.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

namespace {
// Room between calendar and table: the dates take 4 to 34, the total 38 to 72, and the table
// starts at 77.
constexpr double kCardDatesHeight = 77;
}

CardBySectionView::CardBySectionView() {
    setBackgroundColor(hv::Color::white());
    startLbl = std::make_shared<hv::Label>();
    endLbl = std::make_shared<hv::Label>();
    totalPaidLabel = std::make_shared<hv::Label>();
    totalPaidLabel->setTextAlignment(hv::TextAlignment::Right);
    totalPaidLabel->setTextColor(hv::Color::red());
    totalCaptionLabel = std::make_shared<hv::Label>();
    totalCaptionLabel->setText(kTotalCaption);
    totalCaptionLabel->setTextColor(hv::Color::red());
}

std::shared_ptr<CardBySectionView> CardBySectionView::cardBySectionView() {
    auto view = std::make_shared<CardBySectionView>();
    double width = hv::Screen::mainSize().width;
    view->calendarView = RecordsCalendarView::fromInterfaceFile(hv::Rect(0, 0, width, 390));
    view->calendarView->delegate = std::static_pointer_cast<CardBySectionView>(view);
    view->tableView = std::make_shared<hv::TableView>(hv::Rect(0, 0, width, 0), hv::TableView::Style::Grouped);
    // Passing false leaves out the total under the last day, because this page shows it in
    // totalPaidLabel above the table.
    view->source_ = CardDaysSource::attach(view->tableView, false);
    view->tableView->setScrollEnabled(false);
    for (const hv::ViewPtr& part : {hv::ViewPtr(view->calendarView), hv::ViewPtr(view->startLbl),
                                    hv::ViewPtr(view->endLbl), hv::ViewPtr(view->totalCaptionLabel),
                                    hv::ViewPtr(view->totalPaidLabel),
                                    hv::ViewPtr(view->tableView)})
        view->addSubview(part);
    view->viewWidth.setConstant(width);
    view->calendarHeight.setConstant(view->calendarView->viewHeight());
    // No results have been set yet, so the page is as high as the calendar and the strip below it.
    view->viewHeight.setConstant(view->calendarHeight.constant() + kCardDatesHeight);
    return view;
}

void CardBySectionView::setResults(std::vector<EcardPurchasesByDay> results) {
    // The source has to hold the new days first, since both the height and the total below are
    // worked out from it.
    source_->setResults(std::move(results));
    setHeight(source_->tableHeight());
    totalPaidLabel->setText(CardPurchases::total(source_->results()).text("元"));
}

void CardBySectionView::setHeight(double height) {
    tableViewHeight.setConstant(height);
    viewHeight.setConstant(height + calendarHeight.constant() + kCardDatesHeight);
    setNeedsLayout();
}

void CardBySectionView::calendarViewDidDateSelected(RecordsCalendarView&, hv::Date date) {
    // The tap is recorded before the texts are read, so the labels already show the date just
    // tapped, even when no range is complete yet.
    auto range = taps_.tap(date);
    startLbl->setText(taps_.startText());
    endLbl->setText(taps_.endText());
    // A tap that completes no range changes the labels only and starts no query.
    if (range)
        if (auto d = delegate.lock()) d->cardBySectionView(*this, range->start, range->end);
}

void CardBySectionView::calendarviewChanged(RecordsCalendarView& view) {
    calendarHeight.setConstant(view.viewHeight());
    viewHeight.setConstant(tableViewHeight.constant() + calendarHeight.constant() + 44);
    setNeedsLayout();
}

void CardBySectionView::layoutSubviews() {
    hv::ScrollView::layoutSubviews();
    double width = viewWidth.constant();
    calendarView->setFrame(hv::Rect(0, 0, width, calendarHeight.constant()));
    double y = calendarHeight.constant();
    startLbl->setFrame(hv::Rect(15, y + 4, width / 2 - 20, 30));
    endLbl->setFrame(hv::Rect(width / 2 + 5, y + 4, width / 2 - 20, 30));
    totalCaptionLabel->setFrame(hv::Rect(15, y + 38, 60, 34));
    totalPaidLabel->setFrame(hv::Rect(80, y + 38, width - 95, 34));
    tableView->setFrame(hv::Rect(0, y + kCardDatesHeight, width, tableViewHeight.constant()));
    setContentSize(hv::Size{width, viewHeight.constant()});
}
