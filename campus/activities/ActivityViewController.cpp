/*
 * Builds two paged lists, activities and vote papers, on tables lying side by side in one sideways
 * scroller. The segment control and the scroller drive each other: a chosen segment scrolls to its
 * page, and a scroll sets the segment from the offset. Both lists are made in viewDidLoad and
 * refreshed together in viewWillAppear. A tapped row is deselected and its record handed to the
 * detail screen that is pushed.
 */
#include "campus/activities/ActivityViewController.h"

#include "campus/activities/Activity.h"
#include "campus/activities/ActivityInfoCell.h"
#include "core/Navigator.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "votes/description/VoteDescriptionViewController.h"
#include "votes/lists/VotePaperCell.h"
#include "votes/lists/VotePaperListView.h"
#include "votes/records/PaperHeader.h"

namespace {
constexpr const char* kNoActivities = "暫無數據";

// Ten a page as "limit", the total in the first record's "totalCount".
ListModel::Options channel(const char* path, const char* rowsKey, double emptyHeight) {
    ListModel::Options o{.path = path, .rowsKey = rowsKey, .emptyText = kNoActivities, .emptyRowHeight = emptyHeight};
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::FirstRowTotalCount;
    o.paging.checkNetwork = false;  // appearing and loading more ask whatever the network
    return o;
}
}  // namespace

ActivityViewController::ActivityViewController() { setTitle("活動報名"); }
ActivityViewController::~ActivityViewController() = default;

void ActivityViewController::viewDidLoad() {
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    seg = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"火熱報名", "投票通道"});
    seg->setFrame(hv::Rect(0, 0, W, 43));
    seg->setSelectedSegmentIndex(0);
    seg->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { pageChange(); }));
    view()->addSubview(seg);

    myScrollV = std::make_shared<hv::ScrollView>(hv::Rect(0, 44, W, H));
    myScrollV->setScrollDelegate(hv::sharedFrom(this));
    myScrollV->setPagingEnabled(true);
    myScrollV->setBounces(false);
    // Two screens wide but no higher than its own frame, so this scroller pages sideways only and
    // vertical drags are left to the tables.
    myScrollV->setContentSize({2 * W, H});
    view()->addSubview(myScrollV);
    tab1 = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, H - 64 - 44));
    tab2 = std::make_shared<hv::TableView>(hv::Rect(W, 0, W, H - 64 - 44));
    myScrollV->addSubview(tab1);
    myScrollV->addSubview(tab2);

    // Needs the controller to be owned by a shared_ptr already, which is why the lists are built
    // here and not in the constructor.
    auto self = std::static_pointer_cast<hv::ViewController>(shared_from_this());
    // The empty row is one point higher than the table: on a 667-point screen 560 against 667 - 64
    // - 44 = 559, so the message fills the page.
    activities_ = RecordList<Activity>::paged(ListModel::Host{tab1, self, {}, {}},
                                              channel(kActivitiesPath, "activityList", H - 107));
    activities_->cell = [](hv::TableView& table, const Activity& activity) {
        auto cell = ActivityInfoCell::activityCellWithTableView(table);
        cell->setActivityModel(activity);
        return cell;
    };
    activities_->height = [](const Activity&) { return ActivityInfoCell::kHeight; };
    activities_->onSelect(this, &ActivityViewController::openActivity);

    papers_ = RecordList<PaperHeader>::paged(ListModel::Host{tab2, self, {}, {}},
                                             channel(kPapersPath, "paperHeadList", H - 107));
    papers_->cell = [](hv::TableView& table, const PaperHeader& paper) {
        auto cell = VotePaperCell::votesTVCellWithTableView(table);
        cell->tableViewWithPaperHeader(paper);
        return cell;
    };
    // Paper rows differ in height, so each is measured from its own record, unlike the fixed
    // activity rows.
    papers_->height = [](const PaperHeader& paper) { return VotePaperListView::rowHeight(paper); };
    papers_->onSelect(this, &ActivityViewController::openPaper);
}

// Uses both lists unchecked, so viewDidLoad must have run first.
void ActivityViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Back from a detail or a sign-up: each channel once from page 1.
    activities_->refresh();
    papers_->refresh();
}

void ActivityViewController::pageChange() {
    const long index = seg->selectedSegmentIndex();
    // An index without a page, such as a cleared selection, leaves the scroller where it is.
    if (index != 0 && index != 1) return;
    myScrollV->setContentOffset({index * myScrollV->frame().width(), 0}, true);
}

void ActivityViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    // The width check also keeps the division below from dividing by zero.
    if (&scroll != myScrollV.get() || scroll.frame().width() <= 0) return;
    const double page = scroll.contentOffset().x / scroll.frame().width();
    // The cast drops the fraction: on a page 375 wide, offset 200 gives 0.53 and segment 0, and
    // segment 1 is set only once the offset reaches 375.
    if (page != seg->selectedSegmentIndex()) seg->setSelectedSegmentIndex(static_cast<long>(page));
}

// The list hands over a record, not its position, so the row to deselect is found again by id.
void ActivityViewController::openActivity(const Activity& activity) {
    for (std::size_t i = 0; i < activities().size(); ++i)
        if (activities()[i].activityInfoId == activity.activityInfoId) tab1->deselectRowAtIndexPath(activities_->pathOf(i), true);
    const hv::Json values = hv::recordToJson(activity);
    Navigator::push(*this, kStoryboard, kDetailIdentifier, hv::Json{{"activityDetail", values}});
}

// The cover is taken from the row's cell, so the description can show a picture the list already
// has. It stays null when no row matches or the cell is not a VotePaperCell.
void ActivityViewController::openPaper(const PaperHeader& paper) {
    hv::ImagePtr cover;
    for (std::size_t i = 0; i < papers().size(); ++i)
        if (papers()[i].paperNo == paper.paperNo) {
            tab2->deselectRowAtIndexPath(papers_->pathOf(i), true);
            if (auto cell = std::dynamic_pointer_cast<VotePaperCell>(tab2->cellForRowAtIndexPath(papers_->pathOf(i))))
                cover = cell->image();
        }
    // The setup captures paper and cover by reference, so it must run before this method returns.
    Navigator::push<VoteDescriptionViewController>(*this, "Service", VoteDescriptionViewController::kIdentifier,
                                                   [&](VoteDescriptionViewController& page) {
                                                       page.setOnePaperHeader(paper);
                                                       page.setImage(cover);
                                                       // Only an exact "Y" counts as voted; any other text
                                                       // counts as not voted.
                                                       page.setHasAnswer(paper.isUserVoted == "Y");
                                                   });
}
