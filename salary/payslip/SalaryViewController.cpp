/*
 * Runs the payslip screen: a month bar picks the month, queryData fetches its payslip into the
 * sheet, and queryComplaintsByMonth fills the feedback list below. The range request sent from
 * viewDidLoad comes first; its answer creates the bar and starts both month requests. currentYear
 * and currentMonth name the month the sheet shows, requestedYear_ and requestedMonth_ the one
 * asked last, so that late payslips are dropped. latestYear_, latestMonth_, latestSalaryId_ and
 * signStatus_ decide whether leaving first asks for a signature. The report panel slides up
 * together with a mask that lives in the window.
 */
#include "salary/payslip/SalaryViewController.h"

#include <algorithm>
#include <cstdio>

#include "core/ErrorMessage.h"
#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "core/CodeTables.h"
#include "core/ServerDate.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "core/records/User.h"
#include "platform/core/Guarded.h"
#include "platform/net/HttpError.h"
#include "platform/ui/AlertView.h"
#include "platform/ui/Application.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TabBar.h"
#include "platform/ui/TabBarController.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "platform/ui/Window.h"
#include "salary/details/SalaryFineTableViewController.h"
#include "salary/feedback/ExceptFeedbackTableView.h"
#include "salary/feedback/PayAnomalyPanel.h"
#include "salary/records/EmpSalaryDetails.h"
#include "salary/sheet/Salary.h"
#include "ui/bars/BackBarButton.h"

namespace {

constexpr double kSheetHeight = 1050;
// The scrolled height before the feedback list's own height is added, and the least height when
// there is no list.
constexpr double kContentHeight = 1100;
constexpr double kPanelHeight = 197;
constexpr double kMoveSeconds = 0.4;
constexpr const char* kHomePage = "WelcomeTableViewController";

// The month before `month` of `year`.
void monthBefore(int& year, int& month) {
    // January wraps: month 1 of 2016 drops to 0 and becomes month 12 of 2015.
    if (--month < 1) {
        month = 12;
        --year;
    }
}

}  // namespace

SalaryViewController::SalaryViewController() {
    setHidesBottomBarWhenPushed(true);
    setTitle("電子工資單");
}

SalaryViewController::~SalaryViewController() {
    if (mask_) mask_->removeFromSuperview();
}

void SalaryViewController::viewDidLoad() {
    auto root = view();
    root->setBackgroundColor(hv::Color::white());
    const hv::Size screen = hv::Screen::mainSize();
    auto back = BackBarButton::install(*this, hv::guarded(this, [this] { leftBarItemClick(); }));
    back->setImageEdgeInsets({-2, -15, -2, 80});
    back->setTitleEdgeInsets({2, -70, 2, 0});

    scrollView_ = std::make_shared<hv::ScrollView>(
        hv::Rect(0, PeriodToolBar::kClosedHeight, screen.width, root->bounds().height() - PeriodToolBar::kClosedHeight));
    scrollView_->setContentSize({screen.width, 1700});
    root->addSubview(scrollView_);

    sheet_ = std::make_shared<Salary>(hv::Rect(0, 0, screen.width, kSheetHeight));
    // This shared_ptr shares the controller's existing ownership count but points at its
    // SalaryDelegate part; a pointer built from `this` alone would start a second count for the
    // same object. The other delegates below are passed the same way.
    sheet_->delegate = std::shared_ptr<SalaryDelegate>(shared_from_this(), this);
    // Nothing to sign and no item to open until a payslip is shown: the start-date
    // request may fail and leave the sheet empty.
    sheet_->reloadData(EmpSalaryDetails{});
    sheet_->signBtn()->setEnabled(false);
    scrollView_->addSubview(sheet_);
    feedbackList_ = ExceptFeedbackTableView::exceptFeedbackTableView(hv::Rect(0, kSheetHeight, screen.width, 500));
    feedbackList_->setHidden(true);
    scrollView_->addSubview(feedbackList_);

    // A starting value, the month before today; applyMonthRange replaces it with the month of the
    // bar.
    const auto today = CampusCalendar::today();
    currentYear = today.year;
    currentMonth = today.month;
    monthBefore(currentYear, currentMonth);

    // The request goes out before questView_ and leaveMsgBar_ exist. Its answer comes on a later
    // turn, after this method has ended, so showComplaints finds both in place.
    hvToolBar();

    sheet_->signBtn()->addTarget(hv::ControlEvent::TouchUpInside,
                                 hv::guarded(this, [this](hv::Control&) { signSalary(); }));

    creatLeaveMsgView();
    // The panel starts just below the screen's lower edge; movePanel slides it up and gives it
    // kPanelHeight.
    questView_ = PayAnomalyPanel::salaryExceptQuestView(hv::Rect(0, screen.height, screen.width, 187));
    questView_->delegate = std::shared_ptr<PayAnomalyPanelDelegate>(shared_from_this(), this);
    questView_->setHidden(true);
    root->addSubview(questView_);
}

