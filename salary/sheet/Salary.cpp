/*
 * Draws a payslip from three constant tables: the figures, their captions and the buttons that
 * lead to the details of an item. The constructor builds all views once at fixed positions, in a
 * compact layout for a width of 320 and a regular one for other widths. reloadData then only
 * changes texts and button states, so it can be called again with another record. The tables are
 * tied together by line names and button tags, and taps are passed on to a weakly held delegate.
 */
#include "salary/sheet/Salary.h"

#include <algorithm>

#include "core/MixUtil.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "salary/records/EmpSalaryDetails.h"
#include "salary/sheet/SalaryDelegate.h"

namespace {

using Field = EmpSalaryDetails::Text EmpSalaryDetails::*;
using E = EmpSalaryDetails;

// Where a value stands in the value column.
enum class Slot { Whole, Left, Right, Bank };

// The name is the key under which the label is stored, so it has to be unique. y applies to the
// compact layout and yRegular to the regular one, while field points to the record's member that
// supplies the text.
struct ValueLine {
    const char* name;
    double y, yRegular;
    Field field;
    const char* unit;  // null: shown unchanged
    Slot slot;
};

// Two figures on one line share their y and take the slots Left and Right, as skillGive and
// specAllow do at 108. Lines are about 25 apart, the height of a label, so an inserted line means
// moving everything below it here, in kCaptions, in kItemButtons and in the footer, which starts
// at 810.
const ValueLine kValueLines[] = {
    {"workDays", 8, 8, &E::countDay, "天", Slot::Whole},
    {"baseSalary", 33, 33, &E::baseSal, "元", Slot::Whole},
    {"examAllow", 58, 58, &E::examPostAll, "元", Slot::Whole},
    {"proAllow", 83, 83, &E::businessAll, "元", Slot::Whole},
    {"skillGive", 108, 108, &E::abilityAdd, "元", Slot::Left},
    {"specAllow", 108, 108, &E::specialPostAll, "元", Slot::Right},
    {"skillAllow", 133, 133, &E::skillsAll, "元", Slot::Left},
    {"nightAllow", 133, 133, &E::supperAssistant, "元", Slot::Right},
    {"tempreture", 158, 158, &E::highTemperatureAll, "元", Slot::Left},
    {"teacher", 158, 158, &E::instructorHourPay, "元", Slot::Right},
    {"g1Time", 183, 183, &E::overtimeFir, "小時", Slot::Left},
    {"g1Money", 183, 183, &E::overtimePayFir, "元", Slot::Right},
    {"g3Time", 208, 208, &E::overtimeThr, "小時", Slot::Left},
    {"g3Money", 208, 208, &E::overtimePayThr, "元", Slot::Right},
    {"g2Time", 233, 233, &E::overtimeSen, "小時", Slot::Left},
    {"g2Money", 233, 233, &E::overtimePaySen, "元", Slot::Right},
    {"supply1", 258, 258, &E::addItemsFir, "元", Slot::Left},
    {"supply2", 258, 258, &E::addItemsSen, "元", Slot::Right},
    {"bonus1", 283, 283, &E::bonus1, "元", Slot::Whole},
    {"absentTime", 308, 308, &E::unworkDay, "小時", Slot::Left},
    {"absentFine", 308, 308, &E::unworkDeduct, "元", Slot::Right},
    {"leaveTime", 333, 333, &E::lavDay, "小時", Slot::Left},
    {"leaveMoney", 333, 333, &E::lavDeduct, "元", Slot::Right},
    {"illTime", 358, 358, &E::sickLavDay, "小時", Slot::Left},
    {"illMoney", 358, 358, &E::sickLavDeduct, "元", Slot::Right},
    {"treatTime", 383, 383, &E::medicalDay, "天", Slot::Left},
    {"treatMoney", 383, 383, &E::medicalDeduct, "元", Slot::Right},
    {"lateTime", 408, 408, &E::lateworkMin, "分钟", Slot::Left},
    {"lateMoney", 408, 408, &E::lateworkDeduct, "元", Slot::Right},
    {"cardExpTime", 433, 433, &E::swingCardExceptCount, "次", Slot::Left},
    {"cardExpMoney", 433, 433, &E::swingCardExceptDeduct, "元", Slot::Right},
    {"expectTotal", 458, 458, &E::shouldPaySalay, "元", Slot::Whole},
    {"medicalPaid", 483, 483, &E::medicalCliam, "元", Slot::Left},
    {"gongHuiMoney", 483, 483, &E::activityMoney, "元", Slot::Right},
    {"reduce1", 508, 508, &E::otherReduceItems, "元", Slot::Left},
    {"reduce2", 508, 508, &E::otherReduceItems2, "元", Slot::Right},
    {"insurance", 535, 533, &E::socialSecurityDeduct, "元", Slot::Left},
    {"fund", 535, 533, &E::housingFund, "元", Slot::Right},
    {"tax", 558, 558, &E::scottare, "元", Slot::Left},
    {"loan", 558, 558, &E::goodsDeduct, "元", Slot::Right},
    {"room", 583, 583, &E::dormtoryPay, "元", Slot::Left},
    {"food", 583, 583, &E::foodPay, "元", Slot::Right},
    {"actualTotal", 608, 608, &E::realPaySalary, "元", Slot::Whole},
    {"prizeShouldPay", 633, 633, &E::yearPrizeShouldPay, "元", Slot::Whole},
    {"prizeAddItems", 660, 658, &E::yearPrizeAddItems, "元", Slot::Left},
    {"prizeReduceItems", 660, 658, &E::yearPrizeReduceItems, "元", Slot::Right},
    {"prizeTax", 683, 683, &E::yearPrizeTax, "元", Slot::Whole},
    {"prizeRealPay", 708, 708, &E::yearPrizeRealPay, "元", Slot::Whole},
    {"mocaiLabel", 733, 733, &E::lotteryPrize, "元", Slot::Whole},
    {"bankName", 758, 758, &E::bank, nullptr, Slot::Bank},
    {"accountNo", 783, 783, &E::acctno, nullptr, Slot::Bank},
};

// The lines that hold two figures print them side by side in the value column, apart
// from their captions, and the tall 标准薪资 box spans two figures: each such figure is
// named by what it holds, so it reads with its caption.
struct HalfName {
    // Must equal a name in kValueLines letter for letter; an entry with any other text is never
    // looked up.
    const char* line;
    const char* name;
};

const HalfName kHalfNames[] = {
    {"baseSalary", "正常工作时间工资"}, {"examAllow", "考核岗位津贴"},
    {"skillGive", "技術(能)加给"},   {"specAllow", "特殊岗位津贴"},   {"skillAllow", "技能津贴"},
    {"nightAllow", "夜班津贴"},       {"tempreture", "高低温津贴"},     {"teacher", "讲师钟点费"},
    {"g1Time", "平日加班时数"},       {"g1Money", "平日加班工资"},      {"g3Time", "法定節假日上班时数"},
    {"g3Money", "法定節假日上班工资"}, {"g2Time", "休息日上班未補休时数"}, {"g2Money", "休息日上班未補休工资"},
    {"supply1", "補項1"},             {"supply2", "補項2"},             {"absentTime", "曠工時數"},
    {"absentFine", "曠工減項"},       {"leaveTime", "事假時數"},        {"leaveMoney", "事假減項"},
    {"illTime", "病假時數"},          {"illMoney", "病假減項"},         {"treatTime", "醫療期天數"},
    {"treatMoney", "醫療期減項"},     {"lateTime", "遲到早退"},         {"lateMoney", "遲到早退減項"},
    {"cardExpTime", "刷卡異常"},      {"cardExpMoney", "刷卡異常減項"}, {"medicalPaid", "醫療索賠"},
    {"gongHuiMoney", "代付工會活動款"}, {"reduce1", "減項1"},           {"reduce2", "減項2"},
    {"insurance", "社保"},            {"fund", "公积金代缴"},           {"tax", "个人所得税代缴款"},
    {"loan", "扣貨款"},               {"room", "住宿費"},               {"food", "伙食費"},
    {"prizeAddItems", "獎金加項"},    {"prizeReduceItems", "獎金減項"},
};

// The string_view makes this a comparison of characters, not of pointers. Null means the line has
// no entry, as with workDays, and buildLines then sets no accessibility label.
const char* halfName(std::string_view line) {
    for (const auto& half : kHalfNames)
        if (line == half.line) return half.name;
    return nullptr;
}

// The values are separate bits, so styles combine with |. kLeft counts only together with kBoxed,
// and kBoldRegular only in the regular layout.
enum CaptionStyle : unsigned { kPlain = 0, kBoxed = 1, kRed = 2, kLeft = 4, kTall = 8, kBoldRegular = 16 };

struct Caption {
    const char* text;
    double y, yRegular;
    double x, w, xRegular, wRegular;
    unsigned style;
};

// Some of these texts continue a button on the same line: at 183 the caption starts at x 90, right
// after the button with tag 101, which covers 8 to 86. A change to such a button's width or title
// therefore concerns its caption as well.
const Caption kCaptions[] = {
    {"正常工作天数", 8, 8, 8, 184, 8, 204, kPlain},
    {"标准薪资", 33, 33, 8, 33, 8, 36, kBoxed | kTall},
    {" 正常工作时间工资", 33, 33, 41, 146, 44, 160, kBoxed | kLeft},
    {" 考核岗位津贴(适用员级)", 58, 58, 41, 146, 44, 160, kBoxed | kLeft},
    {"职务津贴", 83, 83, 8, 184, 8, 204, kPlain},
    {"技术(能)加给/特殊岗位津贴", 108, 108, 8, 184, 8, 204, kPlain},
    {"高低温津贴/", 158, 158, 8, 82, 8, 82, kPlain},
    {"工资", 183, 183, 90, 60, 90, 60, kPlain},
    {"工资(原G3)", 208, 208, 120, 80, 130, 80, kPlain},
    {"工资(原G2)", 233, 233, 124, 80, 142, 80, kPlain},
    {"/减项", 308, 308, 90, 60, 90, 60, kPlain},
    {"/减项", 333, 333, 90, 60, 90, 60, kPlain},
    {"/减项", 358, 358, 90, 60, 90, 60, kPlain},
    {"/减项", 383, 383, 100, 60, 100, 60, kPlain},
    {"/减项", 408, 408, 90, 60, 90, 60, kPlain},
    {"/减项", 433, 433, 90, 60, 90, 60, kPlain},
    {"应 发 总 额", 458, 458, 8, 184, 8, 204, kBoxed},
    {"/公积金代缴", 535, 533, 80, 184, 80, 136, kPlain},
    {"个人所得税代缴款/", 558, 558, 8, 115, 8, 120, kPlain},
    {"代扣／", 583, 583, 64, 50, 70, 50, kRed},
    {"代扣", 583, 583, 162, 40, 176, 50, kRed},
    {"实 发 薪 资", 608, 608, 8, 184, 8, 204, kBoxed | kRed | kBoldRegular},
    {"應發獎金", 633, 633, 8, 184, 8, 184, kPlain},
    {"獎金稅", 683, 683, 8, 184, 8, 184, kPlain},
    {"實 發 獎 金", 708, 708, 8, 184, 8, 204, kBoxed | kRed},
    {"发薪银行:", 758, 758, 8, 100, 8, 100, kPlain},
    {"银行账号:", 783, 783, 8, 100, 8, 100, kPlain},
};

// Position and width differ by layout, but y is shared by both. tested and labelTested decide in
// reloadData whether the button works; mainCategoryNo, navigationTitle and type are what the
// delegate receives on a tap.
struct ItemButton {
    int tag;
    const char* title;
    double y;
    double x, w, xRegular, wRegular;
    Field tested;
    const char* labelTested;
    const char* mainCategoryNo;  // null: none
    const char* navigationTitle;
    int type;
};

// Tags must be unique, since they are the keys of buttons_ and the only link from a tapped button
// back to its entry.
const ItemButton kItemButtons[] = {
    {91, "技能津贴", 135, 8, 78, 8, 78, &E::skillsAll, "skillAllow", "K2", "技能津貼", 1},
    {61, "夜班津贴", 135, 90, 78, 90, 78, &E::supperAssistant, "nightAllow", "K1", "夜班津貼", 1},
    {71, "讲师钟点费", 160, 82, 90, 88, 90, &E::instructorHourPay, "teacher", "G1", "讲师钟点费", 1},
    {101, "平日加班", 185, 8, 78, 8, 78, &E::overtimeFir, "g1Time", "1", "平日加班", 2},
    {102, "法定節假日上班", 210, 8, 108, 8, 118, &E::overtimePayThr, "g3Time", "3", "法定節假日上班", 2},
    {103, "休息日上班未補休", 235, 8, 112, 8, 130, &E::overtimePaySen, "g2Time", "2", "休息日上班未補休", 2},
    {11, "補項1", 260, 8, 68, 8, 68, &E::addItemsFir, "supply1", "A1", "補項1", 1},
    {12, "補項2", 260, 80, 68, 80, 68, &E::addItemsSen, "supply2", "A2", "補項2", 1},
    {21, "獎金", 285, 8, 68, 8, 68, &E::bonus1, "bonus1", "B1", "獎金", 1},
    {104, "曠工時數", 310, 8, 78, 8, 78, &E::unworkDay, "absentTime", "Q", "曠工時數", 4},
    {105, "事假時數", 335, 8, 78, 8, 78, &E::lavDay, "leaveTime", "Y", "事假時數", 3},
    {106, "病假時數", 360, 8, 78, 8, 78, &E::sickLavDay, "illTime", "X", "病假時數", 3},
    {107, "醫療期天數", 385, 8, 88, 8, 88, &E::medicalDay, "treatTime", "O", "醫療期天數", 3},
    {108, "遲到早退", 410, 8, 78, 8, 78, &E::lateworkMin, "lateTime", "TS", "遲到早退", 5},
    {109, "刷卡異常", 435, 8, 78, 8, 78, &E::swingCardExceptCount, "cardExpTime", "UV", "刷卡異常", 6},
    {110, "醫療索賠", 486, 8, 68, 8, 74, &E::medicalCliam, "medicalPaid", "L1", "醫療索賠", 1},
    {81, "代付工會活動款", 486, 80, 108, 86, 118, &E::activityMoney, "gongHuiMoney", "H1", "代付工會活動款", 1},
    {31, "減項1", 510, 8, 68, 8, 68, &E::otherReduceItems, "reduce1", "C1", "減項1", 1},
    {32, "減項2", 510, 80, 68, 80, 68, &E::otherReduceItems2, "reduce2", "C2", "減項2", 1},
    {41, "社保", 535, 8, 68, 8, 68, &E::socialSecurityDeduct, "insurance", "D1", "社保", 1},
    {114, "扣貨款", 560, 122, 68, 130, 68, &E::goodsDeduct, "loan", "M1", "扣貨款", 1},
    {111, "住宿費", 585, 8, 54, 8, 58, &E::dormtoryPay, "room", nullptr, "住宿費", 7},
    {112, "伙食費", 585, 104, 54, 114, 58, &E::foodPay, "food", nullptr, "伙食費", 8},
    {51, "加項", 660, 8, 68, 8, 68, &E::yearPrizeAddItems, "prizeAddItems", "F1", "獎金加項", 1},
    {52, "減項", 660, 80, 68, 80, 68, &E::yearPrizeReduceItems, "prizeReduceItems", "F2", "獎金減項", 1},
    {113, "摸彩獎金", 738, 8, 78, 8, 78, &E::lotteryPrize, "mocaiLabel", "I1", "摸彩獎金", 1},
};

// The pointer leads into the constant table, so it stays valid for as long as the program runs.
const ItemButton* itemWithTag(int tag) {
    for (const auto& item : kItemButtons)
        if (item.tag == tag) return &item;
    return nullptr;
}

constexpr const char* kCalculationNote =
    "说明：标准薪资=正常工作时间工资+考核岗位津贴;　加班费计算基数=正常工作时间工资+考核岗位津贴+职务津贴;　"
    "时薪=加班费计算基数÷21.75÷8;  平日加班工资/小时=时薪×1.5;  法定假日上班工资/小时=时薪×3;  "
    "休息日上班未补休工资/小时=时薪×2; 以上内容（例如：加班时数等）如您有不明之处请于七日内向主管/当地人资查询！";
constexpr const char* kAnomalyHint = "        如有薪資數據異常可在頁面下方編輯並提交您的異常問題或直接致電我們。";

}  // namespace

