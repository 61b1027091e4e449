#pragma once
#include <memory>

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

namespace hv {

// A screen whose view is a table; it is the table's data source and delegate.
// Subclasses override the data source and delegate operations they need.
class TableViewController : public ViewController, public TableViewDataSource, public TableViewDelegate {
public:
    explicit TableViewController(TableView::Style style = TableView::Style::Plain);

    std::shared_ptr<TableView> tableView();
    // Swaps in another table (a subclass that builds its own).
    void setTableView(std::shared_ptr<TableView> table);

    // Selected rows are deselected each time the screen is about to appear.
    bool clearsSelectionOnViewWillAppear() const { return clearsSelection_; }
    void setClearsSelectionOnViewWillAppear(bool c) { clearsSelection_ = c; }

    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return 0; }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath) override { return nullptr; }

    void loadView() override;
    void setEditing(bool editing, bool animated) override;

protected:
    void prepareToAppear(bool animated) override;

private:
    TableView::Style style_;
    bool clearsSelection_ = true;
    bool loadedOnce_ = false;
};

}  // namespace hv
