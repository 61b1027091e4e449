/*
 * Shows a credits record as a scrolling sheet with a table at its foot. The constructor walks down
 * the page with a running `y` and files each value label under a name; `reloadData` later writes
 * the record's figures through those names, so the names in both places must agree. A new record
 * takes two steps, `setEduDic` and then `reloadData`, which also copies the special credits that
 * the table callbacks read. The table is sized to its rows and the content height grows with it.
 */
#include "profile/credits/EducationView.h"

#include <cstdlib>
#include <iomanip>
#include <sstream>

#include "platform/ui/Font.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableViewCell.h"
#include "profile/credits/EducationScore.h"
#include "profile/credits/SpecialCredit.h"

namespace {

// The prefix builds both the label names and the record's field names: "zz" gives zzZrl, zzSj,
// zzSrl and zzStatus. A prefix that differs from the fields of EducationScore would break the
// lookup in `reloadData`.
struct Category {
    const char* prefix;
    const char* caption;
};
// The six categories in the server's order.
constexpr Category kCategories[] = {{"zz", "職責課程"}, {"zcg", "專長課程"}, {"tgi", "通識課程"},
                                    {"xl", "學歷教育"}, {"js", "技術課程"}, {"iexy", "IE學院"}};
constexpr double kLine = 30;

// Anything but exactly "1" counts as not met, an empty state included.
const char* metOrNot(const std::string& status) { return status == "1" ? "達標" : "不達標"; }

// "85.5" -> "85.50%": the number at the start of the text, 0 when there is none
// (a share, not an amount of money).
std::string percentText(const std::string& figure) {
    // Rounds to two decimals, so "99.999" reads "100.00%".
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << static_cast<double>(std::strtof(figure.c_str(), nullptr)) << '%';
    return text.str();
}

}  // namespace

// The table takes weak pointers to the view, which can be made only once a shared pointer owns it,
// so this cannot happen in the constructor. A view made by the constructor alone has a table
// without data source or delegate. Weak pointers also avoid a cycle, as the view owns the table.
std::shared_ptr<EducationView> EducationView::create(hv::Rect frame) {
    auto view = std::make_shared<EducationView>(frame);
    view->table_->setDataSource(std::weak_ptr<hv::TableViewDataSource>(view));
    view->table_->setDelegate(std::weak_ptr<hv::TableViewDelegate>(view));
    return view;
}

EducationView::EducationView(hv::Rect frame) : hv::ScrollView(frame) {
    const double W = hv::Screen::mainSize().width;
    // Five columns: caption, first figure, actual, third, state.
    const double captionW = 90, column = (W - 20 - captionW) / 4;
    // On a screen 375 wide a column measures (375 - 20 - 90) / 4 = 66.25. Column 0 starts at 10,
    // column 1 at 100 and column 4 at 298.75, ending at 365 to leave the same margin of 10 on the
    // right.
    auto at = [&](int col) { return col == 0 ? 10.0 : 10 + captionW + column * (col - 1); };
    auto cell = [&](int col, double y) { return hv::Rect(at(col), y, col == 0 ? captionW : column, kLine); };
    double y = 10;
    addLabel(cell(0, y), "應修學分");
    addValue("ysxss", cell(1, y));
    addLabel(cell(2, y), "總體結果");
    addValue("totalStatus", cell(3, y));
    y += kLine + 20;
    addLabel(cell(0, y), "層級");
    addLabel(cell(1, y), "實際");
    addLabel(cell(2, y), "結果");
    // These labels are called "groupFact" and so on, while the record's fields are `groupSj` and
    // so on; `reloadData` pairs them by hand.
    for (const char* level : {"group", "dept", "class"}) {
        y += kLine;
        std::string name = level;
        addLabel(cell(0, y), name == "group" ? "組級" : name == "dept" ? "部級" : "課級");
        addValue(name + "Fact", cell(1, y));
        addValue(name + "Status", cell(2, y));
    }
    y += kLine;
    addLabel(cell(0, y), "實際合計");
    addValue("totalFact", cell(1, y));
    y += kLine + 20;
    addLabel(cell(0, y), "類別");
    addLabel(cell(1, y), "應修");
    addLabel(cell(2, y), "實修");
    addLabel(cell(3, y), "剩餘");
    addLabel(cell(4, y), "狀態");
    for (const auto& category : kCategories) {
        y += kLine;
        std::string p = category.prefix;
        addLabel(cell(0, y), category.caption);
        addValue(p + "Zrl", cell(1, y));
        addValue(p + "Sj", cell(2, y));
        addValue(p + "Srl", cell(3, y));
        addValue(p + "Status", cell(4, y));
    }
    y += kLine;
    addLabel(cell(0, y), "合計");
    addValue("dabiao", cell(1, y));
    addValue("totalSj", cell(2, y));
    addValue("totalSrl", cell(3, y));
    addValue("totalState", cell(4, y));
    y += kLine + 20;
    addLabel(hv::Rect(10, y, W - 20, kLine), "專項學分");
    y += kLine;
    // The steps above put the table at y 520. Its height stays 0 until `reloadData` knows the
    // rows, and its own scrolling is off because the whole sheet scrolls instead.
    table_ = std::make_shared<hv::TableView>(hv::Rect(0, y, W, 0), hv::TableView::Style::Plain);
    table_->setScrollEnabled(false);
    table_->setAccessibilityIdentifier("專項學分");
    addSubview(table_);
    setContentSize(hv::Size{W, kSheetHeight});
}

