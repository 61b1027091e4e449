/*
 * Stacks the month's themes, a two-tab bar and two side-by-side ranking pages in one vertical
 * scroll view. Each appearance queries the themes, and the answer drives the layout: the strip is
 * rebuilt, the bar placed under it, and the pages built once and afterwards only moved. Tabs and
 * sideways swipes keep each other in step, and reaching the division page loads its ranking. A
 * period picked in the sheet goes into that page's label, from which the ranking query takes it.
 * Most views are therefore null until the first themes answer.
 */
#include "news/contributions/ContributionsHomeViewController.h"

#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "news/contributions/ContributePeriod.h"
#include "news/contributions/DeptRankView.h"
#include "news/contributions/MineRankView.h"
#include "news/contributions/ContributionThemeViewController.h"
#include "news/contributions/UserRankView.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Format.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/pickers/PickerSheet.h"

namespace {

double screenWidth() { return hv::Screen::bounds().size.width; }
double screenHeight() { return hv::Screen::bounds().size.height; }

}  // namespace

// Four tiles and five gaps of 30 fill the width: at 390 the side is (390 - 150) / 4 = 60.
float ContributionsHomeViewController::themeSide(double width) { return static_cast<float>((width - 150) * 0.25); }

double ContributionsHomeViewController::themeStripHeight(double width, std::size_t n) {
    double d = themeSide(width);
    // Whole-number division rounds up to full rows of four: 5 themes give (5 + 3) / 4 = 2 rows,
    // none gives 0. With a side of 60, two rows make 20 + 120 + 10 + 38 = 188; without themes 48
    // remains for the heading.
    double rows = double((n + 3) / 4);
    return rows * 10 + d * rows + 10 + 38;
}

void ContributionsHomeViewController::viewDidLoad() {
    double w = screenWidth();
    mainScrollV = std::make_shared<hv::ScrollView>(view()->bounds());
    mainScrollV->setContentSize(hv::Size{w, 1000});
    view()->addSubview(mainScrollV);
    itemBtn = hv::BarButtonItem::withTitle("我的投稿", hv::BarButtonItem::Style::Plain,
                                           hv::guarded(this, [this](hv::BarButtonItem&) { myContribute(); }));
    navigationItem().setRightBarButtonItem(itemBtn);
    setTitle("文宣投稿");
}

void ContributionsHomeViewController::viewWillAppear(bool) {
    queryContributes();
    // Null on the first appearance, when buildPages does the first load instead; later appearances
    // refresh the list here.
    if (userRankView) userRankView->loadData();
}

void ContributionsHomeViewController::viewWillDisappear(bool) {
    if (pickview) pickview->removeFromSuperview();
    // The height stays 0 until the next themes answer sets it again in themesArrived.
    mainScrollV->setContentSize(hv::Size{screenWidth(), 0});
}

void ContributionsHomeViewController::myContribute() {
    Navigator::push(*this, kStoryboard, "MineHistoryTabVC");
}

void ContributionsHomeViewController::showTheme(int tag) {
    // The tag is an index into `themes`. The sign is tested before the cast, as a negative number
    // would turn into a huge unsigned one.
    if (tag < 0 || std::size_t(tag) >= themes.size()) return;
    Navigator::push<ContributionThemeViewController>(*this, kStoryboard, ContributionThemeViewController::kIdentifier,
                             [&](ContributionThemeViewController& theme) { theme.theme = themes[std::size_t(tag)]; });
}

void ContributionsHomeViewController::queryContributes() {
    ServerRequest::post(kThemesPath)
        .needsNetwork()
        .busy("數據加載中...")
        .loginOnExpiry()
        .send(this, &ContributionsHomeViewController::themesArrived);
}

void ContributionsHomeViewController::themesArrived(const hv::Json& answer) {
    const hv::Json* list = hv::jsonFind(answer, "contributeInfoList");
    themes = list ? hv::recordsFromJson<ContributeInfo>(*list) : std::vector<ContributeInfo>{};
    // The order matters: addSeg reads the strip's height, and the pages are placed by the bar's
    // lower edge.
    createThemeView();
    addSeg();
    // The pages are created once, so the rankings and the chosen period survive later answers,
    // which just move the pages as the strip grows or shrinks.
    if (!scrollV) buildPages();
    double top = segView->frame().maxY();
    scrollV->setFrame(hv::Rect(0, top, screenWidth(), screenHeight() - 100));
    mainScrollV->setContentSize(hv::Size{screenWidth(), scrollV->frame().maxY()});
    // Comes after buildPages because the answer is shown in `mineRankView`, which is created
    // there.
    queryMineRank();
}

