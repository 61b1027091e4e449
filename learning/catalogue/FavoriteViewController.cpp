/*
 * Shows the stored user's favourites in a CoursewareList and removes one after a swipe.
 * viewDidLoad builds the list with the user number as an extra parameter, and viewWillAppear then
 * asks it to load, so the list must exist before the page appears. A delete goes to the server
 * first, and the row leaves the list only when the answer arrives in removed().
 */
#include "learning/catalogue/FavoriteViewController.h"

#include "core/MixUtil.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/ui/TableView.h"

FavoriteViewController::FavoriteViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void FavoriteViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("我的收藏");
    // Without a stored user the number is empty, and the list request then carries no userNo.
    currentUserNo_ = User::stored().value_or(User{}).userNo;
    CoursewareList::Settings settings{.operation = kOperation};
    if (!currentUserNo_.empty()) settings.trailingParams = hv::Json{{"userNo", currentUserNo_}};
    list_ = CoursewareList::make(*this, std::move(settings));
}

void FavoriteViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    list_->appear();
}

bool FavoriteViewController::canEditRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    // A position that holds no courseware gives null and so cannot be swiped.
    return list_->at(path) != nullptr;
}

void FavoriteViewController::commitEditingStyle(hv::TableView&, hv::TableViewCellEditingStyle style, hv::IndexPath path) {
    const auto* courseware = list_->at(path);
    if (style != hv::TableViewCellEditingStyle::Delete || !courseware) return;
    // Copied out of the row because the answer comes later, when the list may hold other records.
    const std::string number = courseware->coursewareNo;
    ServerRequest::post(kRemoveOperation)
        .learning()
        .params(hv::Json{{"userNo", currentUserNo_}, {"coursewareNo", number}})
        .needsNetwork()
        .loginOnExpiry()
        .send(this, [this, number](const hv::Json& answer) { removed(number, answer); });
}

void FavoriteViewController::removed(const std::string& coursewareNo, const hv::Json& answer) {
    MixUtil::showSuccess(hv::jsonText(answer, "msg"));
    // By number: a refresh may have moved the row since the swipe.
    if (auto index = list_->find([&](const CoursewareModel& c) { return c.coursewareNo == coursewareNo; }))
        list_->removeAt(*index);
}