void SalaryViewController::viewWillAppear(bool) {
    queryExceptProject();
    // The mask left the window when the screen disappeared, so each appearance puts in a new one.
    placeMask();
}

void SalaryViewController::viewDidDisappear(bool) {
    // The mask belongs to the window, not to this screen: take it away with the screen.
    if (mask_) mask_->removeFromSuperview();
}

// ---- month range and payslips ----

void SalaryViewController::hvToolBar() {
    ServerRequest::get(kStartDatePath).loginOnExpiry().send(this, &SalaryViewController::applyMonthRange);
}

void SalaryViewController::applyMonthRange(const hv::Json& answer) {
    if (auto tabs = tabBarController()) tabs->tabBar().setHidden(true);
    const hv::Json* start = hv::jsonFind(answer, "salaryStartDate");
    auto startDate = start ? ServerDate(hv::jsonAsText(*start)).date() : std::nullopt;
    // No readable start date means there is no payslip at all: the text takes the sheet's place,
    // and neither the bar nor a month request follows.
    if (!startDate) {
        sheet_->setHidden(true);
        noSalaryLabel_ = std::make_shared<hv::Label>(hv::Rect(0, 0, hv::Screen::mainSize().width, 50));
        noSalaryLabel_->setFont(hv::Font::systemFontOfSize(15));
        noSalaryLabel_->setTextAlignment(hv::TextAlignment::Center);
        noSalaryLabel_->setText(kNoSalaryText);
        scrollView_->addSubview(noSalaryLabel_);
        return;
    }
    const hv::Json* end = hv::jsonFind(answer, "salaryEndDate");
    auto endDate = end ? ServerDate(hv::jsonAsText(*end)).date() : std::nullopt;
    // None from the server: this month at the campus, read as the server's dates are.
    if (!endDate) endDate = ServerDate::fromShown(CampusCalendar::todayText(), "yyyy-MM-dd").date();
    auto first = MixUtil::convertDateComponentsFromDate(*startDate);
    auto last = MixUtil::convertDateComponentsFromDate(*endDate);

    bar_ = PeriodToolBar::hvDateToolBar("S", endDate);
    bar_->setType("S");
    bar_->startYear = first.year;
    bar_->startMonth = first.month;
    bar_->endMonth = last.month;
    bar_->endYear = last.year;
    bar_->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, PeriodToolBar::kClosedHeight));
    bar_->setToolDelegate(std::shared_ptr<PeriodToolBarDelegate>(shared_from_this(), this));
    bar_->layoutSubviews();
    view()->addSubview(bar_);

    // The first month asked for is the one the bar has settled on. The end of the range is kept
    // apart from it, as the month whose signature matters on leaving.
    currentYear = bar_->year();
    currentMonth = bar_->month();
    latestYear_ = last.year;
    latestMonth_ = last.month;
    queryData(currentYear, currentMonth);
    queryComplaintsByMonth(currentYear, currentMonth);
}

