#include "votes/questionnaire/QuestionCell.h"
#include "platform/core/Guarded.h"

#include "core/MixUtil.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "votes/questionnaire/QuestTitleCell.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/records/PaperAnswers.h"
#include "votes/records/PaperPictures.h"
#include "votes/records/PaperText.h"

QuestionCell::QuestionCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    setBackgroundColor(hv::Color{1, 1, 1, 0.8});
    tableView_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, PaperText::screenWidth(), 0));
    tableView_->setBackgroundColor(hv::Color::clear());
    tableView_->setScrollEnabled(false);
    contentView()->addSubview(tableView_);
}

std::shared_ptr<QuestionCell> QuestionCell::questionCellWithPaperBody(hv::TableView& host) {
    auto cell = std::dynamic_pointer_cast<QuestionCell>(host.dequeueReusableCellWithIdentifier(kIdentifier));
    if (cell) return cell;
    cell = std::make_shared<QuestionCell>();
    cell->tableView_->setDataSource(cell);
    cell->tableView_->setDelegate(cell);
    return cell;
}

void QuestionCell::setTable(std::shared_ptr<QuestionTable> table) {
    table_ = std::move(table);
    boxes_.clear();
    tableView_->reloadData();
}

std::string QuestionCell::titleOf(const PaperBody& question, std::size_t count) {
    std::string title = (question.itemNo ? std::to_string(*question.itemNo) : std::string()) + "/" +
                        std::to_string(count) + "  " + question.questionDesc;
    return question.isMultipleChoice() ? title + "(可多選)" : title;
}

std::size_t QuestionCell::numberOfSectionsInTableView(hv::TableView&) {
    return table_ ? table_->questions().size() : 0;
}

std::size_t QuestionCell::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return table_ && section < table_->questions().size() ? table_->rows(section).size() : 0;
}

std::optional<double> QuestionCell::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    if (!table_ || section >= table_->questions().size()) return 0.0;
    const PaperBody& question = table_->questions()[section];
    return PaperBody::calculatequestionDescHeight(titleOf(question, table_->questions().size()), question.isQusImg);
}

hv::ViewPtr QuestionCell::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    if (!table_ || section >= table_->questions().size()) return nullptr;
    const PaperBody& question = table_->questions()[section];
    const double W = PaperText::screenWidth();
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, W, *heightForHeaderInSection(table, section)));
    std::string title = titleOf(question, table_->questions().size());
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, PaperText::height(title, W - 16, 15)));
    label->setFont(hv::Font::systemFontOfSize(15));
    label->setNumberOfLines(0);
    label->setText(title);
    header->addSubview(label);
    if (question.isQusImg == "Y" && !question.imgDescPath.empty()) {
        auto picture = std::make_shared<hv::ImageView>(hv::Rect(8, label->frame().maxY() + 8, 100, 100));
        picture->setUserInteractionEnabled(true);
        std::string path = question.imgDescPath;
        picture->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this, path](hv::GestureRecognizer&) {
                if (imgViewQuesName) imgViewQuesName(path);
            })));
        hv::ImageLoader::shared().setImageWithURL(picture, PaperPictures::thumbnailUrl(path),
                                                  hv::Image::named("placeholder"));
        header->addSubview(picture);
    }
    return header;
}

std::optional<double> QuestionCell::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (!table_ || path.section >= table_->questions().size()) return 0.0;
    const PaperBody& question = table_->questions()[path.section];
    const auto& row = table_->rows(path.section).at(path.row);
    if (row.kind == QuestionTable::RowKind::ShortAnswer) return 68.0;
    if (row.kind == QuestionTable::RowKind::OtherText) return 60.0;
    if (row.kind == QuestionTable::RowKind::Empty) return 37.0;
    return QuestTitleCell::calHeightWithStr(question.option(row.option), question.isPictureItem());
}

hv::TableViewCellPtr QuestionCell::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = QuestTitleCell::questTitleCellWithTableView(table);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (!table_ || path.section >= table_->questions().size()) return cell;
    const PaperBody& question = table_->questions()[path.section];
    const auto row = table_->rows(path.section).at(path.row);
    boxes_.erase(cell->textView.get());
    if (row.kind == QuestionTable::RowKind::ShortAnswer || row.kind == QuestionTable::RowKind::OtherText) {
        cell->questTitleCellWithStr("", false, false, true, false);
        bool shortAnswer = row.kind == QuestionTable::RowKind::ShortAnswer;
        cell->textView->setTag(shortAnswer ? kShortAnswerTag : kOtherTextTag);
        cell->textView->setText(shortAnswer ? table_->shortAnswerText(path.section)
                                            : table_->otherText(path.section, row.option));
        cell->textView->setEditable(!table_->readOnly());
        // Named for the text front end by the question's place.
        cell->textView->setAccessibilityIdentifier((shortAnswer ? "shortAnswer" : "otherText") +
                                                   std::to_string(path.section + 1));
        cell->textView->setDelegate(std::static_pointer_cast<QuestionCell>(shared_from_this()));
        boxes_[cell->textView.get()] = Box{path.section, row.option};
        return cell;
    }
    if (row.kind == QuestionTable::RowKind::Empty) return cell;
    const std::string& text = question.option(row.option);
    cell->questTitleCellWithStr(text, question.isPictureItem(), question.isLinkItem(), false, false);
    cell->imgName = text;
    cell->btnLink = question.isLinkItem() ? question.optionUrl(row.option) : std::string();
    bool chosen = table_->chosen(path.section, row.option);
    if (question.isMultipleChoice()) cell->setMark(chosen ? "boxTick" : "boxVote");
    else cell->setMark(chosen ? "tick16" : "circle16");
    cell->onPictureTap = hv::guarded(this, [this](const std::string& path) {
        if (imgViewQuesName) imgViewQuesName(path);
    });
    cell->onLinkTap = hv::guarded(this, [this](const std::string& link) {
        if (pushQuesToWebViewWithUrl) pushQuesToWebViewWithUrl(link);
    });
    return cell;
}

void QuestionCell::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    if (table_ && table_->tap(path.section, path.row)) table.reloadData();
}

bool QuestionCell::textViewShouldBeginEditing(hv::TextView& box) {
    if (!table_ || table_->readOnly()) return false;
    if (keyBoardShow) keyBoardShow(box.frame().maxY(), box);
    return true;
}

void QuestionCell::keep(hv::TextView& box) {
    auto found = boxes_.find(&box);
    if (!table_ || found == boxes_.end()) return;
    if (found->second.option < 0) table_->setShortAnswerText(found->second.question, box.text());
    else table_->setOtherText(found->second.question, found->second.option, box.text());
}

void QuestionCell::textViewDidChange(hv::TextView& box) { keep(box); }

void QuestionCell::textViewDidEndEditing(hv::TextView& box) {
    keep(box);
    if (hv::Text::utf16Length(hv::Text::trim(box.text())) > PaperAnswers::kMaxTextLength)
        MixUtil::showError(PaperAnswers::kTooLongMessage);
}