std::shared_ptr<hv::Label> EducationView::addLabel(hv::Rect frame, const std::string& text) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(13));
    label->setText(text);
    addSubview(label);
    return label;
}

// A name may be used once only: a second label under it would replace the first in the map,
// leaving that one on screen but out of reach. This is why the overall total appears as both
// "totalFact" and "totalSj", and the overall state as "totalStatus" and "totalState".
void EducationView::addValue(const std::string& name, hv::Rect frame) { values_[name] = addLabel(frame, ""); }

// An unknown name throws `std::out_of_range` instead of adding an empty entry.
hv::Label& EducationView::label(const std::string& name) const { return *values_.at(name); }

void EducationView::reloadData() {
    // An empty record still overwrites the whole sheet: figures go blank, the percentage becomes
    // "0.00%" and the states show their not-met wording, so nothing of an earlier record remains.
    const EducationScore s = eduDic_.is_object() ? hv::recordFromJson<EducationScore>(eduDic_) : EducationScore{};
    label("ysxss").setText(s.ysxss);
    label("totalStatus").setText(metOrNot(s.totalStatus));
    label("groupFact").setText(s.groupSj);
    label("deptFact").setText(s.deptSj);
    label("classFact").setText(s.classSj);
    label("groupStatus").setText(metOrNot(s.groupStatus));
    label("deptStatus").setText(metOrNot(s.deptStatus));
    // The class level has no standard of its own to miss.
    label("classStatus").setText(s.classStatus == "1" ? "達標" : "無");
    label("totalFact").setText(s.totalSj);
    // Back to JSON so that the category figures can be read by a name put together at run time,
    // which struct members do not allow.
    const hv::Json fields = hv::recordToJson(s);
    for (const auto& category : kCategories) {
        std::string p = category.prefix;
        for (const char* figure : {"Zrl", "Sj", "Srl"}) label(p + figure).setText(hv::jsonText(fields, p + figure));
        label(p + "Status").setText(hv::jsonText(fields, p + "Status") == "1" ? "修滿" : "可修");
    }
    label("totalSrl").setText(s.totalSrl);
    label("dabiao").setText(percentText(s.dabiao));
    label("totalSj").setText(s.totalSj);
    label("totalState").setText(metOrNot(s.totalStatus));

    // Cleared first so that credits do not pile up over repeated loads; a value that is not an
    // array leaves no rows.
    specialScores_.clear();
    if (s.specialScores.is_array())
        for (const hv::Json& credit : s.specialScores) specialScores_.push_back(credit);
    // Three credits make a table 132 high and a content height of 1134. The rows must be stored
    // before the table reloads, since its callbacks count and read them.
    const double tableHeight = kRowHeight * static_cast<double>(specialScores_.size());
    hv::Rect t = table_->frame();
    table_->setFrame(hv::Rect(t.x(), t.y(), t.width(), tableHeight));
    table_->reloadData();
    setContentSize(hv::Size{hv::Screen::mainSize().width, tableHeight + kSheetHeight});
}

hv::TableViewCellPtr EducationView::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("SpecialClassCell");
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Value1, "SpecialClassCell");
    // An entry that is not an object keeps its row and shows an empty credit, so row numbers stay
    // in step with the stored list.
    SpecialCredit credit = path.row < specialScores_.size() && specialScores_[path.row].is_object()
                               ? hv::recordFromJson<SpecialCredit>(specialScores_[path.row])
                               : SpecialCredit{};
    cell->textLabel()->setText(credit.creditInfo + "(" + credit.creditNo + ")");
    cell->detailTextLabel()->setText(credit.specialScore);
    return cell;
}