void ContributionsHomeViewController::createThemeView() {
    double w = screenWidth();
    float d = themeSide(w);
    std::size_t n = themes.size();
    if (!themeV) {
        themeV = std::make_shared<hv::View>();
        mainScrollV->addSubview(themeV);
    }
    themeV->setFrame(hv::Rect(0, 0, w, themeStripHeight(w, n)));
    while (!themeV->subviews().empty()) themeV->subviews().back()->removeFromSuperview();

    long month = ContributePeriod::currentMonth().month;
    auto heading = std::make_shared<hv::Label>(hv::Rect(0, 0, w, 36));
    heading->setTextAlignment(hv::TextAlignment::Center);
    heading->setText(n > 0 ? hv::format("%li月主題", month) : hv::format("%li月暫無主題", month));
    themeV->addSubview(heading);

    for (std::size_t i = 0; i < n; ++i) {
        auto button = hv::Button::buttonWithType(hv::Button::Type::Custom);
        button->setTag(int(i));
        // Column is i % 4 and row is i / 4. With a side of 60, theme 5 sits in column 1, row 1, at
        // x = 30 + 90 = 120 and y = 46 + 70 = 116.
        button->setFrame(hv::Rect(30 + double(i % 4) * (d + 30), 46 + double(i / 4) * (d + 10), d + 5, d + 5));
        button->setTitle(themes[i].contributeSubject.value_or(""));
        button->setBackgroundColor(MixUtil::colorFromHexRGB("365898"));
        button->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this](hv::Control& sender) { showTheme(sender.tag()); }));
        themeV->addSubview(button);
    }
}

void ContributionsHomeViewController::addSeg() {
    hv::Rect frame(0, themeV->frame().size.height, screenWidth(), 30);
    // An existing bar is just moved, which keeps its selected tab.
    if (segView) {
        segView->setFrame(frame);
        return;
    }
    segView = std::make_shared<hv::View>(frame);
    segView->setBackgroundColor(MixUtil::colorFromHexRGB("FFA54F"));
    sgc = std::make_shared<SegmentButtonBar>(hv::Rect(0, 0, screenWidth(), 30));
    sgc->setBackgroundColor(MixUtil::colorFromHexRGB("FFA54F"));
    sgc->type = 1;
    sgc->delegate = std::dynamic_pointer_cast<SegmentButtonBarDelegate>(shared_from_this());
    sgc->textNormalColor = hv::Color::white();
    sgc->textSeletedColor = hv::Color::red();
    sgc->linColor = MixUtil::colorFromHexRGB("AB82FF");
    // The order of the titles fixes the indexes hVSegmentView receives: 0 for the employee page, 1
    // for the division page.
    sgc->loadTitleArray({"大咖排行", "產品處排行"});
    segView->addSubview(sgc);
    mainScrollV->addSubview(segView);
}

void ContributionsHomeViewController::buildPages() {
    double w = screenWidth(), h = screenHeight();
    auto self = std::static_pointer_cast<ContributionsHomeViewController>(shared_from_this());
    scrollV = std::make_shared<hv::ScrollView>(hv::Rect(0, segView->frame().maxY(), w, h - 100));
    scrollV->setScrollDelegate(std::weak_ptr<hv::ScrollViewDelegate>(self));
    scrollV->setPagingEnabled(true);
    // Two screens wide, with the employee page at x = 0 and the division page at x = w; the tab
    // and swipe handlers rely on these offsets.
    scrollV->setContentSize(hv::Size{2 * w, h - 100});
    userRankView = UserRankView::userRankViewWithFrame(hv::Rect(0, 0, w - 10, h - 150), self);
    scrollV->addSubview(userRankView);
    userRankView->loadData();
    deptRankView = DeptRankView::deptRankViewWithFrame(hv::Rect(w, 0, w, h - 100), self);
    deptRankView->chgBtn->addTarget(hv::ControlEvent::TouchUpInside,
                                    hv::guarded(this, [this](hv::Control&) { changCondition(); }));
    auto tap =
        std::make_shared<hv::TapGestureRecognizer>(hv::guarded(this, [this](hv::GestureRecognizer&) { labelClick(); }));
    deptRankView->topLab->addGestureRecognizer(tap);
    deptRankView->topLab->setUserInteractionEnabled(true);
    scrollV->addSubview(deptRankView);
    // Its lower edge, h - 158 + 58, meets the bottom of the page at h - 100. Sitting at x = 0, it
    // scrolls away with the employee page.
    mineRankView = MineRankView::mineRankViewWithFrame(hv::Rect(0, h - 158, w, 58));
    scrollV->addSubview(mineRankView);
    mainScrollV->addSubview(scrollV);
}

