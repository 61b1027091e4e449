/*
 * Shows one exam question as a header, its text and a table of options, and keeps the ids of the
 * chosen options. A touch on a row reaches choose(), which changes that set and reloads the table,
 * and the cells draw their ticks from the set. value() turns the set into a comma-separated
 * answer, and restore() reads the same form back.
 */
#include "learning/exams/ExamQuestionPage.h"

#include <algorithm>
#include <cstdio>

#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextMetrics.h"
#include "ui/controls/PictureNames.h"

// Returns null for a question without options, so a caller must test the result.
std::shared_ptr<ExamQuestionPage> ExamQuestionPage::make(hv::Rect frame, const hv::Json& question, double score) {
    std::vector<Option> options;
    if (const hv::Json* items = hv::jsonFind(question, "questionItems"); items && items->is_array())
        for (const auto& item : *items)
            options.push_back({hv::jsonText(item, "ansDesc"), hv::jsonText(item, "qsBsHeadId"),
                               hv::jsonText(item, "qsBsBodyId")});
    if (options.empty()) return nullptr;
    auto page = std::make_shared<ExamQuestionPage>(frame, hv::jsonInt(question, "qsType"), score, std::move(options));
    // A separate step after construction, because build() needs shared_from_this(), which works
    // only once a shared_ptr owns the page.
    page->build(hv::jsonText(question, "qsDesc"));
    return page;
}

ExamQuestionPage::ExamQuestionPage(hv::Rect frame, long long type, double score, std::vector<Option> options)
    : hv::View(frame), type_(type), score_(score), options_(std::move(options)) {}

// An unknown type has no name, and the header then shows the score alone.
std::string ExamQuestionPage::typeName(long long type) {
    switch (type) {
        case 1: return "單選題";
        case 2: return "多選題";
        case 3: return "判斷題";
        default: return "";
    }
}

void ExamQuestionPage::build(const std::string& text) {
    const double W = frame().width(), H = frame().height();
    char header[96];
    // One decimal is always printed: a score of 2 gives "(2.0分)".
    std::snprintf(header, sizeof header, "(%0.1f分)", score_);
    header_ = std::make_shared<hv::Label>(hv::Rect(8, 0, W - 10, 21));
    header_->setFont(hv::Font::systemFontOfSize(14));
    header_->setText(typeName(type_) + header);
    addSubview(header_);
    const double height = std::min(10000.0, hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(14), 300).height);
    question_ = std::make_shared<hv::Label>(hv::Rect(8, 26, W - 10, height));
    question_->setFont(hv::Font::systemFontOfSize(14));
    question_->setNumberOfLines(0);
    question_->setText(text);
    addSubview(question_);
    table_ = std::make_shared<hv::TableView>(hv::Rect(8, height + 26, W - 10, H - height));
    table_->setScrollEnabled(false);
    auto self = std::static_pointer_cast<ExamQuestionPage>(shared_from_this());
    table_->setDataSource(self);
    table_->setDelegate(self);
    addSubview(table_);
}

void ExamQuestionPage::choose(std::size_t row) {
    if (row >= options_.size()) return;
    const std::string& id = options_[row].optionId;
    if (multiple()) {
        // erase() returns how many ids it removed: 1 means the option was ticked and now is not, 0
        // means it has to be added.
        if (!chosen_.erase(id)) chosen_.insert(id);
    } else {
        // Replaces the former choice; touching the chosen option again leaves it chosen.
        chosen_ = {id};
    }
    if (table_) table_->reloadData();
}

// Walks the options and not the set, so the ids come in page order whatever the order of touches:
// options "7" and "3", ticked last to first, still give "7,3". Without a choice the result is
// empty.
std::string ExamQuestionPage::value() const {
    std::string joined;
    for (const auto& option : options_)
        if (chosen_.count(option.optionId)) joined += (joined.empty() ? "" : ",") + option.optionId;
    return joined;
}

// Adds to the present choice without clearing it, so it belongs on a page where nothing is chosen
// yet.
void ExamQuestionPage::restore(const std::string& savedAnswer) {
    std::set<std::string> saved;
    // Empty pieces are skipped: "12,,15" yields "12" at 0, nothing at 3 and "15" at 4, then `at`
    // becomes 7 and ends the loop.
    for (std::size_t at = 0; at <= savedAnswer.size();) {
        auto comma = savedAnswer.find(',', at);
        if (comma == std::string::npos) comma = savedAnswer.size();
        if (comma > at) saved.insert(savedAnswer.substr(at, comma - at));
        at = comma + 1;
    }
    // Only ids that this question offers are taken over, and a single choice stops at the first
    // match.
    for (const auto& option : options_) {
        if (!saved.count(option.optionId)) continue;
        chosen_.insert(option.optionId);
        if (!multiple()) break;
    }
    if (table_) table_->reloadData();
}

hv::TableViewCellPtr ExamQuestionPage::cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    const auto& option = options_[path.row];
    const bool chosen = chosen_.count(option.optionId) > 0;
    // A new cell each time, so no tick or picture of another option can linger in it.
    auto cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "CloudQuestionCell");
    cell->textLabel()->setText(option.ansDesc);
    if (multiple()) {
        cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
        cell->imageView()->setImage(hv::Image::named(chosen ? "fanged" : "box"));
        // The tick is a picture: it says whether the option is ticked.
        cell->imageView()->setAccessibilityLabel(PictureNames::tickBox(chosen));
    } else {
        cell->textLabel()->setFont(hv::Font::systemFontOfSize(12));
        cell->setAccessoryType(chosen ? hv::TableViewCell::AccessoryType::Checkmark
                                      : hv::TableViewCell::AccessoryType::None);
    }
    return cell;
}

void ExamQuestionPage::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    choose(path.row);
}
