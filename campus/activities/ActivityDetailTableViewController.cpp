/*
 * Shows one activity in four fixed rows: pictures, facts, page document and button. viewDidLoad
 * builds the views once from activityDetail_, so the activity must be set before the view loads;
 * the cells are made anew on request and merely host those views. The page is fetched last, and
 * its measured height reloads the table. The button leads to the sign-up form or, after a
 * confirmation, to a cancel request whose answer closes the screen.
 */
#include "campus/activities/ActivityDetailTableViewController.h"

#include "campus/activities/ActivityText.h"
#include "campus/activities/SignUpWindow.h"
#include "core/Navigator.h"
#include "core/ServerDate.h"
#include "core/ServerRequest.h"
#include "core/records/FileInfo.h"
#include "platform/core/Guarded.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TableViewCell.h"

namespace {
// The last fact label starts at 138 and is 21 high, so it ends at 159, within the 161 of its row.
constexpr double kFactsHeight = 161, kButtonRowHeight = 60;

// Both ends must convert to text; if either comes back empty the fallback is shown alone, so half
// a period never appears.
std::string periodOf(const std::string& start, const std::string& end, const char* pattern, const char* unknown) {
    std::string from = ServerDate::reformat(start, pattern), to = ServerDate::reformat(end, pattern);
    return from.empty() || to.empty() ? std::string(unknown) : from + "-" + to;
}
}  // namespace

ActivityDetailTableViewController::ActivityDetailTableViewController() { setTitle("活動詳情"); }

void ActivityDetailTableViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    const Activity& a = activityDetail_;
    const double W = hv::Screen::mainSize().width;
    // The six labels are 21 high and start 26 points apart, from 8 to 138, which leaves 5 points
    // between them. Moving one means moving those below it and kFactsHeight.
    auto label = [W](double y, double size) {
        auto made = std::make_shared<hv::Label>(hv::Rect(10, y, W - 20, 21));
        made->setFont(hv::Font::systemFontOfSize(size));
        return made;
    };
    activityNameLabel = label(8, 17);
    activityNameLabel->setText(a.activityName);
    acPlaceLabel = label(34, 14);
    acPlaceLabel->setText(a.place);
    acPartLabel = label(60, 14);
    // A missing number counts as 0: a limit of 30 without a sign-up count reads "30人[已報名0人]".
    acPartLabel->setText(std::to_string(a.enterLimit.value_or(0)) + "人[已報名" +
                         std::to_string(a.enterCount.value_or(0)) + "人]");
    acSignUpTimelabel = label(86, 14);
    acSignUpTimelabel->setText(ActivityText::signUpPeriod(a));
    acTimeLabel = label(112, 14);
    acTimeLabel->setText(periodOf(a.startTime, a.endTime, "yyyy.MM.dd HH:mm", "活動時間還未確定"));
    acAdviceLabel = label(138, 14);
    acAdviceLabel->setText(a.adviceEmpName + "  " + a.adviceTelephone);
    signUpImg = std::make_shared<hv::ImageView>(hv::Rect(W - 90, 40, 80, 80));
    signUpImg->setImage(hv::Image::named("activity_signed_stamp"));
    signUpImg->setAccessibilityLabel("已報名");
    signUpImg->setHidden(!a.signedUp());

    // Sign-ups are taken from the moment they open to the end of their last day. Comparing
    // today's midnight with the opening moment would hide the button for the whole first
    // day of a window that opens after 00:00, though the server takes sign-ups from then:
    // the window is the moment it opens, not the next day.
    submitBtn = std::make_shared<hv::Button>();
    submitBtn->setFrame(hv::Rect(15, 10, W - 30, 40));
    submitBtn->setTitle(a.signedUp() ? "取消報名" : "我要報名");
    // The same window governs cancelling: outside it the button is hidden for an employee who has
    // signed up as well.
    submitBtn->setHidden(!SignUpWindow::open(a, hv::Date::now()));
    submitBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { submitAction(); }));

    std::vector<CarouselItem> items;
    // A list that is missing or not an array is replaced by an empty one, so the carousel then
    // gets no items.
    for (const FileInfo& file : hv::recordsFromJson<FileInfo>(a.affixList.is_array() ? a.affixList : hv::Json::array()))
        items.emplace_back("", ActivityText::downloadUrl(file.filePath + "/" + file.fileName),
                           file.affixId ? std::to_string(*file.affixId) : std::string());
    // The delegate is held weakly because this controller owns the carousel; a strong reference
    // back would keep both alive.
    focusImage = CarouselView::initWithFrame(hv::Rect(0, 0, W, hv::Screen::mainSize().height / 2),
                                             std::weak_ptr<CarouselViewDelegate>(hv::sharedFrom(this)), {}, false);
    focusImage->setSubject(a.activityName);
    focusImage->changeImageViewsContent(std::move(items));
    // The order matters: the web view must exist before the table asks for row 2 and before the
    // page request can answer into it.
    setUpWebView();
    tableView()->reloadData();
    initWebView();
}

