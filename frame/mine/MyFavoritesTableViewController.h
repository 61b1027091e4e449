#pragma once
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class BarButtonItem;
struct HttpError;
class SegmentedControl;
}  // namespace hv

// The user's favourites by kind (announcements, wares, shops; one segment each):
// opens each on its detail screen, removes one by swipe or several in a
// multi-select mode with a toolbar. Reached from the Mine page by "favorSegue".
class MyFavoritesTableViewController : public hv::TableViewController {
public:
    // Segment index -> the kind's type code in the favourites requests.
    static std::string typeCodeForSegment(int segment);

    MyFavoritesTableViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads the favourites (segment change, and each time the screen appears).
    void controlPressed();
    // Enters / leaves the multi-select mode (the edit button's two actions).
    void multipleDelete();
    void cancelSelect();
    // Selects every row, or deselects them all when all are chosen.
    void allSelect();
    // Removes the chosen favourites in one request.
    void rightBtnPressedWithSure();
    static void setExtraCellLineHidden(hv::TableView& table);

    // ---- table ----
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void didDeselectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    hv::TableViewCellEditingStyle editingStyleForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;

    // ---- state (read by tests) ----
    const std::shared_ptr<hv::SegmentedControl>& segControl() const { return segControl_; }
    const std::vector<HtmlDoc>& newestArray() const { return newestArray_; }
    const std::vector<ShopWares>& waresDetails() const { return waresDetails_; }
    const std::vector<ShopInfo>& shopDetails() const { return shopDetails_; }
    // The chosen rows in the order chosen, and their records' source ids.
    const std::vector<std::size_t>& tempArray() const { return tempArray_; }
    const std::vector<long long>& tempObjArray() const { return tempObjArray_; }
    const std::string& srcIds() const { return srcIds_; }
    const std::shared_ptr<hv::BarButtonItem>& editBtn() const { return editBtn_; }
    const std::shared_ptr<hv::BarButtonItem>& deleteBtn() const { return deleteBtn_; }
    const std::shared_ptr<hv::BarButtonItem>& chooseBtn() const { return chooseBtn_; }

private:
    int currentSegment() const;
    std::size_t currentCount() const;
    // Source id of row `row` of the kind shown by `segment`; nothing past the end.
    std::optional<long long> sourceIdAt(int segment, std::size_t row) const;
    // Takes the records with these source ids out of the kind's list; returns the
    // rows they held (before removal, ascending).
    std::vector<std::size_t> removeSourceIds(int segment, const std::vector<long long>& ids);
    void listArrived(const hv::Json& answer);
    void listFailed(const hv::HttpError& error);
    void endRefreshing();
    void fillFromAnswer(const hv::Json& answer);
    void leaveMultiSelect(bool resetChooseTitle);
    void updateDeleteButton();
    void setSegmentBarLocked(bool locked);
    void openRow(std::size_t row);
    // Runs `f` on the list of the kind shown by `segment` (the one place that picks it).
    template <class Self, class F>
    static decltype(auto) withList(Self& self, int segment, F&& f);

    std::shared_ptr<hv::SegmentedControl> segControl_;
    std::vector<HtmlDoc> newestArray_;
    std::vector<ShopWares> waresDetails_;
    std::vector<ShopInfo> shopDetails_;
    std::vector<std::size_t> tempArray_;
    std::vector<long long> tempObjArray_;
    std::string srcIds_;
    std::shared_ptr<hv::BarButtonItem> editBtn_, deleteBtn_, chooseBtn_;
    std::optional<HtmlDoc> currentHtmlDoc_;
    std::shared_ptr<hv::ViewController> detailScreen_;
};
