/*
 * Builds the home page from a paged courseware list whose table header holds a carousel and an
 * order bar. The bar's index sets order_ and currentQueryOrder_, which the list's callbacks read
 * to pick the server action and the detail line of a cell. A first page arriving in the list also
 * triggers the carousel request, so refreshing the list refreshes both. Taps on carousel items
 * come back through the delegate method and open the courseware by the item's id.
 */
#include "learning/catalogue/LearningHomeViewController.h"

#include "core/AppDelegate.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "learning/LearningBoard.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Screen.h"
#include "platform/ui/SegmentedControl.h"
#include "platform/ui/TableView.h"

namespace {

const hv::Color kHomeLineGrey = hv::Color::rgb(220, 220, 220);
constexpr const char* kIndexImageFolder = "resources/download/indexImg";

hv::ViewPtr greyLine(hv::Rect frame) {
    auto line = std::make_shared<hv::View>(frame);
    line->setBackgroundColor(kHomeLineGrey);
    return line;
}

}  // namespace

void LearningHomeViewController::viewDidLoad() {
    setTitle("首頁");
    list_ = CoursewareList::make(*this, {.operation = kOrderOperations[0],
                                         .get = true,
                                         .line = [this] {
                                             // Looked up when called, so cells follow the current
                                             // order: "new" shows the creation time, the other
                                             // three show the clicks.
                                             return currentQueryOrder_ == "new" ? CoursewareCell::Line::CreationTime
                                                                                : CoursewareCell::Line::Clicks;
                                         }});
    // Replaces the fixed operation given above with the action of the current order, so a switch
    // needs no new list.
    list_->path = [this] { return std::string(kOrderOperations[order_]); };
    // Each first page brings the carousel up to date.
    list_->arrived = [this](std::vector<CoursewareModel>&, bool firstPage) {
        if (firstPage) queryIndexImg();
    };
    initView();
}

// Heights build on a quarter of the screen. With h = 800 the carousel takes 0 to 220, the bar 220
// to 249, the grey line lies on the bar's last point at 248, and the banner ends at 251.
void LearningHomeViewController::initView() {
    const auto screen = hv::Screen::bounds().size;
    const double w = screen.width, h = screen.height;
    auto banner = std::make_shared<hv::View>(hv::Rect(0, 0, w, h * 0.25 + 51));
    std::vector<CarouselItem> standBy{CarouselItem("", "smallPlaceHolder.png", kPlaceholderId)};
    // The carousel gets only a weak reference to this page, which owns it; a strong one would keep
    // both alive.
    loopImageFrame_ = CarouselView::initWithFrame(hv::Rect(0, 0, w, h * 0.25 + 20),
                                                  std::weak_ptr<CarouselViewDelegate>(hv::sharedFrom(this)),
                                                  std::move(standBy), true);
    banner->addSubview(loopImageFrame_);

    orderBar_ =
        std::make_shared<hv::SegmentedControl>(std::vector<std::string>{"最新", "熱門", "好評", "推薦"});
    orderBar_->setFrame(hv::Rect(0, h * 0.25 + 20, w, 29));
    orderBar_->setSelectedSegmentIndex(0);
    orderBar_->setTintColor(hv::Color::clear());
    orderBar_->addTarget(hv::ControlEvent::ValueChanged,
                         hv::guarded(this, [this](hv::Control&) { sgcValueChanged(); }));
    banner->addSubview(orderBar_);
    // Three dividers at the quarter points separate the four segments.
    for (double x : {w / 4, w / 2, 3 * w / 4}) orderBar_->addSubview(greyLine(hv::Rect(x, 10, 1, 10)));
    banner->addSubview(greyLine(hv::Rect(0, h * 0.25 + 48, w, 1)));
    tableView()->setTableHeaderView(banner);
}

void LearningHomeViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Page 1 again on every visit; without network quietly nothing.
    if (NetworkCheck::isOnline()) list_->refresh();
}

void LearningHomeViewController::sgcValueChanged() {
    int index = orderBar_->selectedSegmentIndex();
    // An index outside 1 to 3, such as a negative one for no selection, falls back to the first
    // order, which keeps the lookups in both order arrays within bounds.
    order_ = index >= 1 && index <= 3 ? std::size_t(index) : 0;
    // Must change together with order_: one picks the action, the other the line shown in the
    // cells.
    currentQueryOrder_ = kOrderKeys[order_];
    // Page 1 at once: an answer still due for the old order is dropped.
    list_->paging().headerRefreshing();
}

void LearningHomeViewController::queryIndexImg() {
    ServerRequest::get(kCarouselOperation)
        .learning()
        .loginOnExpiry()
        .send(this, &LearningHomeViewController::indexImagesArrived);
}

// Expects an object keyed by courseware number, each value an array of title and picture name.
// {"C7": ["Intro", "a.png"]} gives one item titled "Intro", with a.png in the index image folder
// and the id "C7". An answer that is no object leaves the carousel as it is.
void LearningHomeViewController::indexImagesArrived(const hv::Json& answer) {
    if (!answer.is_object()) return;
    const std::string folder = ServerRequest::joinUrl(AppDelegate::shared().baseUrlStrKvtImg, kIndexImageFolder);
    std::vector<CarouselItem> items;
    for (auto it = answer.begin(); it != answer.end(); ++it) {
        const hv::Json& value = it.value();
        std::string title, picture;
        // A missing or non-text entry leaves its string empty, so one odd value does not cost the
        // rest of the carousel.
        if (value.is_array() && !value.empty() && value[0].is_string()) title = value[0].get<std::string>();
        if (value.is_array() && value.size() > 1 && value[1].is_string()) picture = value[1].get<std::string>();
        // A courseware without a picture points at the folder itself.
        items.emplace_back(title, picture.empty() ? folder : ServerRequest::joinUrl(folder, picture), it.key());
    }
    // The carousel always keeps an item to show.
    if (!items.empty()) loopImageFrame_->changeImageViewsContent(std::move(items));
}

void LearningHomeViewController::foucusImageFrameDidSelectItem(CarouselView&, const CarouselItem& item) {
    // The stand-by picture stands for no courseware.
    if (item.uniqueId == kPlaceholderId || item.uniqueId.empty()) return;
    // The id is the key under which the item stood in the carousel answer.
    LearningBoard::openCoursewareDetail(*this, item.uniqueId);
}