void SalaryViewController::queryData(int year, int month) {
    // Set whether or not the request goes out, so a report opened afterwards is prepared for the
    // month picked, even if its payslip never arrives.
    exceptYear_ = year;
    exceptMonth_ = month;
    auto reply = ServerRequest::get(kDetailPath)
                     .query("year", std::to_string(year))
                     .query("month", std::to_string(month))
                     .needsNetwork()
                     .busy("努力加載中，請稍候。。。")
                     .loginOnExpiry()
                     .send(this, [this, year, month](const hv::Json& answer) {
                         const hv::Json* salary = hv::jsonFind(answer, "salary");
                         EmpSalaryDetails record;
                         // An answer without a salary object goes on as a blank record, so the
                         // sheet is emptied instead of keeping another month's figures.
                         if (salary && salary->is_object()) record = hv::recordFromJson<EmpSalaryDetails>(*salary);
                         applyPayslip(year, month, record);
                     })
                     .orElse([this, year, month](const hv::HttpError& error) {
                         applyFailedPayslip(year, month);
                         ErrorMessage::showError(error, true, this);
                     });
    // Only the reply of the month asked last may fill the sheet (answers come on a later turn).
    if (reply.sent()) {
        // When nothing was sent, the month asked before stays on record, and its reply may still
        // fill the sheet.
        requestedYear_ = year;
        requestedMonth_ = month;
    }
}

void SalaryViewController::applyPayslip(int year, int month, const EmpSalaryDetails& record) {
    const long long id = record.salaryId();
    // This comes before the check below because leaving asks about the latest month whatever the
    // sheet shows. Say the range ends in May and the user moves to April before May's reply: that
    // reply still stores its id and status here, then returns without touching the sheet.
    if (isLatest(year, month)) {
        signStatus_ = record.signStatus;
        latestSalaryId_ = id;
    }
    // A reply for a month the user has since left must not fill the sheet of another.
    if (year != requestedYear_ || month != requestedMonth_) return;
    currentYear = year;
    currentMonth = month;
    salaryId_ = id;
    // Id 0 stands for no payslip and gives "-1". A payslip without a status gives "", which leaves
    // the button ready for signing.
    updateButtonStyle(*sheet_->signBtn(), id == 0 ? std::string("-1") : record.signStatus.value_or(""));
    sheet_->reloadData(record);
}

// Leaves latestSalaryId_ and signStatus_ as they were, so a failed request does not change what
// the back button asks.
void SalaryViewController::applyFailedPayslip(int year, int month) {
    if (year != requestedYear_ || month != requestedMonth_) return;
    // The sheet is empty now: the month it stands for has no payslip to sign.
    currentYear = year;
    currentMonth = month;
    salaryId_ = 0;
    updateButtonStyle(*sheet_->signBtn(), "-1");
    sheet_->reloadData(EmpSalaryDetails{});
}

void SalaryViewController::hvDateToolBarChange(PeriodToolBar&, int year, int month) {
    // The payslip and the reports are asked for side by side; neither waits for the other or
    // depends on its success.
    queryData(year, month);
    queryComplaintsByMonth(year, month);
}

void SalaryViewController::hvDateToolBarFrameChange(PeriodToolBar& bar, double newHeight) {
    auto frame = bar.frame();
    bar.setFrame(hv::Rect(frame.x(), frame.y(), frame.width(), newHeight));
    // The scroll view gives up the height the bar takes: in a 500-point view, a bar of 200 leaves
    // it at y 200 and 300 high. This relies on the bar sitting at y 0, where applyMonthRange puts
    // it.
    auto scroll = scrollView_->frame();
    scrollView_->setFrame(hv::Rect(scroll.x(), newHeight, scroll.width(), view()->bounds().height() - newHeight));
}

// ---- sign-off ----

void SalaryViewController::updateButtonStyle(hv::Button& button, const std::string& state) {
    // "1" is signed and "-1" is no payslip; both turn the button off. Any other text, "0" and the
    // empty one included, counts as still to be signed.
    if (state == "1" || state == "-1") {
        button.setEnabled(false);
        button.setBackgroundColor(hv::Color::gray());
        button.setTitle(state == "1" ? "已簽收" : "無薪資記錄");
        return;
    }
    button.setEnabled(true);
    button.setBackgroundColor(MixUtil::colorFromHexRGB("ff8007"));
    button.setTitle("簽收");
}