void ContributionsHomeViewController::queryMineRank() {
    ServerRequest::post(MineRankView::kPath).needsNetwork().loginOnExpiry().send(this, [this](const hv::Json& answer) {
        if (!mineRankView) return;
        const hv::Json* mine = hv::jsonFind(answer, "contributeUserInfo");
        // Without an own record an empty one is loaded, so an earlier rank does not linger.
        mineRankView->loadData(mine ? hv::recordFromJson<ContributeInfo>(*mine) : ContributeInfo{});
    });
}

void ContributionsHomeViewController::queryDeptRank() {
    if (!deptRankView) return;
    // Asks for whatever period the page shows at the moment; when it yields none, no request goes
    // out.
    if (auto period = deptRankView->shownPeriod()) deptRankView->queryDeptRank(*period);
}

void ContributionsHomeViewController::hVSegmentView(SegmentButtonBar&, std::size_t index) {
    // addSeg creates the bar before buildPages creates the pages, so the bar can exist while there
    // is nothing to scroll.
    if (!scrollV) return;
    if (index == 0) {
        scrollV->setContentOffset(hv::Point{0, 0}, true);
        return;
    }
    scrollV->setContentOffset(hv::Point{screenWidth(), 0}, true);
    queryDeptRank();
}

void ContributionsHomeViewController::scrollViewDidScroll(hv::ScrollView& scrollView) {
    if (&scrollView != scrollV.get()) return;
    // Only exact page positions count: at width 390, offset 390 gives 1 and selects the second
    // tab, while 195 gives 0.5 and changes nothing.
    double page = scrollView.contentOffset().x / screenWidth();
    if (page == 1) {
        sgc->selectedSegmentIndex(1);
        queryDeptRank();
    } else if (page == 0) {
        sgc->selectedSegmentIndex(0);
    }
}

void ContributionsHomeViewController::changCondition() {
    auto& button = *deptRankView->chgBtn;
    // The title names the mode the next tap switches to. Tapping "年度" offers years and leaves "月度"
    // on the button; the shown period changes only once a choice is confirmed.
    if (button.currentTitle() == "年度") {
        button.setTitle(std::string("月度"));
        openPicker(true);
    } else {
        button.setTitle(std::string("年度"));
        openPicker(false);
    }
}

// Reopens the sheet for the current mode without switching it: a button reading "月度" means years
// are being picked.
void ContributionsHomeViewController::labelClick() { openPicker(deptRankView->chgBtn->currentTitle() == "月度"); }

void ContributionsHomeViewController::openPicker(bool years) {
    int year = ContributePeriod::currentMonth().year;
    std::vector<std::string> yearTitles, monthTitles;
    // Newest first, three years in all: 2026, 2025 and 2024 when the current year is 2026.
    for (int y = year; y >= year - 2; --y) yearTitles.push_back(hv::format("%zi年", y));
    for (int m = 1; m <= 12; ++m) monthTitles.push_back(hv::format("%2zi月", m));
    std::vector<std::vector<std::string>> wheels{yearTitles};
    if (!years) wheels.push_back(monthTitles);
    // A sheet still open is taken away first, so two never overlap.
    if (pickview) pickview->removeFromSuperview();
    pickview = PickerSheet::make();
    // Named by the period it picks for the department ranking.
    pickview->setWheelName(years ? "年度排行" : "月度排行");
    pickview->setConfirmTitle(PickerSheet::kPeriodConfirmTitle);
    pickview->setWheels(std::move(wheels), hv::guarded(this, [this](const PickerSheet::Choice& c) {
                            periodChosen(c.joined());
                        }));
    pickview->show();
}

void ContributionsHomeViewController::periodChosen(const std::string& resultString) {
    auto chosen = ContributePeriod::parse(resultString);
    if (!chosen || !deptRankView) return;
    ContributePeriod now = ContributePeriod::currentMonth();
    // A whole year is measured against the current year alone, so the month is cleared before the
    // comparisons below.
    if (chosen->isYear()) now.month = 0;
    if (chosen->isFuture(now)) {
        // A month still to come: the label and the list keep their period.
        deptRankView->chgBtn->setTitle(std::string("年度"));
        return;
    }
    deptRankView->leftBtn->setEnabled(chosen->hasPrevious(now));
    deptRankView->rightBtn->setEnabled(chosen->hasNext(now));
    // Set before the query, since queryDeptRank takes no argument and asks the page for the period
    // it shows.
    deptRankView->topLab->setText(resultString);
    queryDeptRank();
}
