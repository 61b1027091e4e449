/*
 * Lists a class's courseware in one of three orders, optionally narrowed by attribute values
 * ticked in a side panel. The order and the ticked options are kept as members, and the list's
 * callbacks turn them into the path, parameters and headers of a request. Changing either starts
 * the list again from its first page. The options come from a separate request on each appearance,
 * and the panel reports a choice back as positions in them.
 */
#include "learning/catalogue/ClassCoursewareViewController.h"

#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/Window.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/controls/TrailingImageButton.h"

namespace {
const hv::Color kClassLineGrey = hv::Color::rgb(220, 220, 220);
constexpr double kClassOrderBarHeight = 35;
}  // namespace

ClassCoursewareViewController::ClassCoursewareViewController() { setHidesBottomBarWhenPushed(true); }

// The panel stands on the window only while this list does.
ClassCoursewareViewController::~ClassCoursewareViewController() {
    // Covers a controller destroyed without a viewDidDisappear before it; the panel is null if the
    // view never loaded.
    if (sideBar_) sideBar_->removeFromHost();
}

void ClassCoursewareViewController::viewDidLoad() {
    const auto screen = hv::Screen::bounds().size;
    const double w = screen.width, h = screen.height;
    view()->setBackgroundColor(hv::Color::white());

    segment_ = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"最新", "熱門", "好評"});
    // The last 80 points of the bar belong to the filter button: on a screen 375 wide the segments
    // take 0 to 295, and the divider and button start at 295.
    segment_->setFrame(hv::Rect(0, 0, w - 80, kClassOrderBarHeight));
    segment_->setFontSize(15);
    segment_->setHiddenButtomLine(true);
    segment_->setSelectedSegmentIndex(0);
    segment_->addTarget(hv::ControlEvent::ValueChanged,
                        hv::guarded(this, [this](hv::Control&) { segmentValueChange(); }));
    view()->addSubview(segment_);
    auto bottomLine = std::make_shared<hv::View>(hv::Rect(0, kClassOrderBarHeight - 1, w, 1));
    bottomLine->setBackgroundColor(kClassLineGrey);
    view()->addSubview(bottomLine);
    auto divider = std::make_shared<hv::View>(hv::Rect(w - 80, 0, 1, 34));
    divider->setBackgroundColor(kClassLineGrey);
    view()->addSubview(divider);

    filterBtn_ = std::make_shared<TrailingImageButton>(hv::Rect(w - 80, 3, 80, 28));
    filterBtn_->setTitle("篩選");
    filterBtn_->setTitleColor(hv::Color::gray());
    filterBtn_->setImage(hv::Image::named("filter"));
    view()->addSubview(filterBtn_);

    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 36, w, h - 100));
    view()->addSubview(tableView_);
    list_ = CoursewareList::make(*this, tableView_,
                                 {.operation = kPlainOperation,
                                  .noNetworkMessage = "無可用的網絡連結！",
                                  .line = [this] {
                                      // Only order "1" shows the creation time; "2" and "3" both
                                      // show the clicks.
                                      return orderType_ == "1" ? CoursewareCell::Line::CreationTime
                                                               : CoursewareCell::Line::Clicks;
                                  }});
    // The path, the parameters and the header below each ask filtered() for themselves, so a
    // change to one has to be matched in the others, or a request would mix the two operations.
    list_->path = [this] { return std::string(filtered() ? kFilteredOperation : kPlainOperation); };
    list_->params = [this] {
        hv::Json params{{"classNo", classNo_}, {"orderType", orderType_}};
        if (filtered()) {
            hv::Json values = hv::Json::array();
            // Each chosen option is sent back as its whole record, not just its value.
            for (const auto& value : typeAttrArray_) values.push_back(hv::recordToJson(value));
            params["typeAttrVals"] = std::move(values);
        }
        return params;
    };
    list_->paging().adjustRequest = [this](ServerRequest& request) {
        request.learning();
        if (filtered()) request.busy("查詢中，請稍候...").header("x-requested-with", "XMLHttpRequest");
        else request.busy("查詢中，請稍候。。。");
    };

    // One panel for the life of this list.
    sideBar_ = SideFilterPanel::make();
    // Needs a controller already owned by a shared pointer, so it cannot move to the constructor.
    // The link is weak because this controller owns the panel, and a strong one back would keep
    // both alive.
    sideBar_->setDelegate(std::weak_ptr<SideFilterPanelDelegate>(hv::sharedFrom(this)));
    sideBar_->setMenuButton(filterBtn_);
}

void ClassCoursewareViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    list_->refresh();
    queryCourseAttrItem();
}

void ClassCoursewareViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    // The panel is hosted by the window, not by this view, so it is put up once the view is on one
    // and taken down again in viewDidDisappear; otherwise it would stay over the next page.
    if (auto* window = view()->window())
        sideBar_->insertMenuButtonOnView(std::static_pointer_cast<hv::View>(window->shared_from_this()));
}

void ClassCoursewareViewController::viewDidDisappear(bool animated) {
    hv::ViewController::viewDidDisappear(animated);
    sideBar_->removeFromHost();
}

void ClassCoursewareViewController::segmentValueChange() {
    static constexpr const char* kOrders[] = {"1", "2", "3"};
    int index = segment_->selectedSegmentIndex();
    // An index outside 0 to 2 keeps the previous order; index 1 gives "2".
    if (index >= 0 && index <= 2) orderType_ = kOrders[index];
    // Page 1 at once: an answer still due for the old order is dropped.
    list_->paging().headerRefreshing();
}

void ClassCoursewareViewController::queryCourseAttrItem() {
    ServerRequest::get(kOptionsOperation)
        .learning()
        .query("classNo", classNo_)
        .loginOnExpiry()
        .send(this, &ClassCoursewareViewController::optionsArrived);
}

void ClassCoursewareViewController::optionsArrived(const hv::Json& answer) {
    // Sections are built from these groups in the same order, so section and row in the panel are
    // also the indexes into options_. Sorting or dropping entries in only one of them would make a
    // tick select the wrong option.
    options_ = FilterOptions::group(hv::recordsAt<TypeAttrVal>(answer, "typeAttrVals"));
    std::vector<SideFilterPanel::Section> sections;
    for (const auto& group : options_) {
        SideFilterPanel::Section section{group.front().attrItemName, {}};
        for (const auto& option : group) section.values.push_back(option.attrVal);
        sections.push_back(std::move(section));
    }
    // The options the list is filtered by stay marked.
    sideBar_->setArray(std::move(sections), FilterOptions::positionsOf(options_, typeAttrArray_));
}

void ClassCoursewareViewController::checkBtnClickWithArr(const std::vector<hv::IndexPath>& chosen) {
    // The new choice replaces the old one entirely, so an empty choice leaves no options.
    typeAttrArray_.clear();
    // Positions that do not fit the current options are skipped: with groups of three and two
    // values, section 1 row 1 takes the second group's last value, while section 1 row 2 is
    // ignored.
    for (const auto& at : chosen)
        if (at.section < options_.size() && at.row < options_[at.section].size())
            typeAttrArray_.push_back(options_[at.section][at.row]);
    list_->paging().headerRefreshing();
}
