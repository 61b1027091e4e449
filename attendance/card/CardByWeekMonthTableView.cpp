#include "attendance/card/CardByWeekMonthTableView.h"

CardByWeekMonthTableView::CardByWeekMonthTableView(hv::Rect frame) : hv::TableView(frame, Style::Grouped) {
    setDataSource(source_);
    setDelegate(source_);
}

std::shared_ptr<CardByWeekMonthTableView> CardByWeekMonthTableView::cardByWMTableViewFrame(hv::Rect frame) {
    return std::make_shared<CardByWeekMonthTableView>(frame);
}

void CardByWeekMonthTableView::setResults(std::vector<EcardPurchasesByDay> results) {
    source_->setResults(std::move(results));
    reloadData();
}
