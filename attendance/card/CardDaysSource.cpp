/*
 * Shows several days of purchases in a grouped table, one section per day. setResults keeps the
 * days as they came and flattens them into rows for the record list, which groups them again by
 * key. The kept days serve the total and the empty-table checks, while the list supplies the row
 * and section counts.
 */
#include "attendance/card/CardDaysSource.h"

#include "attendance/card/CardPurchases.h"
#include "attendance/card/ConsumeDetailCell.h"
#include "core/Money.h"
#include "core/ServerDate.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"

std::shared_ptr<CardDaysSource> CardDaysSource::attach(const std::shared_ptr<hv::TableView>& table, bool totalFooter) {
    auto source = std::make_shared<CardDaysSource>(totalFooter);
    auto& list = source->list_;
    list = RecordList<CardPurchaseRow>::handed(table, {.emptyText = kEmptyText, .layout = ListModel::Layout::Grouped},
                                               source);
    // Keyed by position and not by date, so two entries with the same day text stay separate
    // sections.
    list->key = [](const CardPurchaseRow& row) { return std::to_string(row.dayIndex); };
    list->title = [](const CardPurchaseRow& row) { return ServerDate(row.day).dayTitle(); };
    list->cell = [](hv::TableView& table, const CardPurchaseRow& row) {
        auto cell = ConsumeDetailCell::ConsumeDetailCellWithTableView(table);
        cell->setUserInteractionEnabled(false);
        if (row.purchase) cell->setPurchase(row.purchase->date, CardPurchases::amountText(*row.purchase));
        else cell->setPurchase({}, {});
        return cell;
    };
    return source;
}

void CardDaysSource::setResults(std::vector<EcardPurchasesByDay> results) {
    // Stored before the rows are handed over, because the header height and the total read
    // results_.
    results_ = std::move(results);
    // Each day's purchases are mapped once per answer.
    std::vector<CardPurchaseRow> rows;
    for (std::size_t i = 0; i < results_.size(); ++i) {
        auto purchases = results_[i].purchases();
        // Sections arise from rows, so a day without purchases needs this blank row for its title
        // to appear.
        if (purchases.empty()) rows.push_back({i, results_[i].day, std::nullopt});
        // Moving is fine here: purchases is a local copy, and results_ keeps its own data for the
        // total.
        for (auto& purchase : purchases) rows.push_back({i, results_[i].day, std::move(purchase)});
    }
    list_->setRows(std::move(rows));
}

double CardDaysSource::tableHeight() const {
    // Example: one day with three purchases and one with none make four rows, so 44 * 4 + 31 * 2 =
    // 238. The 31 covers a header of 30 and a footer of 0.1.
    if (results_.empty()) return 75;
    // 44 a row (a day without purchases has its blank one) and 31 a day.
    return 44.0 * double(list_->count()) + 31 * double(results_.size());
}

std::optional<double> CardDaysSource::heightForHeaderInSection(hv::TableView&, std::size_t) {
    return !totalFooter_ && results_.empty() ? 1.0 : 30.0;
}

std::optional<double> CardDaysSource::heightForFooterInSection(hv::TableView&, std::size_t section) {
    return totalFooter_ && lastSection(section) ? 44.0 : 0.1;
}

hv::ViewPtr CardDaysSource::viewForFooterInSection(hv::TableView&, std::size_t section) {
    // The sum covers all days, not just this section's, so it belongs under the last one only.
    if (!totalFooter_ || !lastSection(section)) return nullptr;
    double width = hv::Screen::mainSize().width;
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, width, 44));
    auto label = std::make_shared<hv::Label>(hv::Rect(20, 5, width - 30, 34));
    label->setTextAlignment(hv::TextAlignment::Right);
    label->setTextColor(hv::Color::red());
    label->setText("合計:" + CardPurchases::total(results_).text("元"));
    footer->addSubview(label);
    return footer;
}
