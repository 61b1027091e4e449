/*
 * Shows five insurance pages side by side in a paging scroll view and keeps a segment bar in step
 * with them. Each appearance sends a request, and its answer is split by insurance code, handed to
 * the pages and then drawn. Page position ties everything together: the segment titles, kCodes and
 * pages_ must keep the same order. A tapped policy comes back through the delegate call and is
 * looked up in the stored policy map.
 */
#include "salary/insurance/InsuranceViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Record.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "salary/insurance/InsuranceScrollView.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/lists/PagedList.h"

namespace {
constexpr double kInsSegmentHeight = 40;
}  // namespace

InsuranceViewController::InsuranceViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("五險一金");
}

InsuranceViewController::~InsuranceViewController() = default;

void InsuranceViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    auto size = hv::Screen::mainSize();
    const double w = size.width, h = size.height;

    // Titles follow kCodes: A, C, B, D, F. Reordering one without the other would put figures
    // under the wrong title.
    segControl_ = std::make_shared<FlatSegmentedControl>(
        std::vector<std::string>{"養老保險", "失業保險", "工傷保險", "醫療保險", "公積金"});
    segControl_->setFrame(hv::Rect(0, 0, w, kInsSegmentHeight));
    segControl_->setFontSize(16);
    segControl_->addTarget(hv::ControlEvent::ValueChanged, hv::guarded(this, [this](hv::Control&) { pageChange(); }));
    root->addSubview(segControl_);

    scrollView_ = std::make_shared<hv::ScrollView>(hv::Rect(0, kInsSegmentHeight, w, h - 108));
    auto self = hv::sharedFrom(this);
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        // Pages sit one screen width apart: at a width of 375, page 2 starts at x = 750.
        pages_[i] = InsuranceScrollView::initWithFrame(hv::Rect(double(i) * w, 0, w, h - 108), int(i));
        pages_[i]->setInsuranceDelegate(std::static_pointer_cast<InsuranceDelegate>(self));
        scrollView_->addSubview(pages_[i]);
    }
    scrollView_->setPagingEnabled(true);
    // The 5 is the number of pages. The zero height leaves vertical scrolling to the pages
    // themselves.
    scrollView_->setContentSize(hv::Size{5 * w, 0});
    scrollView_->setBounces(false);
    scrollView_->setContentInset(hv::EdgeInsets{});
    scrollView_->setScrollDelegate(std::static_pointer_cast<hv::ScrollViewDelegate>(self));
    root->addSubview(scrollView_);
}

void InsuranceViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // Runs on each appearance, so coming back from a detail page also requests fresh data.
    refreshData();
}

void InsuranceViewController::viewDidAppear(bool animated) {
    hv::ViewController::viewDidAppear(animated);
    // Draws what the pages hold at this moment, which may be nothing if the answer is still under
    // way.
    reloadPages();
}

void InsuranceViewController::reloadPages() {
    for (std::size_t i = 0; i < pages_.size(); ++i) pages_[i]->reloadData(kCodes[i]);
}

void InsuranceViewController::refreshData() {
    ServerRequest::post(kPath)
        .needsNetwork()
        .busy(kLoadingText)
        .loginOnExpiry()
        .send(this, &InsuranceViewController::insuranceArrived);
}

void InsuranceViewController::insuranceArrived(const hv::Json& answer) {
    const hv::Json* accounts = hv::jsonFind(answer, "insuranceMap");
        const hv::Json* policies = hv::jsonFind(answer, "insurancePolicyMap");
    // Falls back to an empty object, so lookups by code simply find nothing.
    policyDict_ = policies && policies->is_object() ? *policies : hv::Json::object();
    for (std::size_t i = 0; i < pages_.size(); ++i) {
        const hv::Json* account = accounts ? hv::jsonFind(*accounts, kCodes[i]) : nullptr;
        const hv::Json* list = hv::jsonFind(policyDict_, kCodes[i]);
        // A missing account is passed on as null to clear what an earlier answer left on the page.
        pages_[i]->setInsurance(account ? *account : hv::Json());
        pages_[i]->setInsurancePolicy(list ? *list : hv::Json());
    }
    reloadPages();
}

void InsuranceViewController::pageChange() {
    const double width = scrollView_->bounds().width();
    const int index = segControl_->selectedSegmentIndex();
    // Indexes 0 to 3 map to themselves; anything else, including a negative index, goes to the
    // last page.
    const int page = index >= 0 && index <= 3 ? index : 4;
    scrollView_->setContentOffset(hv::Point{page * width, 0}, true);
}

void InsuranceViewController::scrollViewDidScroll(hv::ScrollView& scroll) {
    if (&scroll != scrollView_.get()) return;
    const double width = scrollView_->bounds().width();
    // Avoids dividing by zero before the view has a width.
    if (width <= 0) return;
    const double r = scroll.contentOffset().x / width;
    // Matches only when a page is exactly aligned: 750 / 375 = 2 selects segment 2, while 800 /
    // 375 is about 2.13 and leaves the selection alone.
    for (int i = 0; i <= 4; ++i)
        if (r == i) segControl_->setSelectedSegmentIndex(i);
}

void InsuranceViewController::pushToAnnounceDetail(const std::string& code, hv::IndexPath path) {
    // Section 0 holds yearly payments, which have no detail page.
    if (path.section != 1) return;
    // Reads the map that also supplied the page's rows, so the row number refers to the same list.
    // The bounds check below handles a row that is not in it.
    auto docs = hv::recordsAt<HtmlDoc>(policyDict_, code);
    if (path.row >= docs.size()) {
        MixUtil::showError("未找到相關內容！");
        return;
    }
    const HtmlDoc& doc = docs[path.row];
    if (auto detail = Navigator::push(*this, "Announcement", "DetailViewController",
                                      hv::Json{{"htmDoc", hv::recordToJson(doc)}, {"isFirst", true}}))
        detail_ = detail;
}
