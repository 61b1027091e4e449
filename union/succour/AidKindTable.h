#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/TableView.h"
#include "ui/lists/RecordList.h"
#include "union/succour/SuccourApplication.h"
#include "union/succour/SuccourRow.h"

namespace hv {
class ViewController;
}
struct AidKind;

// One tab of the aid screen: the member's records of one kind under "我的幫扶" (with
// the link to all the kind's applications) and the kind's policy under "幫扶政策".
class AidKindTable : public std::enable_shared_from_this<AidKindTable>,
                     public hv::TableViewDataSource,
                     public hv::TableViewDelegate {
public:
    using Records = RecordList<SuccourApplication, SuccourRow>;

    static std::shared_ptr<AidKindTable> make(const AidKind& kind, hv::Rect frame,
                                              const std::shared_ptr<hv::ViewController>& screen);

    const AidKind& kind() const { return kind_; }
    const std::shared_ptr<hv::TableView>& tableView() const { return table_; }
    Records& records() { return *records_; }
    // "查看所有 >>>": the screen opens the kind's list.
    std::function<void(const AidKind&)> onShowAll;

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return 2; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t) override { return 37; }
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;

private:
    explicit AidKindTable(const AidKind& kind) : kind_(kind) {}

    const AidKind& kind_;
    std::shared_ptr<hv::TableView> table_;
    std::shared_ptr<Records> records_;
};
