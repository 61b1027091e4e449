/*
 * A grouped table of purchase days that leaves rows and footer to a CardDaysSource.
 */
#include "attendance/card/CardByWeekMonthTableView.h"

CardByWeekMonthTableView::CardByWeekMonthTableView(hv::Rect frame) : hv::TableView(frame, Style::Grouped) {}

std::shared_ptr<CardByWeekMonthTableView> CardByWeekMonthTableView::cardByWMTableViewFrame(hv::Rect frame) {
    auto table = std::make_shared<CardByWeekMonthTableView>(frame);
    // Attached after make_shared, as the source needs a shared pointer to the table; true asks for
    // the total under the last day.
    table->source_ = CardDaysSource::attach(table, true);
    return table;
}

void CardByWeekMonthTableView::setResults(std::vector<EcardPurchasesByDay> results) {
    source_->setResults(std::move(results));
}
