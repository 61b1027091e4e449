/*
 * Supplies eight gallery pages, each a title paired with a builder function. Registration wraps
 * the pair in a factory; the page it makes runs the builder from viewDidLoad, once its result line
 * is in place. The builders create widgets with sample data, lay them out from the y they are
 * given, and connect them to the page's shared Reports object, either as a delegate or through
 * callbacks that hold it weakly. What a widget reports ends up as text in the result line.
 */
#include "ui/gallery/WidgetSamplePages.h"

#include <functional>
#include <string>
#include <vector>

#include "core/CampusCalendar.h"
#include "platform/foundation/DateFormatter.h"
#include "platform/ui/Application.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextView.h"
#include "platform/ui/ViewController.h"
#include "platform/ui/Window.h"
#include "ui/bars/StageProgressBar.h"
#include "ui/bars/FlatSegmentedControl.h"
#include "ui/bars/SegmentButtonBar.h"
#include "ui/bars/PeriodSinceToolBar.h"
#include "ui/calendar/RecordsCalendarView.h"
#include "ui/controls/StepperField.h"
#include "ui/controls/TrailingImageButton.h"
#include "ui/controls/LeadingImageButton.h"
#include "ui/controls/UnreadDotButton.h"
#include "ui/fields/FormTextField.h"
#include "ui/fields/FormTextView.h"
#include "ui/fields/LinkTextView.h"
#include "ui/gallery/WidgetGallery.h"
#include "ui/pickers/PickerSheet.h"

namespace hv {
namespace {

std::string dayText(Date d) { return DateFormatter("yyyy-MM-dd").format(d); }

std::shared_ptr<Button> makeButton(const std::string& title, Rect frame, std::function<void()> action) {
    auto b = Button::buttonWithType(Button::Type::System);
    b->setTitle(title);
    b->setFrame(frame);
    // The control passed by the event is dropped, so callers can supply a plain closure without
    // parameters.
    b->addTarget(ControlEvent::TouchUpInside, [action = std::move(action)](Control&) { action(); });
    return b;
}

// Receives every widget's reports and writes them into the page's result line.
struct Reports : SegmentButtonBarDelegate, RecordsCalendarViewDelegate, PeriodSinceToolBarDelegate, LinkTextViewDelegate {
    // Weak, because the page's view holds the label. Once the label is gone, say does nothing.
    std::weak_ptr<Label> result;
    void say(const std::string& text) {
        if (auto l = result.lock()) l->setText(text);
    }
    void hVSegmentView(SegmentButtonBar&, std::size_t index) override { say("選了第" + std::to_string(index) + "項"); }
    void calendarViewDidDateSelected(RecordsCalendarView&, Date d) override { say("已選日期: " + dayText(d)); }
    bool answersHaveEvent() const override { return true; }
    // Tests the last character of the unpadded day number: 5, 10, 15, 20, 25 and 30 answer true,
    // while 1 and 31 answer false.
    bool calendarHaveEvent(RecordsCalendarView&, Date d) override {
        // Sample records: every fifth day has punch-card records.
        return DateFormatter("d").format(d).back() == '5' || DateFormatter("d").format(d).back() == '0';
    }
    // The cast drops any fraction, so a height of 390.5 is shown as 390.
    void calendarviewChanged(RecordsCalendarView& v) override { say("日曆高度: " + std::to_string(int(v.viewHeight()))); }
    void whDateToolBarChange(PeriodSinceToolBar&, int y, int m) override {
        say("年月: " + std::to_string(y) + "年" + std::to_string(m) + "月");
    }
    void whDateToolBarFrameChange(PeriodSinceToolBar&, double h) override { say("年月條高度: " + std::to_string(int(h))); }
    void whDateToolBarYearChange(PeriodSinceToolBar&, int y) override { say("年份: " + std::to_string(y) + "年"); }
    void clickLinkTextView(const std::string& link) override { say("打開鏈接: " + link); }
    void selectedPush(LinkTextView&) override { say("點擊了文字"); }
};

// A page whose content comes from a function instead of a subclass. It owns what the builder's
// widgets and callbacks need for as long as the page lives.
class GalleryPage : public ViewController {
public:
    GalleryPage(std::string name, std::function<void(GalleryPage&, View&, double& y)> build)
        : name_(std::move(name)), build_(std::move(build)) {}

