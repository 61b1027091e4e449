#pragma once
#include <memory>
#include <vector>

#include "attendance/card/CardDaysSource.h"
#include "platform/ui/TableView.h"

// Segments 1 and 2 of the meal-card screen: the purchases of the week or the month by
// day, with the grand total under the last day.
class CardByWeekMonthTableView : public hv::TableView {
public:
    static std::shared_ptr<CardByWeekMonthTableView> cardByWMTableViewFrame(hv::Rect frame);

    const char* kind() const override { return "CardByWeekMonthTableView"; }
    const std::vector<EcardPurchasesByDay>& results() const { return source_->results(); }
    void setResults(std::vector<EcardPurchasesByDay> results);

    explicit CardByWeekMonthTableView(hv::Rect frame);

private:
    std::shared_ptr<CardDaysSource> source_;
};