void SalaryViewController::signSalary() {
    questionButton_ = sheet_->signBtn();
    // Switched off before the question appears, so a second tap cannot open another alert.
    // Cancelling switches it on again; after confirming, sendSign sets it by the result.
    questionButton_->setEnabled(false);
    // Copied now because the sheet may move to another month before the answer; the signature then
    // still goes to the payslip the question was about.
    const int year = currentYear, month = currentMonth;
    const long long id = salaryId_;
    auto alert = std::make_shared<hv::AlertView>(
        kSignQuestion, "", "取消", std::vector<std::string>{"確認"},
        hv::guarded(this, [this, year, month, id](hv::AlertView&, int index) {
            // Index 0 is the cancel button, and no request is sent for it.
            if (index == 0) {
                if (questionButton_) updateButtonStyle(*questionButton_, "0");
                return;
            }
            sendSign(year, month, id, false);
        }));
    alert->setTag(100);
    alert->show();
}

// Both the sign button and the question on leaving end here. The result changes signStatus_ only
// for the latest month, and the button only while the sheet still shows the signed month. With
// `leaving` set, a success also closes the screen; a failure keeps it open under the error
// message.
void SalaryViewController::sendSign(int year, int month, long long id, bool leaving) {
    ServerRequest::post(kSignPath)
        .params(hv::Json{{"year", year}, {"month", month}, {"salaryId", id}})
        .busy("簽收中，請稍等...")
        .send(this,
              [this, year, month, leaving](const hv::Json&) {
                  MixUtil::showSuccess("已簽收！");
                  if (isLatest(year, month)) signStatus_ = "1";
                  // The sheet's button follows the month it shows.
                  if (year == currentYear && month == currentMonth) updateButtonStyle(*sheet_->signBtn(), "1");
                  if (leaving) {
                      if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
                  }
              })
        .orElse([this, year, month](const hv::HttpError& error) {
            // Back to unsigned, so that the button can be tapped again and the back button asks
            // again.
            if (isLatest(year, month)) signStatus_ = "0";
            if (year == currentYear && month == currentMonth) updateButtonStyle(*sheet_->signBtn(), "0");
            ErrorMessage::showError(error, true, this);
        });
}

// ---- leaving ----

void SalaryViewController::leftBarItemClick() {
    questionButton_ = sheet_->signBtn();
    // Leaving is held up only when the range is known, its last month has a payslip and that
    // payslip is not signed. A missing status counts as unsigned.
    if (latestYear_ != 0 && latestMonth_ != 0 && latestSalaryId_ != 0 && signStatus_.value_or("") != "1")
        return askToSignBeforeLeaving();
    popView();
}

// The answer decides how the screen closes: index 0 pops it at once, while confirming waits until
// sendSign has succeeded.
void SalaryViewController::askToSignBeforeLeaving() {
    // In UTF-8 the sixteen fixed characters take 48 bytes, so with 2016, 12 and the closing zero
    // the text needs 55 of the 96. snprintf would cut a longer text instead of writing past the
    // end.
    char title[96];
    std::snprintf(title, sizeof title, "您%d年%d月的薪資還未簽收，要簽收嗎？", latestYear_, latestMonth_);
    // The question names the latest month, so "確認" signs that month's payslip.
    const int year = latestYear_, month = latestMonth_;
    const long long id = latestSalaryId_;
    auto alert = std::make_shared<hv::AlertView>(
        title, "", "殘忍拒絕", std::vector<std::string>{"確認"},
        hv::guarded(this, [this, year, month, id](hv::AlertView&, int index) {
            if (index == 0) {
                if (auto* nav = navigationController()) nav->popViewControllerAnimated(true);
                return;
            }
            sendSign(year, month, id, true);
        }));
    alert->setTag(200);
    alert->show();
}