    void viewDidLoad() override {
        setTitle(name_);
        view()->setBackgroundColor(Color::white());
        auto result = std::make_shared<Label>(Rect(8, 70, Screen::mainSize().width - 16, 20));
        view()->addSubview(result);
        // Must come before build_, so that a widget reporting while it is being set up already
        // finds the label.
        reports->result = result;
        // The result line covers 70 to 90, so content begins 10 below it. The builders here read y
        // as their top edge and leave it unchanged.
        double y = 100;
        build_(*this, *view(), y);
    }

    // The page holds the strong reference. Callbacks capture weak ones and stay silent after the
    // page is gone.
    std::shared_ptr<Reports> reports = std::make_shared<Reports>();
    std::vector<std::shared_ptr<void>> keep;  // sheets and views made on demand

private:
    std::string name_;
    std::function<void(GalleryPage&, View&, double&)> build_;
};

using Builder = std::function<void(GalleryPage&, View&, double&)>;

double width() { return Screen::mainSize().width; }

void fields(GalleryPage& page, View& root, double& y) {
    auto number = std::make_shared<FormTextField>(Rect(8, y, width() - 16, 44));
    number->setLeftText("工號");
    number->setPlaceholder("請輸入工號");
    root.addSubview(number);
    auto reason = std::make_shared<FormTextView>(Rect(8, y + 60, width() - 16, 31));
    reason->leftLabel()->setText("請假事由:");
    reason->setPlaceholderText("請輸入請假事由");
    root.addSubview(reason);
    // Weak references keep the button's closure from prolonging the life of the two fields beside
    // it; the handler gives up if either has gone.
    std::weak_ptr<FormTextField> weakField = number;
    std::weak_ptr<FormTextView> weakView = reason;
    std::weak_ptr<Reports> reports = page.reports;
    root.addSubview(makeButton("檢查", Rect(8, y + 200, 80, 30), [weakField, weakView, reports] {
        auto f = weakField.lock();
        auto v = weakView.lock();
        if (!f || !v) return;
        // The alert takes its parent as a shared pointer, which is obtained from the superview
        // itself; a field that is in no view passes null.
        if (f->text().empty()) f->hvTextAlertTextShow("請輸入工號！", f->superview() ? f->superview()->shared_from_this() : nullptr);
        else f->hvTextAlertTextHidden();
        if (v->textView()->text().empty()) v->placehoderShow();
        else v->placehoderHidden();
        v->setTextViewSize();
        // Read after setTextViewSize, so the reported height is the one that call leaves, not the
        // height before the check.
        if (auto r = reports.lock()) r->say("事由高度: " + std::to_string(int(v->textViewHeight())));
    }));
}

void segments(GalleryPage& page, View& root, double& y) {
    auto control = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"每日", "本周", "本月", "區間"});
    control->setFrame({8, y, width() - 16, 36});
    std::weak_ptr<Reports> reports = page.reports;
    control->addTarget(ControlEvent::ValueChanged, [reports](Control& c) {
        // The cast holds because this handler is attached only to the FlatSegmentedControl created
        // above.
        auto& seg = static_cast<FlatSegmentedControl&>(c);
        if (auto r = reports.lock()) r->say("分段: " + seg.titleForSegmentAtIndex(std::size_t(seg.selectedSegmentIndex())));
    });
    root.addSubview(control);
    auto bar = std::make_shared<SegmentButtonBar>(Rect(0, y + 50, width(), 40));
    bar->textNormalColor = Color::gray();
    bar->textSeletedColor = Color::rgb(3, 122, 255);
    bar->linWidth = 80;
    bar->delegate = page.reports;
    root.addSubview(bar);
    // Titles are loaded last, when the colours, line width, delegate and parent view are already
    // set for whatever the bar does with them.
    bar->loadTitleArray({"大咖排行", "產品處排行"});
}

