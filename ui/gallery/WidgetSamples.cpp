/*
 * Registers gallery samples that share one screen class, SampleController, and differ in the
 * builder function they pass to it. Opening a sample runs its builder from viewDidLoad; the
 * builder creates a widget, connects it to a small listener, data source or closure, and adds it
 * to the view. Callbacks come back through a raw pointer to the controller and end in report,
 * which rewrites the status line. Objects that widgets hold only weakly go into the controller's
 * keep list, or they would be gone when the builder returns.
 */
#include "ui/gallery/WidgetSamples.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"
#include "ui/bars/PeriodToolBar.h"
#include "ui/chart/LineChartView.h"
#include "ui/forms/TextGridBuilder.h"
#include "ui/gallery/WidgetGallery.h"
#include "ui/menus/FilterSection.h"
#include "ui/menus/FilterPanel.h"
#include "ui/menus/DropdownMenuController.h"
#include "ui/placeholders/NoDataCell.h"
#include "ui/placeholders/NoNetworkView.h"

using hv::Rect;

namespace {

// A sample screen: a title, the widget the builder adds, and a status line at the
// bottom that tells what the widget reported last.
class SampleController : public hv::ViewController {
public:
    using Build = std::function<void(SampleController&)>;
    SampleController(std::string title, Build build) : title_(std::move(title)), build_(std::move(build)) {}

    void viewDidLoad() override {
        setTitle(title_);
        view()->setBackgroundColor(hv::Color::white());
        // Created before the builder runs, because a builder may call report at once, as the line
        // chart does. It joins the view only afterwards, which places it in front of the widget.
        status = std::make_shared<hv::Label>(Rect(10, hv::Screen::mainSize().height - 150, width() - 20, 60));
        // Zero lifts the line limit, which the filter panel's report needs: one line for the tap
        // and one for each section.
        status->setNumberOfLines(0);
        build_(*this);
        view()->addSubview(status);
    }
    double width() const { return hv::Screen::mainSize().width; }
    // Usable only after viewDidLoad has created the label; status is null until then.
    void report(const std::string& text) { status->setText(text); }

    std::shared_ptr<hv::Label> status;
    std::vector<std::shared_ptr<void>> keep;  // delegates and data sources the widgets hold weakly

private:
    std::string title_;
    Build build_;
};

// The name serves both as the gallery key and as the screen's title.
void addSample(const std::string& name, SampleController::Build build) {
    WidgetGallery::add(name, [name, build] { return std::make_shared<SampleController>(name, build); });
}

std::string join(const std::vector<std::string>& parts, const char* sep = ", ") {
    std::string out;
    // The separator depends on whether out is still empty, so {"a", "b"} gives "a, b" but {"",
    // "b"} gives just "b".
    for (const auto& p : parts) out += (out.empty() ? "" : sep) + p;
    return out;
}

// --- period bar

struct DateBarListener : PeriodToolBarDelegate {
    // Raw, because the controller owns this listener through keep; a shared pointer back would
    // keep both alive forever.
    SampleController* screen;
    explicit DateBarListener(SampleController* s) : screen(s) {}
    void hvDateToolBarChange(PeriodToolBar&, int year, int month) override {
        screen->report("年月: " + std::to_string(year) + "-" + std::to_string(month));
    }
    void hvDateToolBarFrameChange(PeriodToolBar&, double height) override {
        screen->report("日期條高度: " + std::to_string(static_cast<int>(height)));
    }
    void hvDateToolBarYearChange(PeriodToolBar&, int year) override { screen->report("年份: " + std::to_string(year)); }
};

void dateBar(SampleController& s, const std::string& type) {
    auto bar = PeriodToolBar::hvDateToolBar(type, hv::Date::now());
    bar->setType(type);
    // The range type also needs limits: from month 7 of the year before the bar's year up to the
    // bar's own month. A bar at 2016, month 3 gets 2015-7 to 2016-3.
    if (type == "S") {
        int year = bar->year();
        bar->startYear = year - 1;
        bar->startMonth = 7;
        bar->endYear = year;
        bar->endMonth = bar->month();
    }
    auto listener = std::make_shared<DateBarListener>(&s);
    s.keep.push_back(listener);
    // Connected before the frame and layout calls, so a height or date reported during them
    // reaches the status line.
    bar->setToolDelegate(listener);
    bar->setFrame(Rect(0, 0, s.width(), PeriodToolBar::kClosedHeight));
    bar->layoutSubviews();
    s.view()->addSubview(bar);
}

// --- grid

void grid(SampleController& s) {
    auto builder = TextGridBuilder::create();
    // The first record is the heading row, with index 0, which is the index the colour call below
    // uses.
    builder->addRecord({"名次", "事業處", "投稿數"});
    builder->setTextColor(hv::Color::rgb(75, 55, 39), hv::Color::rgb(220, 230, 243), 0);
    const std::vector<std::vector<std::string>> rows = {
        {"1", "資訊處", "42"}, {"2", "人資處", "35"}, {"3", "總務處", "28"}, {"4", "工會", "17"}};
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // One action name per column. Only "showDivision" is registered on the target below, so
        // the middle column is the one that reports taps.
        builder->addRecord(rows[i], {"no_action", "showDivision", "no_action"});
        // The heading holds index 0, so data record i has index i + 1: i = 1 gives 2. The first
        // data record, index 1, gets no call.
        if (i > 0) builder->setTextColor(std::nullopt, std::nullopt, static_cast<long>(i + 1));
    }
    builder->setBorderColor(hv::Color::rgb(200, 200, 200));
    auto target = std::make_shared<TextGridViewActionTarget>();
    SampleController* screen = &s;
    // The tag is 10000 + 100 x row + column, with the heading as row 0: tapping "人資處", in row 2
    // and column 1, reports tag 10201.
    target->addAction("showDivision", [screen](hv::Button& cell) {
        screen->report("點擊了: " + cell.titleForState(hv::ControlState::Normal).value_or("") + " (tag " +
                       std::to_string(cell.tag()) + ")");
    });
    builder->setActionTarget(target);
    // Called once records, colours and the action target are all set. Nothing goes into keep,
    // since the grid view itself holds its builder.
    auto view = builder->startCreatWithWidths({60, 160, 100}, {20, 20});
    s.view()->addSubview(view);
}

