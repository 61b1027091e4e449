#include "attendance/card/CardDaysSource.h"

#include "attendance/card/CardPurchases.h"
#include "attendance/card/ConsumeDetailCell.h"
#include "attendance/common/MoneyCents.h"
#include "attendance/common/RecordDates.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "ui/placeholders/NoDataCell.h"

void CardDaysSource::setResults(std::vector<EcardPurchasesByDay> results) {
    results_ = std::move(results);
    purchases_.clear();
    for (const auto& day : results_) purchases_.push_back(day.purchases());
}

double CardDaysSource::tableHeight() const {
    if (results_.empty()) return 75;
    double height = 0;
    for (const auto& p : purchases_) height += 44.0 * double(p.size()) + 31;
    return height;
}

std::size_t CardDaysSource::numberOfSectionsInTableView(hv::TableView&) {
    return results_.empty() ? 1 : results_.size();
}

std::size_t CardDaysSource::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    if (results_.empty()) return 1;
    // A day that came without purchases still shows one (blank) row.
    return std::max<std::size_t>(1, purchases_.at(section).size());
}

hv::TableViewCellPtr CardDaysSource::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    if (results_.empty()) {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText(kEmptyText);
        return cell;
    }
    auto cell = ConsumeDetailCell::ConsumeDetailCellWithTableView(table);
    cell->setUserInteractionEnabled(false);
    const auto& day = purchases_.at(path.section);
    if (path.row < day.size()) cell->setPurchase(day[path.row].date, CardPurchases::amountText(day[path.row]));
    else cell->setPurchase({}, {});
    return cell;
}

std::string CardDaysSource::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    return results_.empty() ? std::string() : RecordDates::dayTitle(results_.at(section).day);
}

std::optional<double> CardDaysSource::heightForHeaderInSection(hv::TableView&, std::size_t) {
    return !totalFooter_ && results_.empty() ? 1.0 : 30.0;
}

std::optional<double> CardDaysSource::heightForFooterInSection(hv::TableView& table, std::size_t section) {
    bool last = section + 1 == numberOfSectionsInTableView(table);
    return totalFooter_ && last ? 44.0 : 0.1;
}

hv::ViewPtr CardDaysSource::viewForFooterInSection(hv::TableView& table, std::size_t section) {
    if (!totalFooter_ || section + 1 != numberOfSectionsInTableView(table)) return nullptr;
    double width = hv::Screen::mainSize().width;
    auto footer = std::make_shared<hv::View>(hv::Rect(0, 0, width, 44));
    auto label = std::make_shared<hv::Label>(hv::Rect(20, 5, width - 30, 34));
    label->setTextAlignment(hv::TextAlignment::Right);
    label->setTextColor(hv::Color::red());
    label->setText("合計:" + MoneyCents::format(CardPurchases::totalCents(results_)) + "元");
    footer->addSubview(label);
    return footer;
}