void calendar(GalleryPage& page, View& root, double& y) {
    auto cal = RecordsCalendarView::fromInterfaceFile(Rect(0, y, width(), 390));
    cal->delegate = page.reports;
    root.addSubview(cal);
    cal->layoutIfNeeded();
    // Set after the delegate is connected and the first layout has run, so any report the change
    // causes can reach the result line.
    cal->setCurrentDate(Date::now());
}

void yearBar(GalleryPage& page, View& root, double& y) {
    auto start = CampusCalendar::read("2014", "yyyy");
    // If the text cannot be read as a date, the bar is created from the current date instead;
    // startYear stays 2014 either way.
    auto bar = PeriodSinceToolBar::whDateToolBar("Y", start.value_or(Date::now()));
    bar->type = "Y";
    bar->startYear = 2014;
    bar->toolDelegate = page.reports;
    bar->setFrame({0, y, width(), 44});
    root.addSubview(bar);
    // layoutIfNeeded acts only on a pending layout, so one is requested first. It then runs with
    // the type, start year and frame set above.
    bar->setNeedsLayout();
    bar->layoutIfNeeded();
}

void pickers(GalleryPage& page, View& root, double& y) {
    std::weak_ptr<Reports> reports = page.reports;
    // A raw pointer, because the closures live in buttons under the page's own view: a shared
    // pointer would form a cycle from page to view to button to closure and back. The closures
    // must therefore not outlive the page.
    GalleryPage* host = &page;
    auto say = [reports](const std::string& text) {
        if (auto r = reports.lock()) r->say(text);
    };
    // Each button opens a fresh sheet the page keeps: a plain one at the window's bottom,
    // a titled one over the dimmed page.
    auto open = [host](const std::string& title) {
        auto sheet = PickerSheet::make({}, title);
        sheet->setConfirmTitle(PickerSheet::kPeriodConfirmTitle);
        // Each tap adds another sheet and none is removed, so a sheet stays alive after the
        // handler returns, until the page itself is destroyed.
        host->keep.push_back(sheet);
        return sheet;
    };
    // Builds a handler that puts the given prefix before the joined choice, so the wheel and group
    // sheets can share one reporting path.
    auto reportAs = [say](std::string prefix) {
        return [say, prefix](const PickerSheet::Choice& c) { say(prefix + c.joined()); };
    };
    auto reportDay = [say](std::string prefix) {
        return [say, prefix](Date d) {
            say(prefix + CampusCalendar::text(d, "yyyy-MM-dd"));  // the sheet picks campus days
            return true;
        };
    };
    root.addSubview(makeButton("選年月", Rect(8, y, 100, 30), [open, reportAs] {
        std::vector<std::string> years{"2016年", "2015年", "2014年"}, months;
        // One-digit months get a leading space to line up with the two-digit ones: m = 9 gives "
        // 9月" and m = 10 gives "10月".
        for (int m = 1; m <= 12; ++m) months.push_back((m < 10 ? " " : "") + std::to_string(m) + "月");
        auto sheet = open({});
        sheet->setWheels({years, months}, reportAs("選擇結果: "));
        sheet->show();
    }));
    root.addSubview(makeButton("選周", Rect(116, y, 100, 30), [open, reportAs] {
        auto sheet = open({});
        // Weeks are nested under their year, unlike the independent year and month wheels above:
        // 2016 brings weeks 1 to 3, 2015 brings weeks 51 and 52.
        sheet->setGroups({{"2016年", {"第1周", "第2周", "第3周"}}, {"2015年", {"第51周", "第52周"}}},
                         reportAs("選擇結果: "));
        sheet->show();
    }));
    root.addSubview(makeButton("選日期", Rect(224, y, 100, 30), [open, reportDay] {
        auto sheet = open({});
        sheet->setDate(DatePicker::Mode::Date, reportDay("選擇結果: "));
        sheet->show();
    }));
    root.addSubview(makeButton("回調選性別", Rect(8, y + 40, 140, 30), [open, say, host] {
        auto sheet = open("選擇性別");
        sheet->setRows({"男", "女"}, [say](std::size_t, const std::string& text) { say("回調結果: " + text); });
        // Showing over the page needs the page itself, which is why this handler captures host
        // while those using show() do not.
        sheet->showOver(*host);
    }));
    root.addSubview(makeButton("回調選日期", Rect(156, y + 40, 140, 30), [open, reportDay, host] {
        auto sheet = open("選擇日期");
        sheet->setDate(DatePicker::Mode::Date, reportDay("回調結果: "));
        sheet->showOver(*host);
    }));
}

