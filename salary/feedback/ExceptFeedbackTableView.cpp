/*
 * Shows the month's reports from an array of rows that were measured beforehand. The factory makes
 * the table its own data source and delegate, and setComplaintArray swaps the rows and reloads.
 * The counts, heights and cells are then all read from that one array by row index.
 */
#include "salary/feedback/ExceptFeedbackTableView.h"

#include "platform/ui/Label.h"
#include "salary/feedback/ExceptFeedbackCell.h"

std::shared_ptr<ExceptFeedbackTableView> ExceptFeedbackTableView::exceptFeedbackTableView(hv::Rect frame) {
    auto table = std::make_shared<ExceptFeedbackTableView>(frame);
    // Done after make_shared because the pointer needs an existing owner to share; it points at
    // the table itself under the table's own reference count.
    table->setDataSource(std::shared_ptr<hv::TableViewDataSource>(table, table.get()));
    table->setDelegate(std::shared_ptr<hv::TableViewDelegate>(table, table.get()));
    table->setAllowsSelection(false);
    table->setScrollEnabled(false);
    return table;
}

void ExceptFeedbackTableView::setComplaintArray(std::vector<ExceptFeedbackCellHeight> rows) {
    complaintArray_ = std::move(rows);
    // The rows must be in place before the reload, which reads the new array.
    reloadData();
}

hv::TableViewCellPtr ExceptFeedbackTableView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = ExceptFeedbackCell::exceptFeedbackCellWithTabelView(table);
    cell->setExceptHeight(complaintArray_.at(path.row));
    return cell;
}

std::optional<double> ExceptFeedbackTableView::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // A row past the end gets height 0, whereas cellForRowAtIndexPath throws for one.
    return path.row < complaintArray_.size() ? complaintArray_[path.row].heightOfCell : 0.0;
}

hv::ViewPtr ExceptFeedbackTableView::viewForHeaderInSection(hv::TableView&, std::size_t) {
    const double width = frame().width();
    auto header = std::make_shared<hv::View>();
    header->setFrame(hv::Rect(0, 0, width, 40));
    header->setBackgroundColor(hv::Color::white());
    // One-point lines at the top and bottom edges: 39 + 1 ends exactly at the header's height of
    // 40.
    for (double y : {0.0, 39.0}) {
        auto line = std::make_shared<hv::View>();
        line->setFrame(hv::Rect(0, y, width, 1));
        line->setBackgroundColor(hv::Color::lightGray());
        header->addSubview(line);
    }
    auto title = std::make_shared<hv::Label>(hv::Rect(25, 0, 172, 40));
    title->setText(kTitle);
    title->setFont(hv::Font::boldSystemFontOfSize(17));
    header->addSubview(title);
    return header;
}
