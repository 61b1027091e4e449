/*
 * Gives a screen a table as its view and names the screen itself as the table's data source and
 * delegate. Loading makes the table and hands it to setTableView, which does the wiring; editing
 * changes and each coming appearance are then passed on to that table.
 */
#include "platform/ui/TableViewController.h"

#include "platform/ui/Screen.h"

namespace hv {

TableViewController::TableViewController(TableView::Style style) : style_(style) {}

void TableViewController::loadView() { setTableView(std::make_shared<TableView>(Screen::bounds(), style_)); }

std::shared_ptr<TableView> TableViewController::tableView() {
    return std::dynamic_pointer_cast<TableView>(view());
}

void TableViewController::setTableView(std::shared_ptr<TableView> table) {
    if (!table) return;
    // Needs the controller to be owned by a shared_ptr already, so this cannot run from a
    // constructor.
    auto self = shared_from_this();
    table->setDataSource(std::dynamic_pointer_cast<TableViewDataSource>(self));
    table->setDelegate(std::dynamic_pointer_cast<TableViewDelegate>(self));
    setView(std::move(table));
}

void TableViewController::setEditing(bool editing, bool animated) {
    ViewController::setEditing(editing, animated);
    if (auto table = tableView()) table->setEditing(editing, animated);
}

void TableViewController::prepareToAppear(bool animated) {
    auto table = tableView();
    if (!table) return;
    // The first appearance fills the table, as the platform does when nobody has yet.
    if (!loadedOnce_) {
        loadedOnce_ = true;
        // A table that already reports sections is left as it is.
        if (table->numberOfSections() == 0) table->reloadData();
    }
    if (clearsSelection_)
        for (IndexPath path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, animated);
}

}  // namespace hv