std::optional<double> ActivityDetailTableViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    switch (path.row) {
        case 0: return hv::Screen::mainSize().height / 2;
        case 1: return kFactsHeight;
        // The fallback of one point covers a table that asks before viewDidLoad has made the web
        // view.
        case 2: return myWebView ? myWebView->frame().height() : 1.0;
        default: return kButtonRowHeight;
    }
}

hv::TableViewCellPtr ActivityDetailTableViewController::factsCell() {
    // The stamp is added last so that it lies above the labels, whose frames it overlaps on the
    // right.
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "facts");
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{activityNameLabel, acPlaceLabel, acPartLabel,
                                                                   acSignUpTimelabel, acTimeLabel, acAdviceLabel,
                                                                   signUpImg})
        cell->contentView()->addSubview(v);
    return cell;
}

hv::TableViewCellPtr ActivityDetailTableViewController::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    hv::TableViewCellPtr cell;
    if (path.row == 1) {
        cell = factsCell();
    } else {
        // The cell is not recycled, but the views put into it are members, so a reload keeps the
        // loaded page and the state of the carousel.
        cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "cell");
        if (path.row == 0 && focusImage) cell->contentView()->addSubview(focusImage);
        if (path.row == 2 && myWebView) cell->contentView()->addSubview(myWebView);
        if (path.row == 3 && submitBtn) cell->contentView()->addSubview(submitBtn);
    }
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    return cell;
}

void ActivityDetailTableViewController::submitAction() {
    if (activityDetail_.signedUp()) {
        auto alert = std::make_shared<hv::AlertView>("放棄該活動的報名嗎？", "", "取消", std::vector<std::string>{"確定"},
                                                     hv::guarded(this, [this](hv::AlertView&, int index) {
                                                         // Index 1 is "確定", the single entry in the list of
                                                         // further buttons; with another index the sign-up
                                                         // stays as it is.
                                                         if (index == 1) cancelEnter();
                                                     }));
        alert->show();
        return;
    }
    // The whole record travels as JSON under the key that the form's factory in registerActivities
    // looks up; renaming it on one side would open an empty form.
    Navigator::push(*this, "Party", kSignUpIdentifier, hv::Json{{"signUpActivity", hv::recordToJson(activityDetail_)}});
}

void ActivityDetailTableViewController::cancelEnter() {
    hv::Json body = hv::Json::object();
    // An empty id is left out of the body instead of being sent as an empty text.
    if (!activityDetail_.activityInfoId.empty()) body["activityInfoId"] = activityDetail_.activityInfoId;
    ServerRequest::post(kCancelPath).params(std::move(body)).loginOnExpiry().send(
        this, &ActivityDetailTableViewController::cancelled);
}

// Nothing is read from the answer and activityDetail_ keeps its old sign-up mark; leaving the
// screen keeps that outdated state from being shown.
void ActivityDetailTableViewController::cancelled(const hv::Json&) {
    // The list below loads again as it comes back into view.
    if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
}
