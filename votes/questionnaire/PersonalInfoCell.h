#pragma once
#include <memory>

#include "platform/ui/TableViewCell.h"

namespace hv {
class TableView;
}
class IdentityTableSource;

// A real-name paper's identity questions in one row of the answering table: an
// inner table, not scrolling, filled by the identity table source.
class PersonalInfoCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "PersonalInfoCell";

    PersonalInfoCell();
    const char* kind() const override { return "PersonalInfoCell"; }
    static std::shared_ptr<PersonalInfoCell> personalInfoCellWithTableView(hv::TableView& host);

    const std::shared_ptr<hv::TableView>& tableView() const { return tableView_; }
    IdentityTableSource& source() const { return *source_; }

private:
    std::shared_ptr<hv::TableView> tableView_;
    std::shared_ptr<IdentityTableSource> source_;
};