Salary::Salary(hv::Rect frame) {
    setFrame(frame);
    // The layout follows the width of the screen, not that of the frame passed in. Both members
    // have to be set before the two build methods, which compute their positions from them.
    width_ = hv::Screen::mainSize().width;
    compact_ = width_ == 320;
    buildLines();
    buildFooter();
}

void Salary::buildLines() {
    const double captionSize = compact_ ? 13 : 14;
    const double valueSize = compact_ ? 11 : 13;
    // Left edge of the value column, which ends 8 before the right edge. At width 320 the column
    // is 320 - 195 - 8 = 117 wide and each half 58.5; at 375 it is 152 and each half 76.
    const double v = compact_ ? 195 : 215;
    const double column = width_ - v - 8;

    for (const auto& line : kValueLines) {
        double y = compact_ ? line.y : line.yRegular;
        hv::Rect rect;
        switch (line.slot) {
            case Slot::Whole: rect = hv::Rect(v, y, column, 25); break;
            case Slot::Left: rect = hv::Rect(v, y, column / 2, 25); break;
            case Slot::Right: rect = hv::Rect(v + column / 2, y, column / 2, 25); break;
            // Bank lines start at 116, beyond captions that end at 108, and reach to 8 before the
            // right edge. This gives a long account number more room than the value column would.
            case Slot::Bank: rect = hv::Rect(116, y, width_ - 124, 25); break;
        }
        auto label = std::make_shared<hv::Label>(rect);
        label->setFont(hv::Font::systemFontOfSize(valueSize));
        label->setTextAlignment(hv::TextAlignment::Right);
        // A thin line along the label's bottom edge underlines the figure. As a child of the label
        // it needs no position of its own on the sheet.
        if (line.slot != Slot::Bank) {
            auto rule = std::make_shared<hv::View>();
            rule->setFrame(hv::Rect(0, rect.height() - 1, rect.width(), 1));
            rule->setBackgroundColor(hv::Color::black());
            label->addSubview(rule);
        }
        if (const char* name = halfName(line.name)) label->setAccessibilityLabel(name);
        addSubview(label);
        // From here on the label is found by its line name, both in reloadData and in valueLabel.
        values_[line.name] = label;
    }

    for (const auto& caption : kCaptions) {
        double y = compact_ ? caption.y : caption.yRegular;
        double x = compact_ ? caption.x : caption.xRegular;
        double w = compact_ ? caption.w : caption.wRegular;
        // A tall box covers two lines of 25: the one at 33 reaches to 83 and so stands beside the
        // captions at 33 and 58.
        auto label = std::make_shared<hv::Label>(hv::Rect(x, y, w, (caption.style & kTall) ? 50 : 25));
        label->setText(caption.text);
        bool bold = !compact_ && (caption.style & kBoldRegular);
        label->setFont(bold ? hv::Font::boldSystemFontOfSize(14) : hv::Font::systemFontOfSize(captionSize));
        if (caption.style & kTall) label->setNumberOfLines(2);
        if (caption.style & kBoxed) {
            label->setBorderWidth(1);
            label->setBorderColor(hv::Color::black());
            label->setTextAlignment((caption.style & kLeft) ? hv::TextAlignment::Left : hv::TextAlignment::Center);
        }
        if (caption.style & kRed) label->setTextColor(hv::Color::red());
        addSubview(label);
    }

    for (const auto& item : kItemButtons) {
        auto button = hv::Button::buttonWithType(hv::Button::Type::System);
        button->setFrame(hv::Rect(compact_ ? item.x : item.xRegular, item.y, compact_ ? item.w : item.wRegular, 20));
        button->setTitle(item.title);
        button->titleLabel()->setFont(hv::Font::systemFontOfSize(captionSize));
        button->setBackgroundColor(tintColor());
        button->setTag(item.tag);
        MixUtil::setButtonType(*button);
        // The buttons are the sheet's own subviews, so the sheet outlives their actions.
        Salary* self = this;
        // The action keeps a plain pointer, because a shared one stored inside the button itself
        // would keep the button alive for good.
        const hv::Button* raw = button.get();
        button->addTarget(hv::ControlEvent::TouchUpInside, [self, raw](hv::Control&) { self->btnClick(*raw); });
        addSubview(button);
        buttons_[item.tag] = button;
    }

    // Dotted separators between the halves of the two-value lines.
    struct Separator {
        double y, h;
    };
    // Each span covers a run of lines with two figures: 108 plus 175 ends at 283, where the single
    // bonus1 line begins, and 308 plus 150 ends at 458, the line of expectTotal. The heights are
    // multiples of the line step of 25, so they change when a line joins or leaves a run.
    for (auto [y, h] : {Separator{108, 175}, Separator{308, 150}, Separator{483, 125}, Separator{658, 25}}) {
        auto dots = std::make_shared<hv::View>();
        dots->setFrame(hv::Rect(v + column / 2 + 2, y, 2, h));
        addSubview(dots);
    }
}

