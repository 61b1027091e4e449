/*
 * Builds one line of a set menu from a WaresSetDetail record: the constructor lays out three
 * labels once, and loadData rewrites their texts whenever the row is reused.
 */
#include "mall/ware/SetMenuRow.h"

#include "core/Money.h"
#include "core/records/WaresSetDetail.h"
#include "mall/front/ShopRow.h"
#include "mall/goods/ShopLabels.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

SetMenuRow::SetMenuRow() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    const double w = hv::Screen::mainSize().width;
    // The columns follow the screen width. At 320 the name spans 16 to 160, the quantity 160 to
    // 232 and the price 240 to 304.
    setDetailsNameLabel_ = shopLabel(hv::Rect(16, 12, w / 2 - 16, 20), 14, hv::Color::black());
    quantityLabel_ = shopLabel(hv::Rect(w / 2, 12, w / 4 - 8, 20), 14, hv::Color::gray());
    waresPriceLabel_ = shopLabel(hv::Rect(3 * w / 4, 12, w / 4 - 16, 20), 14, hv::Color::rgb(255, 102, 0));
    waresPriceLabel_->setTextAlignment(hv::TextAlignment::Right);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{setDetailsNameLabel_, quantityLabel_, waresPriceLabel_})
        contentView()->addSubview(v);
}

std::shared_ptr<SetMenuRow> SetMenuRow::setMenuRowWithTableView(hv::TableView& table) {
    // The cast gives null both for an empty reuse queue and for a cell of another type; either way
    // a new row is made.
    auto cell = std::dynamic_pointer_cast<SetMenuRow>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<SetMenuRow>();
}

void SetMenuRow::loadData(const WaresSetDetail& detail) {
    setDetailsNameLabel_->setText(detail.setDetailsName);
    const auto price = detail.waresPrice ? std::optional<Money>(Money::fromValue(*detail.waresPrice)) : std::nullopt;
    // A missing price writes an empty text, which also clears what a reused row showed before.
    waresPriceLabel_->setText(price ? "¥" + price->plain() : std::string());
    quantityLabel_->setText(ShopRow::numberIn("%@", detail.quantity) + detail.unit);
}