// --- drop-down menu

struct MenuListener : DropdownMenuDelegate {
    SampleController* screen;
    explicit MenuListener(SampleController* s) : screen(s) {}
    void dropdownSelectedLeftIndex(const std::string& index, const std::vector<std::string>& values) override {
        screen->report("菜單 " + index + ": " + join(values, "-"));
    }
};

void dropdownMenu(SampleController& s) {
    ConditionMenuItems categories;
    categories.list = ConditionMenuText::list({"全部分類", "美食", "購物", "休閒"});
    // Runs parallel to the category list, so it needs one entry per category, in the same order.
    // The empty first and last entries belong to "全部分類" and "休閒", which have no second level.
    categories.subLists = std::vector<ConditionMenuList>{
        {}, ConditionMenuText::list({"全部", "中餐", "西餐", "甜點"}), ConditionMenuText::list({"全部", "服飾", "電器"}),
        {}};
    ConditionMenuItems circles;
    circles.list = ConditionMenuText::list({"全城", "園區北", "園區南"});
    ConditionMenuItems sorts;
    sorts.list = ConditionMenuText::list({"默認排序", "人氣最高", "距離最近", "評價最好"});
    // Each title repeats the first entry of its list, and the titles stand in the same order as
    // the lists after them.
    auto menu = DropdownMenuController::initDropdownMenuWithFrame(Rect(0, 0, s.width(), 40), {"全部分類", "全城", "默認排序"},
                                                           {categories, circles, sorts});
    auto listener = std::make_shared<MenuListener>(&s);
    s.keep.push_back(listener);
    menu->setDelegate(listener);
    // The menu is a controller of its own, so the sample adopts it as a child; that keeps it alive
    // while its view is on screen.
    s.addChildViewController(menu);
    s.view()->addSubview(menu->view());
}

// --- line chart

struct ChartData : LineChartViewDataSource, LineChartViewDelegate {
    std::vector<double> values{62, 75, 58, 90, 81, 96};
    std::optional<long> numberOfLineChartInView(LineChartView&) override { return 1; }
    std::optional<long> numberOfDotInLineChartView(LineChartView&, long) override {
        return static_cast<long>(values.size());
    }
    // The index is not checked: dot must lie between 0 and the count given by
    // numberOfDotInLineChartView, less one.
    std::optional<double> valueOfDot(LineChartView&, long dot) override { return values[dot]; }
    std::optional<std::string> titleOfDot(LineChartView&, long dot) override {
        // Dots count from 0 and months from 1, so dot 0 is labelled "1月" and dot 5 "6月".
        return std::to_string(dot + 1) + "月";
    }
    std::optional<std::string> infoOfDot(LineChartView&, long dot) override {
        return std::to_string(static_cast<int>(values[dot]));
    }
};