void SalaryViewController::popView() {
    auto* nav = navigationController();
    if (!nav) return;
    if (fromNeedToKnow) {
        // Back to the home page, past the notice.
        const hv::ViewController* home = nullptr;
        // The loop runs through the whole stack, so the last controller with the home page's name
        // wins. If none has it, the code falls through to popping a single screen.
        for (const auto& vc : nav->viewControllers())
            if (vc->debugName() == kHomePage) home = vc.get();
        if (home) {
            nav->popToViewController(home, true);
            return;
        }
    }
    nav->popViewControllerAnimated(true);
}

// ---- item details and contacts ----

void SalaryViewController::btnClickWithMainCategoryNo(const std::optional<std::string>& mainCategoryNo,
                                                      const std::string& navigationTitle, int type) {
    // The details are opened for the month the sheet shows, not for one still being loaded.
    Navigator::push<SalaryFineTableViewController>(
        *this, Navigator::boardOf(*this, kStoryboard), SalaryFineTableViewController::kIdentifier, [&](auto& details) {
            details.type = type;
            details.year = currentYear;
            details.month = currentMonth;
            // The same argument lands in a different field by type: type 1 passes it as the main
            // category, types 2 and 3 as typeNo, and any other type does not pass it on. A missing
            // value becomes an empty text.
            if (type == 1) {
                details.mainCategoryNo = mainCategoryNo.value_or("");
                // Year and month are packed into one number: 2016 and 5 give 201605.
                details.currentYearAndMonth = currentYear * 100 + currentMonth;
            }
            if (type == 2 || type == 3) details.typeNo = mainCategoryNo.value_or("");
            details.setTitle(navigationTitle);
        });
}

void SalaryViewController::pushToContUs() {
    // The title is given here because the contact screen's own code sets none.
    Navigator::push(*this, Navigator::boardOf(*this, kStoryboard), "salaryConUsTVC",
                    [](hv::ViewController& contacts) { contacts.setTitle("聯繫我們"); });
}

// ---- anomaly feedback ----

void SalaryViewController::queryExceptProject() {
    // A failure leaves the items unnamed; the report still works by code.
    CodeTables::shared().get("QD_COMPLAINT_REC", "TARGETSCOPE", weak_from_this(),
                             [this](const CodeTables::Entries& entries) { exceptProjectsArrived(entries); },
                             [](const hv::HttpError&) {});
}

void SalaryViewController::exceptProjectsArrived(const std::vector<TableColumnDesc>& entries) {
    // Only the pay items ("F-...") are offered here.
    std::vector<TableColumnDesc> offered;
    for (const auto& entry : entries) {
        const auto& code = entry.columnValue;
        // Takes the part before the first dash. "F-12" gives "F" and is offered, "FA-1" gives "FA"
        // and is left out; a code without a dash is compared whole, since substr then runs to the
        // end.
        if (code.substr(0, code.find('-')) == "F") offered.push_back(entry);
    }
    questView_->setPickerArray(std::move(offered));
    // Reports that arrived first show their pay items by name now.
    if (!complaintRecords_.empty()) showComplaints();
}

void SalaryViewController::queryComplaintsByMonth(int year, int month) {
    // Without a stored user the request still goes out, with an empty employee number.
    auto user = User::stored();
    ServerRequest::post(kComplaintsPath)
        .params(hv::Json{{"year", year}, {"month", month}, {"empNo", user ? user->userNo : std::string()}})
        .loginOnExpiry()
        .send(this, [this](const hv::Json& answer) {
            complaintRecords_ = hv::recordsAt<ComplaintRecord>(answer, "complaintRecList");
            showComplaints();
        });
}

