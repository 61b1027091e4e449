#pragma once
#include <memory>
#include <string>

#include "core/records/HtmlDoc.h"
#include "core/records/ShopInfo.h"
#include "core/records/ShopWares.h"
#include "platform/ui/TableViewController.h"
#include "ui/lists/RecordList.h"

namespace hv {
class BarButtonItem;
struct HttpError;
class SegmentedControl;
}  // namespace hv

// The user's favourites by kind (announcements, wares, shops; one segment each, a
// record list each taking the table while its segment shows): opens each on its
// detail screen, removes one by swipe or several in a multi-select mode with a
// toolbar. Reached from the Mine page by "favorSegue".
class MyFavoritesTableViewController : public hv::TableViewController {
public:
    // Segment index -> the kind's type code in the favourites requests.
    static std::string typeCodeForSegment(int segment);

    MyFavoritesTableViewController();
    ~MyFavoritesTableViewController() override;

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    // Loads the favourites (segment change, and each time the screen appears).
    void controlPressed();
    // Enters / leaves the multi-select mode (the edit button's two actions).
    void multipleDelete();
    void cancelSelect();
    // Chooses every row, or lets them all go when all are chosen.
    void allSelect();
    // Removes the chosen favourites in one request.
    void rightBtnPressedWithSure();
    static void setExtraCellLineHidden(hv::TableView& table);

    // ---- what the lists leave to the screen ----
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    void didDeselectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    hv::TableViewCellEditingStyle editingStyleForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;
    bool canEditRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return true; }
    void commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle, hv::IndexPath path) override;
    std::string titleForDeleteConfirmationButtonForRowAtIndexPath(hv::TableView&, hv::IndexPath) override;

private:
    int currentSegment() const;
    ListModel& listOf(int segment) const;
    void listArrived(const hv::Json& answer);
    void listFailed(const hv::HttpError& error);
    void endRefreshing();
    // The table's separators and the edit button follow the rows of the list shown.
    void rowsChanged();
    void leaveMultiSelect(bool resetChooseTitle);
    void updateDeleteButton();
    void setSegmentBarLocked(bool locked);
    template <class Record>
    void openRecord(int segment, const Record& record);

    std::shared_ptr<hv::SegmentedControl> segControl_;
    std::shared_ptr<RecordList<HtmlDoc>> docs_;
    std::shared_ptr<RecordList<ShopWares>> wares_;
    std::shared_ptr<RecordList<ShopInfo>> shops_;
    std::shared_ptr<hv::BarButtonItem> editBtn_, deleteBtn_, chooseBtn_;
    std::shared_ptr<hv::ViewController> detailScreen_;
};
