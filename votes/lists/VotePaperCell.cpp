/*
 * Builds one list row from views created once at construction and refilled for each paper. A fill
 * writes the texts, measures the purpose, places it beside the cover and then either settles at
 * once for no cover or starts an image load. Both ways end in coverArrived, which keeps the image
 * or moves the purpose to the left edge. The paper number and the measured height are shared by
 * these steps, so a fill sets them before it places or loads anything.
 */
#include "votes/lists/VotePaperCell.h"

#include <algorithm>

#include "platform/core/Guarded.h"
#include "platform/foundation/Date.h"
#include "platform/foundation/Text.h"
#include "platform/ui/AttributedText.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "votes/records/PaperHeader.h"
#include "votes/records/PaperPictures.h"

VotePaperCell::VotePaperCell(const char* reuseIdentifier) : hv::TableViewCell(Style::Default, reuseIdentifier) {
    const double W = hv::Screen::mainSize().width;
    titleLabel = std::make_shared<hv::Label>(hv::Rect(8, 8, W - 16, 21));
    titleLabel->setFont(hv::Font::systemFontOfSize(15));
    timeLabel = std::make_shared<hv::Label>(hv::Rect(8, 35, W - 70, 20));
    timeLabel->setFont(hv::Font::systemFontOfSize(12));
    timeLabel->setTextColor(hv::Color::gray());
    readedLabel = std::make_shared<hv::Label>(hv::Rect(8, 59, W - 70, 20));
    readedLabel->setFont(hv::Font::systemFontOfSize(12));
    readedLabel->setTextColor(hv::Color::gray());
    stateImgView = std::make_shared<hv::ImageView>(hv::Rect(W - 58, 35, 50, 44));
    imgView = std::make_shared<hv::ImageView>(hv::Rect(8, kDescTop, kCoverWidth, kCoverHeight));
    descLabel = std::make_shared<hv::Label>();
    descLabel->setFont(hv::Font::systemFontOfSize(14));
    descLabel->setNumberOfLines(0);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{titleLabel, timeLabel, readedLabel, stateImgView,
                                                                   imgView, descLabel})
        contentView()->addSubview(v);
    // Gives the purpose label a frame before the first fill, using the initial text height of 21.
    placeDescription(true);
}

std::shared_ptr<VotePaperCell> VotePaperCell::votesTVCellWithTableView(hv::TableView& table) {
    // The cast yields null both when the table has nothing to reuse and when the cell is of
    // another type, so either case makes a new cell.
    auto cell = std::dynamic_pointer_cast<VotePaperCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<VotePaperCell>();
}

void VotePaperCell::placeDescription(bool withCover) {
    const double W = hv::Screen::mainSize().width;
    imgView->setHidden(!withCover);
    if (withCover) {
        double left = 8 + kCoverWidth + 8;
        // The text starts at 8 + 120 + 8 = 136 and its height is capped at the cover's 86, so it
        // ends no lower than the cover.
        descLabel->setFrame(hv::Rect(left, kDescTop, W - left - 8, std::min(descTextHeight_, kCoverHeight)));
    } else {
        descLabel->setFrame(hv::Rect(8, kDescTop, W - 20, descTextHeight_));
    }
}

void VotePaperCell::tableViewWithPaperHeader(const PaperHeader& paper, bool questionnaire) {
    // Set before any cover can arrive, because coverArrived drops an image whose paper number
    // differs from this one.
    shownPaper_ = paper.paperNo;
    image_ = nullptr;

    std::string prefix = questionnaire ? paper.questionnaireKindPrefix() : paper.voteKindPrefix();
    hv::AttributedText title(prefix + " " + paper.paperTitle);
    hv::TextAttributes marked;
    marked.color = hv::Color::red();
    marked.fontSize = 13;
    // The range counts UTF-16 units, not bytes: a prefix of three Chinese characters is 9 bytes in
    // UTF-8 but has length 3 here.
    title.addAttributes(hv::Range{0, hv::Text::utf16Length(prefix)}, marked);
    titleLabel->setAttributedText(title);

    timeLabel->setText(PaperHeader::dayPart(paper.startDate) + " 至 " + PaperHeader::dayPart(paper.endDate));
    PaperHeader::State state = paper.state(hv::Date::now());
    stateImgView->setImage(hv::Image::named(PaperHeader::stateImageName(state)));
    // The badge's words, for readers of the screen.
    stateImgView->setAccessibilityLabel(PaperHeader::stateText(state));
    readedLabel->setText("已有" + std::to_string(paper.attendanceCount()) + "人參與");
    descLabel->setText(paper.target);
    // Measured at size 14 to match the label's font; placeDescription reads the result, so this
    // has to come first.
    descTextHeight_ = PaperHeader::calculateHeightWithString(paper.target, 14);

    // A reused cell starts with the cover shown and the text beside it.
    placeDescription(true);
    // A copy for the callback, which may run after the caller's paper is gone.
    const std::string paperNo = paper.paperNo;
    if (paper.imageUrl.empty()) {
        imgView->setImage(nullptr);
        // No address takes the same path as a cover that could not be loaded: the numbers match,
        // the image is null and the purpose moves left.
        coverArrived(paperNo, nullptr);
        return;
    }
    hv::ImageLoader::shared().setImageWithURL(imgView, PaperPictures::thumbnailUrl(paper.imageUrl),
                                              hv::Image::named("placeholder"),
                                              hv::guarded(this, [this, paperNo](hv::ImagePtr image) {
                                                  coverArrived(paperNo, std::move(image));
                                              }));
}

void VotePaperCell::coverArrived(const std::string& paperNo, hv::ImagePtr image) {
    // A late cover of the paper this cell showed before it was reused is not this row's.
    if (paperNo != shownPaper_) return;
    image_ = image;
    if (!image) placeDescription(false);
}
