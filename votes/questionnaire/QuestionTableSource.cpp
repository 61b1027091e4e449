/*
 * Draws the question table as table-view sections and turns taps and typing back into changes to
 * it. Counts, heights and cells are computed from the question table when asked for, so after a
 * tap that changed something a reload is enough to show it. Text boxes are tied to their answers
 * through boxes_, which cellForRowAtIndexPath fills with the question and option each box stands
 * for; the editing callbacks find their target there. Without a question table the counts and
 * heights are zero.
 */
#include "votes/questionnaire/QuestionTableSource.h"

#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/Text.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TapGestureRecognizer.h"
#include "ui/controls/PictureNames.h"
#include "votes/questionnaire/QuestTitleCell.h"
#include "votes/questionnaire/QuestionTable.h"
#include "votes/records/PaperAnswers.h"
#include "votes/records/QuestionNumber.h"
#include "votes/records/PaperPictures.h"
#include "votes/records/PaperText.h"

// Make sources here: weak_from_this() in cellForRowAtIndexPath gives a usable pointer only for an
// object owned by a shared_ptr. The table view is held weakly, so later uses lock it first.
std::shared_ptr<QuestionTableSource> QuestionTableSource::on(const std::shared_ptr<hv::TableView>& tableView) {
    auto source = std::make_shared<QuestionTableSource>();
    source->tableView_ = tableView;
    tableView->setDataSource(source);
    tableView->setDelegate(source);
    return source;
}

void QuestionTableSource::setTable(std::shared_ptr<QuestionTable> table) {
    table_ = std::move(table);
    // The entries point at rows of the earlier questions; a late edit from an old box would
    // otherwise be written into the new set.
    boxes_.clear();
    if (auto tableView = tableView_.lock()) {
        // Answers given are there to read: their rows take no choice (their pictures still open).
        tableView->setAllowsSelection(!table_ || !table_->readOnly());
        tableView->reloadData();
    }
}

std::string QuestionTableSource::titleOf(const PaperBody& question, std::size_t count) {
    // Item 3 of 12 reads "3/12", two spaces and the question's text; without an item number it
    // starts with "/12".
    std::string title = (question.itemNo ? std::to_string(*question.itemNo) : std::string()) + "/" +
                        std::to_string(count) + "  " + question.questionDesc;
    return question.isMultipleChoice() ? title + "(可多選)" : title;
}

std::size_t QuestionTableSource::numberOfSectionsInTableView(hv::TableView&) {
    return table_ ? table_->questions().size() : 0;
}

std::size_t QuestionTableSource::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    return table_ && section < table_->questions().size() ? table_->rows(section).size() : 0;
}

std::optional<double> QuestionTableSource::heightForHeaderInSection(hv::TableView&, std::size_t section) {
    if (!table_ || section >= table_->questions().size()) return 0.0;
    const PaperBody& question = table_->questions()[section];
    // Measured on the same titleOf text that viewForHeaderInSection draws, so the two must keep
    // using one title.
    return PaperBody::calculatequestionDescHeight(titleOf(question, table_->questions().size()), question.isQusImg);
}

hv::ViewPtr QuestionTableSource::viewForHeaderInSection(hv::TableView& table, std::size_t section) {
    if (!table_ || section >= table_->questions().size()) return nullptr;
    const PaperBody& question = table_->questions()[section];
    const double W = PaperText::screenWidth();
    auto header = std::make_shared<hv::View>(hv::Rect(0, 0, W, *heightForHeaderInSection(table, section)));
    std::string title = titleOf(question, table_->questions().size());
    // A one-line title gets a line of room beneath it, over the picture.
    const double h = PaperText::height(title, W - 16, 15);
    // With h = 18 the label is 39 high and the picture starts at y = 55; with h = 40 the label
    // stays at 40 and the picture starts at 56.
    const double H = h > 21 ? h : h + 21;
    auto label = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, H));
    label->setFont(hv::Font::systemFontOfSize(15));
    label->setNumberOfLines(0);
    label->setText(title);
    if (question.isQusImg == "Y") {
        auto picture = std::make_shared<hv::ImageView>(hv::Rect(8, H + 16, W - 16, 100));
        picture->setContentMode(hv::ContentMode::AspectFit);
        picture->setUserInteractionEnabled(true);
        picture->setAccessibilityLabel(PictureNames::photoOf("第" + questionNumber(question.itemNo, section) + "題"));
        // Copied for the tap handler, which can run after this call's reference to the question
        // has gone.
        std::string path = question.imgDescPath;
        picture->addGestureRecognizer(std::make_shared<hv::TapGestureRecognizer>(
            hv::guarded(this, [this, path](hv::GestureRecognizer&) {
                if (imgViewQuesName) imgViewQuesName(path);
            })));
        hv::ImageLoader::shared().setImageWithURL(picture, PaperPictures::thumbnailUrl(path),
                                                  hv::Image::named("placeholder"));
        header->addSubview(picture);
    }
    header->addSubview(label);
    return header;
}

std::optional<double> QuestionTableSource::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    if (!table_ || path.section >= table_->questions().size()) return 0.0;
    const PaperBody& question = table_->questions()[path.section];
    // at() throws for a row outside the current rows, so the table view must be reloaded whenever
    // they change, as didSelectRowAtIndexPath does.
    const auto& row = table_->rows(path.section).at(path.row);
    if (row.kind == QuestionTable::RowKind::ShortAnswer) return 68.0;
    if (row.kind == QuestionTable::RowKind::OtherText) return 60.0;
    if (row.kind == QuestionTable::RowKind::Empty) return 37.0;
    return QuestTitleCell::calHeightWithStr(question.option(row.option), question.isPictureItem());
}

