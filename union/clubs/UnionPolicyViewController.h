#pragma once
#include <memory>
#include <vector>

#include "news/columns/WebMenu.h"
#include "platform/ui/TableViewController.h"

namespace hv {
struct HttpError;
}

// "政策宣導": the union's policy notices, a titled section per column with a row per
// document (picture and title); a document opens in the announcement page. The columns
// are asked again each time the screen shows, and by a pull.
class UnionPolicyViewController : public hv::TableViewController {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "policyTVC";
    static constexpr const char* kMenuPath = "/party/policyAnnounce_queryUnionMenu.action";
    static constexpr const char* kPlaceholderImage = "gonghuiPIC.jpg";

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    const std::vector<WebMenu>& columns() const { return columns_; }

    std::size_t numberOfSectionsInTableView(hv::TableView&) override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForHeaderInSection(hv::TableView&, std::size_t section) override;
    hv::ViewPtr viewForHeaderInSection(hv::TableView& table, std::size_t section) override;
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

private:
    // The pull's action (and each showing's): the columns, once.
    void queryUnionMenu();
    void menuArrived(const hv::Json& answer);
    void failed(const hv::HttpError& error);
    void endRefreshing();
    // The column's document at a row; null for a column without documents.
    const hv::Json* documentAt(hv::IndexPath path) const;

    std::vector<WebMenu> columns_;
};
