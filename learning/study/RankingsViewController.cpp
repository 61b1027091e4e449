/*
 * Shows a study ranking for one period as a paged list, with the learner's own place in a header
 * above it. period_ drives the page: the menu with its picker, the step buttons and each
 * appearance with a network change it and then call periodChanged, which redraws the title and
 * buttons and reloads page 1. The list takes its dates from period_ through a callback, and an
 * answer also updates the header through ownRankArrived. period_ is empty until the page first
 * appears with a network or a menu entry is chosen.
 */
#include "learning/study/RankingsViewController.h"

#include "core/CampusCalendar.h"
#include "core/DownloadAddress.h"
#include "core/MixUtil.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "learning/study/StudyRankCell.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Calendar.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableView.h"
#include "ui/menus/BarDropdownMenu.h"
#include "ui/pickers/PickerSheet.h"

namespace {

// The menu's entry for each kind of period, which names its picker too.
const char* periodMenuTitle(RankingPeriod::Kind kind) {
    switch (kind) {
        case RankingPeriod::Kind::Cumulative: return "累計排名";
        case RankingPeriod::Kind::Year: return "年度排名";
        case RankingPeriod::Kind::Month: return "月排名";
        case RankingPeriod::Kind::Week: return "周排名";
    }
    // Reached only by a value outside the four kinds.
    return "";
}

}  // namespace

RankingsViewController::RankingsViewController() : hv::TableViewController(hv::TableView::Style::Plain) {}

void RankingsViewController::viewDidLoad() {
    hv::TableViewController::viewDidLoad();
    setTitle("學霸排行");
    userInfo_ = User::stored().value_or(User{});
    tableView()->setBackgroundView(std::make_shared<hv::ImageView>(hv::Image::named("table_bg2.png")));
    navigationItem().setRightBarButtonItem(hv::BarButtonItem::withTitle(
        "更多排名", hv::BarButtonItem::Style::Plain, hv::guarded(this, [this](hv::BarButtonItem&) { showMenu(); })));
    // The header comes first because the list's callbacks and periodChanged write to its labels.
    buildHeader();

    ListModel::Options o{.path = kOperation, .rowsKey = "userStudyRankings"};
    o.paging.get = true;
    o.paging.sizeKey = "limit";
    o.paging.total = PagedList::Total::AnswerTotal;
    o.paging.loadMoreOfflineMessage = "無可用的網絡連結！";
    list_ = RecordList<UserStudyRanking>::paged(*this, std::move(o));
    list_->paging().adjustRequest = [](ServerRequest& request) { request.learning(); };
    // Reads period_ on every call instead of capturing the dates, so a reload after a change of
    // period carries the new ones. Without a period both dates are empty.
    list_->params = [this] {
        hv::Json params{{"startDate", period_ ? period_->firstDate() : ""}, {"endDate", period_ ? period_->lastDate() : ""}};
        // Without a stored learner the number is left out of the request altogether.
        if (!userInfo_.userNo.empty()) params["userNo"] = userInfo_.userNo;
        return params;
    };
    list_->paging().onAnswer = [this](const hv::Json& answer, bool firstPage) { ownRankArrived(answer, firstPage); };
    list_->paging().onFailure = [this](bool) {
        // Drops the rank from an earlier answer, so it cannot stand under the title of a period
        // whose request failed.
        myRankBean_.reset();
        showOwnRank();
        myStudyLenLabel->setText("暫無排名");
    };
    // The row is found by address, so `ranking` has to be the element inside rows() itself, not a
    // copy. For the third row the loop passes two others, place reaches 3 and the loop stops. The
    // place is also written into the record, replacing the number it came with.
    list_->cell = [this](hv::TableView& table, UserStudyRanking& ranking) {
        auto cell = StudyRankCell::rankCellWithTableView(table);
        // The place is the row's, whatever the record says.
        std::size_t place = 1;
        for (const auto& row : list_->rows()) {
            if (&row == &ranking) break;
            ++place;
        }
        ranking.rankingNum = std::to_string(place);
        cell->setRanking(ranking, place);
        return cell;
    };
    list_->height = [](const UserStudyRanking&) { return StudyRankCell::kHeight; };
}

void RankingsViewController::buildHeader() {
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, 375, 130));
    // The title spans 50 to 325, between the step buttons, which end at 48 and begin at 327.
    rankTitle = std::make_shared<hv::Label>(hv::Rect(50, 8, 275, 24));
    rankTitle->setTextAlignment(hv::TextAlignment::Center);
    rankTitle->setFont(hv::Font::boldSystemFontOfSize(16));
    lastBtn = std::make_shared<hv::Button>();
    lastBtn->setFrame(hv::Rect(8, 6, 40, 28));
    lastBtn->setTitle("上一期");
    lastBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { lastQuery(); }));
    nextBtn = std::make_shared<hv::Button>();
    nextBtn->setFrame(hv::Rect(327, 6, 40, 28));
    nextBtn->setTitle("下一期");
    nextBtn->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { nextQuery(); }));
    myRankNumView = std::make_shared<hv::View>(hv::Rect(10, 70, 50, 30));
    myHeadImage = std::make_shared<hv::ImageView>(hv::Rect(65, 50, 60, 60));
    myHeadImage->setAccessibilityLabel("我的頭像");
    // Half the side of 60 makes the picture a circle, given the clipping below.
    myHeadImage->setCornerRadius(30);
    myHeadImage->setClipsToBounds(true);
    myNameLabel = std::make_shared<hv::Label>(hv::Rect(135, 58, 230, 20));
    myStudyLenLabel = std::make_shared<hv::Label>(hv::Rect(135, 84, 230, 18));
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{rankTitle, lastBtn, nextBtn, myRankNumView,
                                                                   myHeadImage, myNameLabel, myStudyLenLabel})
        header->addSubview(v);
    tableView()->setTableHeaderView(header);
}

void RankingsViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // Offline nothing is reloaded, and period_ and the shown ranking stay as they were.
    if (!NetworkCheck::isReachable()) return;
    // Each time on screen: the cumulative ranking again.
    period_.emplace(CampusCalendar::calendar(), hv::Date::now());
    periodChanged();
}

void RankingsViewController::viewWillDisappear(bool animated) {
    hv::TableViewController::viewWillDisappear(animated);
    // Both are made on demand and may still be null. A picker left open could otherwise apply its
    // rows to the new period made at the next appearance.
    if (menu_) menu_->close();
    if (picker_) picker_->cancel();
}

// Needs period_ to be set; it is dereferenced here without a test, so each caller makes sure of
// it.
void RankingsViewController::periodChanged() {
    rankTitle->setText(period_->title());
    lastBtn->setHidden(!period_->canStepBack());
    nextBtn->setHidden(!period_->canStepForward());
    // Page 1 of this period now, even while another period's request is under way: only
    // the latest request's answer fills the page.
    list_->paging().headerRefreshing();
}

void RankingsViewController::showMenu() {
    // Built at the first tap and kept; later taps only toggle it.
    if (!menu_) {
        auto item = [this](const char* image, RankingPeriod::Kind kind) {
            return BarDropdownMenu::Item{periodMenuTitle(kind), image,
                                         hv::guarded(this, [this, kind] { openPicker(kind); })};
        };
        menu_ = BarDropdownMenu::make({item("Icon_Home", RankingPeriod::Kind::Cumulative),
                                       item("Icon_Explore", RankingPeriod::Kind::Year),
                                       item("Icon_Activity", RankingPeriod::Kind::Month),
                                       item("Icon_Profile", RankingPeriod::Kind::Week)});
    }
    menu_->toggleFrom(*this);
}

void RankingsViewController::openPicker(RankingPeriod::Kind kind) {
    if (!period_) period_.emplace(CampusCalendar::calendar(), hv::Date::now());
    // The cumulative ranking has nothing to choose, so it applies at once without a picker.
    if (kind == RankingPeriod::Kind::Cumulative) {
        period_->pickCumulative();
        return periodChanged();
    }
    // An earlier picker is cancelled before its pointer is replaced, so its wheels do not stay up
    // beside the new ones.
    if (picker_) picker_->cancel();
    // The shown period changes only when a pick is confirmed.
    picker_ = PickerSheet::make(kPickerIdentifier);
    picker_->setWheelName(periodMenuTitle(kind));
    picker_->setConfirmTitle(PickerSheet::kPeriodConfirmTitle);
    auto chosen = hv::guarded(this, [this, kind](const PickerSheet::Choice& choice) {
        if (choice.rows.empty()) return;
        if (kind == RankingPeriod::Kind::Year) {
            period_->pickYear(choice.rows[0]);
        } else if (kind == RankingPeriod::Kind::Month) {
            // A month needs a row from both wheels, the year's first and the month's second; with
            // fewer the pick is ignored.
            if (choice.rows.size() < 2) return;
            period_->pickMonth(choice.rows[0], choice.rows[1]);
        } else {
            // The list is built again here instead of being kept from the opening. Both come from
            // the period's fixed `now`, so a row means the same week in each; row 0 is the week
            // holding today.
            const auto weeks = period_->weeks();
            if (choice.rows[0] >= weeks.size()) return;
            period_->pickWeek(weeks[choice.rows[0]]);
        }
        periodChanged();
    });
    if (kind == RankingPeriod::Kind::Year) {
        picker_->setWheels({period_->yearRows()}, chosen);
    } else if (kind == RankingPeriod::Kind::Month) {
        picker_->setWheels(period_->monthWheels(), chosen);
    } else {
        std::vector<std::string> rows;
        for (const auto& week : period_->weeks()) rows.push_back(week.text);
        picker_->setWheels({rows}, chosen);
    }
    picker_->show();
}

void RankingsViewController::lastQuery() {
    // The same test that hides the button in periodChanged, repeated because stepBack itself does
    // not check the limit.
    if (!period_ || !period_->canStepBack()) return;
    period_->stepBack();
    periodChanged();
}

void RankingsViewController::nextQuery() {
    if (!period_ || !period_->canStepForward()) return;
    period_->stepForward();
    periodChanged();
}

void RankingsViewController::ownRankArrived(const hv::Json& answer, bool firstPage) {
    // Only the first page decides the learner's own rank: it sets it, or clears the old one when
    // "userRank" is missing or not an object. Later pages leave it as it is.
    if (firstPage) {
        const hv::Json* own = hv::jsonFind(answer, "userRank");
        if (own && own->is_object()) myRankBean_ = hv::recordFromJson<UserStudyRanking>(*own);
        else myRankBean_.reset();
    }
    showOwnRank();
}

void RankingsViewController::showOwnRank() {
    auto placeholder = hv::Image::named(userInfo_.empSex == "1" ? "man.png" : "woman.png");
    hv::ImageLoader::shared().setImageWithURL(myHeadImage, DownloadAddress::of(userInfo_.portraitPath), placeholder);
    myNameLabel->setText("我的排名");
    // An empty place covers both a missing record and a record without a number.
    const std::string place = myRankBean_ ? myRankBean_->rankingNum : "";
    StudyRankCell::showPlace(*myRankNumView, place, 45);
    // A place that is not empty means myRankBean_ is set, which makes the dereference here valid.
    myStudyLenLabel->setText(place.empty() ? "暫無排名" : StudyRankCell::lengthText(myRankBean_->studyLength));
}