void lineChart(SampleController& s) {
    auto chart = LineChartView::initWithFrame(Rect(0, 10, s.width(), 240));
    auto data = std::make_shared<ChartData>();
    // One object is both data source and delegate, so a single entry in keep covers both roles.
    s.keep.push_back(data);
    chart->minValue = 20;
    chart->maxValue = 100;
    chart->dotRadius = 4;
    chart->lineWith = 4;
    chart->setDataSource(data);
    chart->setDelegate(data);
    s.view()->addSubview(chart);
    // Loads the dots after the value range, sizes and data source are set; describe is then read
    // from the loaded chart.
    chart->reloadDataWithAnimate(false);
    s.report(chart->describe());
}

// --- filter panel

struct FilterListener : FilterPanelDelegate {
    SampleController* screen;
    std::vector<std::shared_ptr<FilterSection>> models;
    explicit FilterListener(SampleController* s) : screen(s) {}
    // Told before the button changes state, so it names the tap and the choices so far.
    void didClickAtModel(const std::shared_ptr<FilterSection>& model) override {
        std::string text = "點擊了 " + model->title + ": " + model->clickedButtonText;
        for (const auto& m : models) text += "\n" + m->title + ": " + join(m->getFilterResult());
        screen->report(text);
    }
};

void filterPanel(SampleController& s) {
    auto color = FilterSection::initElement({"紅色", "藍色", "黑色"}, FilterSection::Single);
    color->title = "顏色";
    auto size = FilterSection::initElement({"S", "M", "L", "XL"}, FilterSection::Multiple);
    size->title = "尺碼";
    auto pick = FilterSection::initElement({"+", "+"}, FilterSection::Pick);
    pick->title = "贈品";
    pick->choices = {"保溫杯", "雨傘", "帆布袋"};
    auto panel = FilterPanel::initWithFrame(Rect(0, 0, s.width(), 380));
    auto listener = std::make_shared<FilterListener>(&s);
    // The listener and the panel share the same section objects, so the listener reads the current
    // choices from them without asking the panel.
    listener->models = {color, size, pick};
    s.keep.push_back(listener);
    panel->setDelegate(listener);
    panel->setFilterModels(listener->models);
    s.view()->addSubview(panel);
}

// --- placeholders

struct EmptyList : hv::TableViewDataSource {
    // One row although the list is empty, because that row is the placeholder cell itself.
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return 1; }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath) override {
        auto cell = NoDataCell::noDataCellWithTableView(table);
        cell->noDataStrLabel()->setText("暫無申訴記錄");
        return cell;
    }
};

void emptyList(SampleController& s) {
    auto source = std::make_shared<EmptyList>();
    s.keep.push_back(source);
    auto table = std::make_shared<hv::TableView>(Rect(0, 0, s.width(), 300));
    table->setDataSource(source);
    s.view()->addSubview(table);
    table->reloadData();
}

void noNetwork(SampleController& s) {
    // Shared so that copies of the block count together; an int captured by value could not be
    // changed in this lambda. The increment comes first, so the first tap reports 1.
    auto count = std::make_shared<int>(0);
    SampleController* screen = &s;
    auto panel = NoNetworkView::NoNetworkViewWithBtnBlock([screen, count] {
        screen->report("重新加載 " + std::to_string(++*count) + " 次");
    });
    s.view()->addSubview(panel);
}

}  // namespace

void registerWidgetSamples() {
    // dateBar takes a type as well, so each variant needs a lambda to fit the builder signature;
    // the other builders are passed directly.
    addSample("日期條（月）", [](SampleController& s) { dateBar(s, "M"); });
    addSample("日期條（區間）", [](SampleController& s) { dateBar(s, "S"); });
    addSample("日期條（年）", [](SampleController& s) { dateBar(s, "Y"); });
    addSample("表格", grid);
    addSample("下拉條件菜單", dropdownMenu);
    addSample("折線圖", lineChart);
    addSample("篩選面板", filterPanel);
    addSample("空列表提示", emptyList);
    addSample("無網絡提示", noNetwork);
}
