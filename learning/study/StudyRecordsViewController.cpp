/*
 * Shows the signed-in user's study records as a paged list under a header with the total time.
 * viewDidLoad sets up the list and its hooks, the first viewWillAppear starts it, and each
 * answer's rows go through the cell hook. Opening a row stores its courseware number;
 * updateStudyInfo later uses that number to find the record and change it in place.
 */
#include "learning/study/StudyRecordsViewController.h"

#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "learning/LearningBoard.h"
#include "learning/detail/CoursewareDetailViewController.h"
#include "learning/study/StudyRecordCell.h"
#include "core/Navigator.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableView.h"

StudyRecordsViewController::StudyRecordsViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void StudyRecordsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("學習記錄");
    // With no stored user this is empty, and the userNo parameter is then left out of the request
    // below.
    currentUserNo_ = User::stored().value_or(User{}).userNo;
    ListModel::Options o{.path = kOperation, .rowsKey = "userStuLog"};
    o.paging.get = true;
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    if (!currentUserNo_.empty()) o.paging.trailingParams = hv::Json{{"userNo", currentUserNo_}};
    // The options are moved away here, so set them all before this line. records() dereferences
    // list_ and must not be called earlier either.
    list_ = RecordList<UserStuLogModel>::paged(*this, std::move(o));
    list_->paging().adjustRequest = [](ServerRequest& request) { request.learning(); };
    list_->paging().onAnswer = [this](const hv::Json& answer, bool firstPage) {
        // The total is taken from the first page's answer alone and turned from milliseconds into
        // the seconds totalText expects; later pages leave it as it is.
        if (firstPage) userStudyLength_ = hv::jsonInt(answer, "userStudyLength") / 1000;
    };
    list_->cell = [](hv::TableView& table, UserStuLogModel& record) {
        auto cell = StudyRecordCell::cellWithTableView(table);
        cell->setUserStuLogModel(record);
        return cell;
    };
    list_->height = [](const UserStuLogModel&) { return StudyRecordCell::kHeight; };
    list_->onSelect(this, &StudyRecordsViewController::openDetail);
}

void StudyRecordsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Loaded once; coming back from a courseware's page redraws only its row.
    if (loaded_) return;
    // Set before the list starts, so a later appearance returns above and keeps the rows already
    // there.
    loaded_ = true;
    list_->appear();
}

// For example 3725 seconds: 3725 / 3600 = 1 hour, the remainder 125 / 60 = 2 minutes, and 3725 %
// 60 = 5 seconds.
std::string StudyRecordsViewController::totalText(long long seconds) {
    return "您的總學習時長：" + std::to_string(seconds / 3600) + "小時" + std::to_string(seconds % 3600 / 60) + "分鍾" +
           std::to_string(seconds % 60) + "秒";
}

std::optional<double> StudyRecordsViewController::heightForHeaderInSection(hv::TableView&, std::size_t) { return 30; }

hv::ViewPtr StudyRecordsViewController::viewForHeaderInSection(hv::TableView&, std::size_t) {
    // Built anew at each call from userStudyLength_, so the header shows 0 until the first answer
    // is in and the table asks again.
    auto header = std::make_shared<hv::View>(hv::Rect(10, 0, 300, 30));
    auto label = std::make_shared<hv::Label>(hv::Rect(10, 15, 300, 12));
    label->setFont(hv::Font::boldSystemFontOfSize(13));
    label->setTextColor(hv::Color{1, 0.5, 0, 1});
    label->setText(totalText(userStudyLength_));
    header->addSubview(label);
    return header;
}

void StudyRecordsViewController::openDetail(const UserStuLogModel& record) {
    if (auto table = tableView())
        for (const auto& path : table->indexPathsForSelectedRows()) table->deselectRowAtIndexPath(path, true);
    // Must be set for updateStudyInfo, which has no other way to tell which record a report
    // belongs to.
    currentCoursewareNo_ = record.coursewareNo;
    auto delegate = std::dynamic_pointer_cast<CoursewareStudyDelegate>(shared_from_this());
    Navigator::push<CoursewareDetailViewController>(*this, LearningBoard::kStoryboard, LearningBoard::kDetail,
                                                    hv::Json{{"coursewareNo", record.coursewareNo}},
                                                    [&](CoursewareDetailViewController& page) { page.setDelegate(delegate); });
}

void StudyRecordsViewController::updateStudyInfo(std::int32_t studyLength, std::int32_t totalStudyRate) {
    // The row of the courseware opened, wherever a refresh may have moved it.
    const std::string wanted = currentCoursewareNo_;
    auto index = list_->find([&](const UserStuLogModel& r) { return r.coursewareNo == wanted; });
    // No record with that number is in the list, so the report is dropped.
    if (!index) return;
    list_->changeAt(*index, [&](UserStuLogModel& r) {
        r.totalStudyLength = studyLength;
        // Kept as plain percent text, the form the row reads: 45 is stored as "45" and shown as
        // "45%" with the bar at 0.45.
        r.stuRate = std::to_string(totalStudyRate);
    });
}