void linkedText(GalleryPage& page, View& root, double& y) {
    auto text = std::make_shared<LinkTextView>(Rect(8, y, width() - 16, 80));
    text->hvTextViewDelegate = page.reports;
    root.addSubview(text);
    // The sentence has one address with a scheme and one without, each followed by a space that
    // separates it from the Chinese punctuation.
    text->addLinkLabelWithCount("工會活動報名請見 http://union.campus.cn/act?id=12 ，食堂菜單見 www.campus.cn/menu 。");
}

void stepBar(GalleryPage&, View& root, double& y) {
    auto label = std::make_shared<Label>(Rect(8, y, 70, 20));
    label->setText("幫扶進度：");
    root.addSubview(label);
    // Starts at 60 and leaves 48 free on the right: on a screen 320 wide the bar is 212 wide and
    // ends at 272.
    auto bar = std::make_shared<StageProgressBar>(Rect(60, y + 20, width() - 108, 50));
    root.addSubview(bar);
    bar->setProgressArray({{"開立", 2}, {"簽核中", 2}, {"經管結報中", 1}, {"現金領取", 3}, {"結案", 3}});
}

void smallControls(GalleryPage& page, View& root, double& y) {
    auto msg = std::make_shared<UnreadDotButton>(Rect(8, y, 30, 35));
    msg->setImage(Image::named("xiaoxi"));
    msg->setTitle("消息");
    msg->setAccessibilityIdentifier("消息");
    root.addSubview(msg);
    std::weak_ptr<UnreadDotButton> weakMsg = msg;
    std::weak_ptr<Reports> reports = page.reports;
    root.addSubview(makeButton("切換未讀點", Rect(60, y, 120, 30), [weakMsg, reports] {
        auto m = weakMsg.lock();
        if (!m) return;
        if (m->isBadgeShown()) m->hideBadge();
        else m->showBadge();
        // The state is read again after the switch, so the message describes the dot as it is now.
        if (auto r = reports.lock()) r->say(m->isBadgeShown() ? "有未讀消息" : "沒有未讀消息");
    }));
    auto filter = std::make_shared<TrailingImageButton>(Rect(8, y + 50, 100, 28));
    filter->setTitle("篩選");
    filter->setImage(Image::named("filter"));
    root.addSubview(filter);
    auto left = std::make_shared<LeadingImageButton>(Rect(120, y + 50, 70, 28));
    left->setTitle("全選");
    left->setImage(Image::named("check"));
    root.addSubview(left);
    root.addSubview(StepperField::make(Rect(8, y + 90, 120, 30)));
}

}  // namespace
}  // namespace hv

void registerWidgetSamplePages() {
    using namespace hv;
    const std::vector<std::pair<std::string, Builder>> pages = {
        {"標籤輸入框與文本框", fields}, {"分段控件", segments}, {"月曆與周曆", calendar},
        {"年份條", yearBar},           {"選擇器", pickers},     {"鏈接文本", linkedText},
        {"進度條", stepBar},           {"小按鈕", smallControls},
    };
    // The init-captures copy both values into the factory. The copies are needed because pages is
    // destroyed when this function returns, while the factories stay in the gallery.
    for (const auto& [name, build] : pages)
        WidgetGallery::add(name, [name = name, build = build] { return std::make_shared<GalleryPage>(name, build); });
}
