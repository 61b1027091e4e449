/*
 * Builds the placeholder row in code and hands it out through the table's reuse queue, falling
 * back to the nib registry when the queue has none.
 */
#include "ui/placeholders/NoDataCell.h"

#include "platform/ui/Label.h"
#include "platform/ui/NibRegistry.h"
#include "platform/ui/TableView.h"

// Passes the base class the same identifier that noDataCellWithTableView dequeues by, so that a
// used cell can be found again.
NoDataCell::NoDataCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setSelectionStyle(SelectionStyle::None);
    noDataStrLabel_ = std::make_shared<hv::Label>();
    noDataStrLabel_->setFont(hv::Font::systemFontOfSize(15));
    noDataStrLabel_->setTextColor(hv::Color::rgb(153, 153, 153));
    noDataStrLabel_->setTextAlignment(hv::TextAlignment::Center);
    contentView()->addSubview(noDataStrLabel_);
}

std::shared_ptr<NoDataCell> NoDataCell::fromNib() { return std::make_shared<NoDataCell>(); }

std::shared_ptr<NoDataCell> NoDataCell::noDataCellWithTableView(hv::TableView& tableView) {
    if (auto reused = std::dynamic_pointer_cast<NoDataCell>(tableView.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    // Null if the registry yields something other than a NoDataCell.
    return std::dynamic_pointer_cast<NoDataCell>(hv::NibRegistry::instantiate(kIdentifier));
}

void NoDataCell::layoutSubviews() {
    hv::TableViewCell::layoutSubviews();
    // The label is created without a frame and gets it here, inset by 10 on each side: a content
    // width of 320 leaves 300.
    hv::Rect b = contentView()->bounds();
    noDataStrLabel_->setFrame(hv::Rect(10, 0, b.width() - 20, b.height()));
}