// The footer continues below the last value line, which ends at 783 + 25 = 808. Its upper part has
// fixed positions, while everything after the calculation note moves with the measured text
// heights.
void Salary::buildFooter() {
    descLabel_ = std::make_shared<hv::Label>(hv::Rect(8, 810, width_ - 16, 21));
    descLabel_->setText("以上數據如實發放，本人無異議：確認簽收");
    descLabel_->setTextColor(hv::Color::rgb(255, 127, 0));
    descLabel_->setFont(hv::Font::systemFontOfSize(14));
    descLabel_->setTextAlignment(hv::TextAlignment::Center);
    addSubview(descLabel_);

    signBtn_ = hv::Button::buttonWithType(hv::Button::Type::Custom);
    signBtn_->setFrame(hv::Rect(8, 833, width_ - 16, 25));
    signBtn_->setTitle("簽收");
    signBtn_->setTitle("已按下", hv::ControlState::Highlighted);
    signBtn_->setTintColor(hv::Color::red());
    signBtn_->setBackgroundColor(hv::Color::gray());
    signBtn_->setUserInteractionEnabled(true);
    addSubview(signBtn_);

    const hv::Font noteFont = hv::Font::systemFontOfSize(13);
    // Both texts are measured with the font and width their labels use, so the number of wrapped
    // lines is the same in measuring and in drawing.
    const double h1 = hv::TextMetrics::sizeOfText(kCalculationNote, noteFont, width_ - 16).height;
    const double h2 = hv::TextMetrics::sizeOfText(kAnomalyHint, noteFont, width_ - 16).height;
    auto note = std::make_shared<hv::Label>(hv::Rect(8, 858, width_ - 16, h1 + 23));
    note->setText(kCalculationNote);
    note->setTextColor(hv::Color::gray());
    note->setFont(noteFont);
    note->setNumberOfLines(0);
    addSubview(note);
    // The hint is placed by the measured height of the note's text plus 4, not by the note's
    // frame, which is 23 higher than that text.
    auto hint = std::make_shared<hv::Label>(hv::Rect(8, 858 + h1 + 4, width_ - 16, h2 + 23));
    hint->setText(kAnomalyHint);
    hint->setTextColor(hv::Color::gray());
    hint->setFont(noteFont);
    hint->setNumberOfLines(0);
    addSubview(hint);

    // With notes 160 and 32 high, the link starts at 858 + 160 + 32 + 12 = 1062 in the compact
    // layout and at 1060 in the regular one.
    const double linkY = 858 + h1 + h2 + (compact_ ? 12 : 10);
    telBtn_ = hv::Button::buttonWithType(hv::Button::Type::System);
    telBtn_->setFrame(hv::Rect(width_ - 188, linkY, 180, 30));
    telBtn_->setTitle("點此查詢相關咨詢電話>>>");
    telBtn_->setTitleColor(tintColor());
    telBtn_->titleLabel()->setFont(noteFont);
    telBtn_->titleLabel()->setTextAlignment(hv::TextAlignment::Right);
    Salary* self = this;
    telBtn_->addTarget(hv::ControlEvent::TouchUpInside, [self](hv::Control&) { self->telBtnClick(); });
    addSubview(telBtn_);
    auto underline = std::make_shared<hv::View>();
    // The line lies inside the lower part of the 30 high button, 4 above its bottom edge in the
    // compact layout and 6 in the regular one, to look like an underline of the title.
    underline->setFrame(hv::Rect(width_ - 188, linkY + (compact_ ? 26 : 24), 180, 1));
    underline->setBackgroundColor(tintColor());
    addSubview(underline);
}

