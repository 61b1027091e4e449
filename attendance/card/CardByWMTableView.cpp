/*
 * A grouped table whose rows and events both come from one source object; setResults stores the
 * days there before reloading, because the reload reads them back.
 */
#include "attendance/card/CardByWMTableView.h"

CardByWMTableView::CardByWMTableView(hv::Rect frame) : hv::TableView(frame, Style::Grouped) {
    setDataSource(source_);
    setDelegate(source_);
}

std::shared_ptr<CardByWMTableView> CardByWMTableView::cardByWMTableViewFrame(hv::Rect frame) {
    return std::make_shared<CardByWMTableView>(frame);
}

void CardByWMTableView::setResults(std::vector<EcardPosXfdataByDay> results) {
    source_->setResults(std::move(results));
    reloadData();
}
