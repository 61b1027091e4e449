/*
 * Lays out and fills one comment row whose height depends on its text. One layout function
 * measures the comment and serves both the height the table asks for and the frames set on the
 * row, so the two agree. It measures with the fonts the constructor gives the labels, which must
 * be changed together with it. A reused row gets its texts, score and frames anew with each
 * comment.
 */
#include "learning/study/CoursewareCommentCell.h"

#include <algorithm>

#include "core/DownloadAddress.h"
#include "learning/study/CommentTime.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageLoader.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "platform/ui/TextMetrics.h"
#include "ui/controls/StarRatingView.h"

namespace {

struct CommentLayout {
    hv::Rect icon{8, 8, 30, 30}, name, rate, time, content;
    double height = 0;
};

// Used for measuring and for showing, so the name's frame fits its text.
std::string nameLine(const CommentModel& c) { return c.creater + " - " + c.empName; }

CommentLayout layoutOf(const CommentModel& c) {
    CommentLayout l;
    // The huge width keeps the name from wrapping, so this is its size on one line.
    const auto name = hv::TextMetrics::sizeOfText(nameLine(c), hv::Font::systemFontOfSize(11), 1e6);
    l.name = hv::Rect(46, 8, name.width, name.height);
    l.rate = hv::Rect(l.name.x() + l.name.width() + 8, 8, 60, name.height);
    const auto time = hv::TextMetrics::sizeOfText(CommentTime::shown(c.createDate), hv::Font::systemFontOfSize(9), 1e6);
    l.time = hv::Rect(46, l.name.y() + l.name.height() + 8, time.width, time.height);
    const double width = hv::Screen::bounds().size.width - 16;
    const double textHeight = c.commentContent.empty()
                                  ? 0
                                  : hv::TextMetrics::sizeOfText(c.commentContent, hv::Font::systemFontOfSize(11), width).height;
    // The text starts 8 below the lower of time and portrait. With a name 14 high and a time 11
    // high, the time ends at 41 and the portrait at 38, so the text starts at 49; 28 of text makes
    // the row 85 high, an empty comment 57.
    l.content = hv::Rect(8, std::max(l.time.y() + l.time.height(), l.icon.y() + l.icon.height()) + 8, width, textHeight);
    l.height = l.content.y() + l.content.height() + 8;
    return l;
}

}  // namespace

CoursewareCommentCell::CoursewareCommentCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    icon_ = std::make_shared<hv::ImageView>();
    icon_->setCornerRadius(15);
    name_ = std::make_shared<hv::Label>();
    name_->setFont(hv::Font::systemFontOfSize(11));
    time_ = std::make_shared<hv::Label>();
    time_->setFont(hv::Font::systemFontOfSize(9));
    content_ = std::make_shared<hv::Label>();
    content_->setFont(hv::Font::systemFontOfSize(11));
    // Zero lets the label take as many lines as the text needs, as layoutOf measured it.
    content_->setNumberOfLines(0);
    rateView_ = std::make_shared<StarRatingView>();
    for (const auto& view : std::initializer_list<hv::ViewPtr>{icon_, name_, rateView_, time_, content_})
        contentView()->addSubview(view);
    setUserInteractionEnabled(false);
}

std::shared_ptr<CoursewareCommentCell> CoursewareCommentCell::cellWithTableView(hv::TableView& table) {
    if (auto reused = std::dynamic_pointer_cast<CoursewareCommentCell>(table.dequeueReusableCellWithIdentifier(kIdentifier)))
        return reused;
    return std::make_shared<CoursewareCommentCell>();
}

double CoursewareCommentCell::heightFor(const CommentModel& comment) { return layoutOf(comment).height; }

void CoursewareCommentCell::setComment(const CommentModel& c) {
    const auto l = layoutOf(c);
    // Any empSex other than "1", an empty one too, gets the woman's picture as placeholder.
    hv::ImageLoader::shared().setImageWithURL(icon_, DownloadAddress::of(c.portraitPath),
                                              hv::Image::named(c.empSex == "1" ? "man.png" : "woman.png"));
    name_->setText(nameLine(c));
    // Only the score of this comment, whatever the row showed before.
    double score = 0;
    if (!hv::record_detail::parseDouble(c.scoreNum, score)) score = 0;
    rateView_->setScore(score);
    time_->setText(CommentTime::shown(c.createDate));
    content_->setText(c.commentContent);
    icon_->setFrame(l.icon);
    name_->setFrame(l.name);
    rateView_->setFrame(l.rate);
    time_->setFrame(l.time);
    content_->setFrame(l.content);
}