void Salary::reloadData(const EmpSalaryDetails& record) {
    // A record without an employee number counts as empty. All lines are then cleared, and the
    // second loop disables every button because it finds no text.
    const bool filled = record.empNo.has_value();
    for (const auto& line : kValueLines) {
        const auto& value = record.*(line.field);
        // An absent value leaves its line empty rather than printing a placeholder.
        std::string text;
        // The unit is appended directly, so "3000" becomes "3000元". Bank name and account number
        // have a null unit and are shown as they are.
        if (filled && value) text = line.unit ? *value + line.unit : *value;
        // The [] access relies on buildLines having stored a label for each entry of this same
        // table; for an unknown name it would insert a null pointer and the call would go through
        // it.
        values_[line.name]->setText(std::move(text));
    }
    // This loop reads the texts just written, so it has to come after the first one; run earlier,
    // it would judge the buttons by the previous record.
    for (const auto& item : kItemButtons) {
        const auto& value = record.*(item.tested);
        const auto& shown = values_[item.labelTested]->text();
        // An item opens only when there is something to show: the value "0" disables it, and so
        // does an empty line, which also covers an absent value. A record with skillsAll "0"
        // therefore dims the button with tag 91.
        bool enabled = !(value && *value == "0") && !shown.empty();
        auto& button = buttons_[item.tag];
        button->setEnabled(enabled);
        button->setAlpha(enabled ? 1.0 : 0.4);
    }
}