void SalaryViewController::showComplaints() {
    const auto& items = questView_->pickerArray();
    std::vector<ExceptFeedbackCellHeight> rows;
    double total = 0;
    // Each record is copied on purpose: the name replaces the code only in the copy.
    // complaintRecords_ must keep the codes, because this method runs again when the item names
    // arrive and looks them up by code.
    for (auto record : complaintRecords_) {
        // While the items are missing, or when a code is not among them, the record keeps its code
        // in place of a name.
        if (!items.empty() && record.targetScope) {
            auto it = std::find_if(items.begin(), items.end(), [&](const TableColumnDesc& item) {
                return item.columnValue == *record.targetScope;
            });
            if (it != items.end()) record.targetScope = it->valueDesc;
        }
        ExceptFeedbackCellHeight row;
        row.setComplaint(std::move(record));
        total += row.heightOfCell;
        rows.push_back(std::move(row));
    }
    const double width = hv::Screen::mainSize().width;
    // Two rows of 80 make the list 160 + 50 = 210 high and the scrolled content 1100 + 210 = 1310.
    const double height = total + 50;
    if (!rows.empty()) {
        feedbackList_->setHidden(false);
        auto frame = feedbackList_->frame();
        feedbackList_->setFrame(hv::Rect(frame.x(), frame.y(), frame.width(), height));
        scrollView_->setContentSize({width, kContentHeight + height});
    } else {
        feedbackList_->setHidden(true);
        // The sheet's end must scroll clear of the message bar pinned over the screen's foot.
        const double covered =
            leaveMsgBar_ ? std::max(0.0, scrollView_->frame().maxY() - leaveMsgBar_->frame().y()) : 0.0;
        // If the scroll view ends at 518 and the message bar starts at 468, 50 points are covered,
        // and 1050 + 50 just reaches the minimum of 1100. Only a larger overlap makes the content
        // longer.
        scrollView_->setContentSize({width, std::max(kContentHeight, kSheetHeight + covered)});
    }
    // This comes last because the rows are moved away here; the check for an empty list above has
    // to run first.
    feedbackList_->setComplaintArray(std::move(rows));
}

void SalaryViewController::creatLeaveMsgView() {
    const hv::Size screen = hv::Screen::mainSize();
    leaveMsgBar_ = std::make_shared<hv::View>();
    leaveMsgBar_->setFrame(hv::Rect(0, screen.height - 100, screen.width, 50));
    leaveMsgBar_->setBackgroundColor(hv::Color::rgb(239, 239, 239));
    leaveMsgField_ = std::make_shared<hv::TextField>(hv::Rect(8, 4, screen.width - 16, 26));
    leaveMsgField_->setFont(hv::Font::systemFontOfSize(15));
    leaveMsgField_->setPlaceholder("填寫當月薪資異常問題");
    leaveMsgField_->setAccessibilityIdentifier("leaveMsgField");
    auto icon = std::make_shared<hv::ImageView>(hv::Image::named("link_write"));
    icon->setFrame(hv::Rect(0, 0, 20, 20));
    leaveMsgField_->setLeftView(icon);
    leaveMsgField_->setLeftViewMode(hv::TextFieldViewMode::Always);
    // The field serves as a button: the delegate call below refuses the edit and opens the panel.
    leaveMsgField_->setDelegate(std::shared_ptr<hv::TextFieldDelegate>(shared_from_this(), this));
    auto line = std::make_shared<hv::View>();
    line->setFrame(hv::Rect(8, 30, screen.width - 16, 1));
    line->setBackgroundColor(hv::Color::gray());
    leaveMsgBar_->addSubview(leaveMsgField_);
    leaveMsgBar_->addSubview(line);
    view()->addSubview(leaveMsgBar_);
}

bool SalaryViewController::textFieldShouldBeginEditing(hv::TextField& field) {
    if (&field == leaveMsgField_.get()) {
        openPanel();
        return false;
    }
    return true;
}

void SalaryViewController::placeMask() {
    if (mask_) mask_->removeFromSuperview();
    auto window = hv::Application::shared().keyWindow();
    // Without a key window no new mask is made and mask_ may be null, which is why openPanel,
    // movePanel and dismissMenu test it.
    if (!window) return;
    mask_ = std::make_shared<hv::View>();
    mask_->setFrame(hv::Rect(0, 0, hv::Screen::mainSize().width, hv::Screen::mainSize().height));
    mask_->setBackgroundColor(hv::Color::rgb(114, 116, 116, 0.5));
    mask_->setAccessibilityLabel("關閉");  // a tap on the dimmed screen closes the report panel
    // Clear and hidden until movePanel gives it an opacity above 0.
    mask_->setAlpha(0);
    mask_->setHidden(true);
    window->insertSubview(mask_, 1);
}