hv::TableViewCellPtr QuestionTableSource::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = QuestTitleCell::questTitleCellWithTableView(table);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    if (!table_ || path.section >= table_->questions().size()) return cell;
    const PaperBody& question = table_->questions()[path.section];
    const auto row = table_->rows(path.section).at(path.row);
    // A reused cell's text view may still be listed for the row it showed before; without this,
    // its edits could land in that row's answer.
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
        // Read as the question it answers, numbered as beside it and in the messages ("第3題").
        const std::string place = "第" + questionNumber(question.itemNo, path.section) + "題";
        if (shortAnswer) {
            cell->textView->setAccessibilityLabel(place);
        } else {
            std::string option = question.option(row.option);
            if (option.ends_with('^')) option.pop_back();  // the mark of an option with its own text
            cell->textView->setAccessibilityLabel(place + "的" + option);
        }
        cell->textView->setDelegate(weak_from_this());
        // A short-answer row carries option -1, which is how keep() later tells it from an Other
        // text.
        boxes_[cell->textView.get()] = Box{path, row.option};
        return cell;
    }
    if (row.kind == QuestionTable::RowKind::Empty) return cell;
    const std::string& text = question.option(row.option);
    cell->questTitleCellWithStr(text, question.isPictureItem(), question.isLinkItem(), false, false);
    cell->imgName = text;
    // A picture option is chosen by its row, which reads as the option's letter.
    const std::string letter = "選項" + std::string(1, char('A' + row.option));
    // Option 2 reads as 選項C. Options without a picture get an empty label, which also clears one
    // left from a reused cell's earlier row.
    cell->setAccessibilityLabel(question.isPictureItem() ? letter : std::string());
    cell->imgView->setAccessibilityLabel(question.isPictureItem() ? PictureNames::photoOf(letter) : std::string());
    cell->btnLink = question.isLinkItem() ? question.optionUrl(row.option) : std::string();
    bool chosen = table_->chosen(path.section, row.option);
    if (question.isMultipleChoice()) cell->setMark(chosen ? "boxTick" : "boxVote");
    else cell->setMark(chosen ? "tick16" : "circle16");
    cell->onPictureTap = hv::guarded(this, [this](const std::string& picture) {
        if (imgViewQuesName) imgViewQuesName(picture);
    });
    cell->onLinkTap = hv::guarded(this, [this](const std::string& link) {
        if (pushQuesToWebViewWithUrl) pushQuesToWebViewWithUrl(link);
    });
    return cell;
}

std::size_t QuestionTableSource::openTextRows(std::size_t question) const {
    std::size_t open = 0;
    for (const auto& row : table_->rows(question))
        if (row.kind == QuestionTable::RowKind::OtherText) ++open;
    return open;
}

void QuestionTableSource::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, false);
    // Comes before the question table is touched, so a swallowed tap changes no answer; the flag
    // raised here lets the next tap through.
    if (swallowsTap_ && !keyBoardHidden_) {
        keyBoardHidden_ = true;
        return;
    }
    if (!table_ || path.section >= table_->questions().size()) return;
    // Counting open text rows before and after tells what the tap did. In a single-choice
    // question, going from a plain option to an Other is 0 to 1: openCell runs once, then the
    // reload. Going back is 1 to 0: the reload, then closeCell. Moving from one Other to another
    // stays at 1 and calls neither.
    const std::size_t before = openTextRows(path.section);
    if (!table_->tap(path.section, path.row)) return;
    const std::size_t after = openTextRows(path.section);
    // The host makes room before a text row shows, and gives it back once it has gone.
    for (std::size_t i = before; i < after; ++i)
        if (openCell) openCell();
    table.reloadData();
    for (std::size_t i = after; i < before; ++i)
        if (closeCell) closeCell();
}

bool QuestionTableSource::textViewShouldBeginEditing(hv::TextView& box) {
    if (!table_ || table_->readOnly()) return false;
    keyBoardHidden_ = false;
    auto found = boxes_.find(&box);
    auto tableView = tableView_.lock();
    // A box missing from boxes_, or a table view already gone, reports a row top of 0.
    double rowTop = found != boxes_.end() && tableView ? tableView->rectForRowAtIndexPath(found->second.path).y() : 0;
    if (keyBoardShow) keyBoardShow(rowTop, box);
    return true;
}

// Finds the question by the box's address, so only a box listed for a text row can write; others
// are ignored.
void QuestionTableSource::keep(hv::TextView& box) {
    auto found = boxes_.find(&box);
    if (!table_ || found == boxes_.end()) return;
    const std::size_t question = found->second.path.section;
    if (found->second.option < 0) table_->setShortAnswerText(question, box.text());
    else table_->setOtherText(question, found->second.option, box.text());
}

// Stores on each change, not just at the end, so a reload in mid-typing fills the box with the
// latest text.
void QuestionTableSource::textViewDidChange(hv::TextView& box) { keep(box); }

void QuestionTableSource::textViewDidEndEditing(hv::TextView& box) {
    keep(box);
    // Only a message: the overlong text stays stored. The count is in UTF-16 units after trimming,
    // so many emoji count as two, and a text of exactly the limit raises no message.
    if (hv::Text::utf16Length(hv::Text::trim(box.text())) > PaperAnswers::kMaxTextLength)
        MixUtil::showError(PaperAnswers::kTooLongMessage);
}
