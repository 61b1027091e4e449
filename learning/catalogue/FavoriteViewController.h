#pragma once
#include <memory>
#include <string>

#include "learning/catalogue/CoursewareList.h"
#include "platform/ui/TableViewController.h"

// The courseware the learner marked as favourite, ten a page, each opening its page;
// a swipe removes one. Asked again each time the page shows, so a change made on a
// courseware's page shows at once.
class FavoriteViewController : public hv::TableViewController {
public:
    static constexpr const char* kIdentifier = "myFavorite";
    static constexpr const char* kOperation = "queryMyFavorites.action";
    static constexpr const char* kRemoveOperation = "cancelMyFavorite.action";

    FavoriteViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    bool canEditRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    void commitEditingStyle(hv::TableView& table, hv::TableViewCellEditingStyle style, hv::IndexPath path) override;

    CoursewareList::List& favourites() { return *list_; }

private:
    void removed(const std::string& coursewareNo, const hv::Json& answer);

    std::shared_ptr<CoursewareList::List> list_;
    std::string currentUserNo_;
};