// Panel and mask are moved in one animation so that they stay in step. An opacity of 0 also hides
// the mask, and any other value shows it again.
void SalaryViewController::movePanel(double panelY, double maskHeight, double maskOpacity) {
    const double width = hv::Screen::mainSize().width;
    hv::View::animate(hv::Seconds(kMoveSeconds), [&] {
        if (mask_) {
            mask_->setFrame(hv::Rect(0, 0, width, maskHeight));
            mask_->setAlpha(maskOpacity);
            mask_->setHidden(maskOpacity == 0);
        }
        questView_->setFrame(hv::Rect(0, panelY, width, kPanelHeight));
    });
}

void SalaryViewController::openPanel() {
    const double height = hv::Screen::mainSize().height;
    // The month picked on the bar is used, which can differ from the sheet's while a payslip is
    // still loading.
    questView_->prepareForMonth(exceptYear_, exceptMonth_);
    questView_->setHidden(false);
    if (mask_) {
        // A new recognizer is made for each opening, and dismissMenu takes it off on closing;
        // otherwise they would pile up on the mask.
        maskTap_ = std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this](hv::GestureRecognizer&) { dismissMenu(); }));
        mask_->addGestureRecognizer(maskTap_);
    }
    // The panel is placed in this view and the mask in the window. On a 568-point screen the panel
    // goes to 311 and the mask ends at 375, so the two edges meet when the view starts 64 points
    // down the window.
    movePanel(height - 257, height - 193, 1);
}

void SalaryViewController::viewShowMoveWithHeight(double raise) {
    panelRaised_ = true;
    const double height = hv::Screen::mainSize().height;
    double barBottom = bar_ ? bar_->frame().maxY() : 0;
    // The mask does not shrink past the month bar. On a 568-point screen with the bar ending at
    // 44, a raise of 253 gives a height of 122, which is above 44 + 64 = 108 and stands; a raise
    // of 280 gives 95, so 108 is used.
    movePanel(height - 257 - raise, std::max(height - 193 - raise, barBottom + 64), 1);
}

// Goes to the same position as openPanel: lowered, but still open.
void SalaryViewController::viewHiddenMoveWithHeight() {
    const double height = hv::Screen::mainSize().height;
    movePanel(height - 257, height - 193, 1);
}

void SalaryViewController::cancelProBtnClickSalaryExceptView() {
    // Setting the flag sends dismissMenu into its first branch, so the panel is lowered and stays
    // open.
    panelRaised_ = true;
    dismissMenu();
}

void SalaryViewController::dismissMenu() {
    const double height = hv::Screen::mainSize().height;
    // Closing takes two steps: a raised panel is first lowered and its keyboard put away, and only
    // the next call closes it. A tap on the mask therefore does not close a raised panel straight
    // away.
    if (panelRaised_) {
        questView_->keyBoardHidden();
        viewHiddenMoveWithHeight();
        panelRaised_ = false;
        return;
    }
    view()->endEditing(true);
    if (mask_ && maskTap_) mask_->removeGestureRecognizer(maskTap_.get());
    maskTap_.reset();
    movePanel(height, height, 0);
    questView_->setHidden(true);  // below the screen: nothing of it shows
    questView_->modelEmpty();
}

void SalaryViewController::cancelItemClick() {
    // Clearing the flag skips the lowering step, so the panel closes in one go.
    panelRaised_ = false;
    dismissMenu();
}

void SalaryViewController::submitSuccess() {
    MixUtil::showSuccess("提交成功！");
    // Asks for the reports again so that the list can take in the new one; the panel is not closed
    // from here.
    queryComplaintsByMonth(exceptYear_, exceptMonth_);
}

// Only the error is shown; the panel is neither closed nor emptied here, so the report can be sent
// again.
void SalaryViewController::submitFailed(const hv::HttpError& error) { ErrorMessage::showError(error, true, this); }