// An unknown name gives null. The lookup uses find because [] would add an entry, which a const
// method may not do.
std::shared_ptr<hv::Label> Salary::valueLabel(const std::string& name) const {
    auto it = values_.find(name);
    return it == values_.end() ? nullptr : it->second;
}

std::shared_ptr<hv::Button> Salary::itemButton(int tag) const {
    auto it = buttons_.find(tag);
    return it == buttons_.end() ? nullptr : it->second;
}

void Salary::btnClick(const hv::Button& button) {
    const ItemButton* item = itemWithTag(button.tag());
    // Locking the weak pointer keeps the host alive for the length of the call. If it is gone, or
    // the tag has no entry, the tap does nothing.
    auto host = delegate.lock();
    if (!item || !host) return;
    // A std::string must not be built from a null pointer, so the code is set only when the table
    // has one. The buttons with tags 111 and 112 have none: the host gets nullopt and tells them
    // apart by type, 7 or 8.
    std::optional<std::string> code;
    if (item->mainCategoryNo) code = item->mainCategoryNo;
    host->btnClickWithMainCategoryNo(code, item->navigationTitle, item->type);
}

void Salary::telBtnClick() {
    // The sheet opens no screen by itself; without a living host the tap has no effect.
    if (auto host = delegate.lock()) host->pushToContUs();
}
