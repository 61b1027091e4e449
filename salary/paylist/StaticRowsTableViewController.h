#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/TableViewController.h"

class SalaryDetailCell;
namespace hv {
class Label;
}

// A detail screen of fixed caption/value rows in one section; the subclass adds its
// rows in `viewDidLoad` and keeps the value labels as its outlets.
class StaticRowsTableViewController : public hv::TableViewController {
public:
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return rows_.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 44; }

protected:
    // A new row with this caption; returns its value label.
    std::shared_ptr<hv::Label> addRow(const std::string& caption);

private:
    std::vector<std::shared_ptr<SalaryDetailCell>> rows_;
};
