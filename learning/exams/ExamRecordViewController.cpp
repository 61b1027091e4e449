/*
 * Shows two paged lists side by side, the exams to take and the results, under a segmented
 * control. viewDidLoad() builds both tables and their lists, and each appearance while logged in
 * and online refreshes the two together. The segment and the scroll view drive each other through
 * pageChange() and scrollViewDidScroll(). A tap in a cell of either list ends in click(), which
 * opens the start page for that exam.
 */
#include "learning/exams/ExamRecordViewController.h"

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "learning/exams/ExamBoard.h"
#include "learning/exams/ExamOnLineCell.h"
#include "learning/exams/ExamStartViewController.h"
#include "learning/exams/ResultQueryCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {

constexpr double kExamSegmentHeight = 35;

// Both lists page in the same way and differ only in operation, rows key and empty text, so a
// change to the paging here affects both.
ListModel::Options examListOptions(const char* operation, const char* rowsKey, const char* emptyText) {
    ListModel::Options o{.path = operation, .rowsKey = rowsKey, .emptyText = emptyText};
    o.paging.get = true;
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.titlePage = PagedList::TitlePage::NextToLoad;
    o.paging.endAfterAnswer = true;
    return o;
}

}  // namespace

ExamRecordViewController::ExamRecordViewController() { setTitle("考試"); }

void ExamRecordViewController::viewDidLoad() {
    hv::ViewController::viewDidLoad();
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    segment_ = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"在線考試", "考試成績"});
    segment_->setFrame(hv::Rect(0, 0, W, kExamSegmentHeight));
    segment_->setSelectedSegmentIndex(0);
    segment_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { pageChange(); }));
    view()->addSubview(segment_);

    // The lists start one point below the segment, at y = 36. With H = 667 they are 517 high and
    // end at 553.
    const double listHeight = H - 150;
    scrollView_ = std::make_shared<hv::ScrollView>(hv::Rect(0, kExamSegmentHeight + 1, W, listHeight));
    scrollView_->setPagingEnabled(true);
    scrollView_->setContentSize({2 * W, 0});
    scrollView_->setScrollDelegate(hv::sharedFrom(this));
    view()->addSubview(scrollView_);
    examTable_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, listHeight));
    resultTable_ = std::make_shared<hv::TableView>(hv::Rect(W, 0, W, listHeight));
    scrollView_->addSubview(examTable_);
    scrollView_->addSubview(resultTable_);

    // A weak reference, because this controller owns the lists: a strong one held by them would
    // form a cycle and keep it alive.
    auto self = weak_from_this();
    online_ = OnlineList::paged(ListModel::Host{examTable_, self, {}, {}},
                                examListOptions(kCourseOperation, "course", "暫無可參加的考試"));
    results_ = ResultList::paged(ListModel::Host{resultTable_, self, {}, {}},
                                 examListOptions(kScoreOperation, "score", "暫無考試成績"));
    // Both lists need their requests marked with learning(), and it has to be set before load()
    // sends the first one.
    for (PagedList* paging : {&online_->paging(), &results_->paging()})
        paging->adjustRequest = [](ServerRequest& request) { request.learning(); };

    online_->cell = [this](hv::TableView& table, const ExamOnLineModel& exam) {
        auto cell = ExamOnLineCell::examOnLineCellWithTableView(table);
        cell->setExamOnLineModel(exam);
        cell->onStart = hv::guarded(this, [this](const ExamOnLineModel& e) {
            click(e.coursewareNo, e.testType, e.isSubmit, e.testTime);
        });
        return cell;
    };
    online_->height = [](const ExamOnLineModel&) { return ExamOnLineCell::kHeight; };
    results_->cell = [this](hv::TableView& table, const ResultQueryModel& result) {
        auto cell = ResultQueryCell::resultQueryCellWithTableView(table);
        cell->setResultQueryModel(result);
        cell->onReExam = hv::guarded(this, [this](const ResultQueryModel& r) {
            click(r.coursewareNo, r.testType, r.isSubmit, r.testTime);
        });
        return cell;
    };
    // Result rows use the exam cell's height, so changing that constant resizes both lists.
    results_->height = [](const ResultQueryModel&) { return ExamOnLineCell::kHeight; };
}

// The first appearance while logged out opens the login and sets loginAsked_. Coming back still
// logged out shows only the message, so the user isn't sent to the login again and again. An
// appearance while logged in clears the flag, and a later logout gets a new offer.
void ExamRecordViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Both lists are the employee's: logged out, one login for the two, offered once.
    if (!AppDelegate::shared().isLogined()) {
        if (!loginAsked_) {
            loginAsked_ = true;
            loginGate_.renew();
            loginGate_.open(*this, {});
        } else {
            MixUtil::showError("請登錄後再查看考試！");
        }
        return;
    }
    loginAsked_ = false;
    load();
}

void ExamRecordViewController::viewWillDisappear(bool animated) {
    hv::ViewController::viewWillDisappear(animated);
    // Leaving logged out (for the login a refused list opened, say) counts as the offer.
    if (!AppDelegate::shared().isLogined()) loginAsked_ = true;
}

void ExamRecordViewController::load() {
    // One page-1 request per list at each appearance; offline nothing goes out and
    // nothing is said (a pull still says so).
    if (!NetworkCheck::isOnline()) return;
    online_->paging().beginRefreshing();
    results_->paging().beginRefreshing();
}

// The login screen is left first, then both lists load. Clearing the flag lets the login be
// offered again after a later logout.
void ExamRecordViewController::backAndSkip(LoginViewController& login) {
    LoginGate::leave(login);
    loginAsked_ = false;
    load();
}

// The segment index is also the page number: at width 375, index 1 scrolls to x = 375 and index 0
// back to 0.
void ExamRecordViewController::pageChange() {
    scrollView_->setContentOffset({segment_->selectedSegmentIndex() * scrollView_->frame().width(), 0}, true);
}

// The segment changes only when a page is fully reached: to 1 at page 1 or beyond, back to 0 at
// exactly 0. Anything between, such as 0.5, leaves it alone, so the animated scroll begun by
// pageChange() doesn't flip it back halfway. The width test prevents a division by zero.
void ExamRecordViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    if (&scroll != scrollView_.get() || scroll.frame().width() <= 0) return;
    const double page = scroll.contentOffset().x / scroll.frame().width();
    if (segment_->selectedSegmentIndex() == 0 && page >= 1) segment_->setSelectedSegmentIndex(1);
    else if (segment_->selectedSegmentIndex() == 1 && page == 0) segment_->setSelectedSegmentIndex(0);
}

// Serves both lists. The selected segment goes along with the exam, so the start page knows which
// list it was opened from. Type and time may be unset and are passed on that way.
void ExamRecordViewController::click(const std::string& coursewareNo, std::optional<long long> testType,
                                     const std::string& isSubmit, std::optional<long long> testTime) {
    const int segment = segment_->selectedSegmentIndex();
    // The setup lambda captures by reference, so it relies on push() running it before click()
    // returns.
    Navigator::push<ExamStartViewController>(*this, ExamBoard::kStoryboard,
                                             ExamBoard::kExamStart, [&](ExamStartViewController& start) {
                                                 start.setExam({coursewareNo, testType, isSubmit, testTime, segment});
                                             });
}
