/*
 * Builds one courseware row and fills it from a record: texts, stars, a last line with views or
 * creation time, and a cover. The cover comes from a local file if there is one, else from a
 * download that may finish after the row has been reused. awaitedFile_ ties such a download to the
 * record now shown, so a late one for an earlier record leaves the picture alone.
 */
#include "learning/catalogue/CoursewareCell.h"

#include "core/AppDelegate.h"
#include "core/CampusCalendar.h"
#include "core/MixUtil.h"
#include "learning/catalogue/CoursewareModel.h"
#include "learning/catalogue/CoverCache.h"
#include "platform/core/Guarded.h"
#include "platform/core/Log.h"
#include "platform/foundation/Date.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"
#include "ui/controls/StarRatingView.h"

CoursewareCell::CoursewareCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    icon_ = std::make_shared<hv::ImageView>(hv::Rect(8, 8, 96, 64));
    titleLabel_ = std::make_shared<hv::Label>();
    titleLabel_->setFont(hv::Font::systemFontOfSize(15));
    detailLabel_ = std::make_shared<hv::Label>();
    detailLabel_->setFont(hv::Font::systemFontOfSize(12));
    detailLabel_->setTextColor(hv::Color::gray());
    starView_ = std::make_shared<StarRatingView>(hv::Rect(112, 56, 75, 15));
    clickLabel_ = std::make_shared<hv::Label>();
    clickLabel_->setFont(hv::Font::systemFontOfSize(11));
    clickLabel_->setTextColor(hv::Color::gray());
    clickLabel_->setTextAlignment(hv::TextAlignment::Right);
    for (const auto& v : std::initializer_list<hv::ViewPtr>{icon_, titleLabel_, detailLabel_, starView_, clickLabel_})
        contentView()->addSubview(v);
    layoutSubviews();
}

// A dequeued row of another type casts to null and is replaced by a new one, just as when there is
// none to reuse.
std::shared_ptr<CoursewareCell> CoursewareCell::coursewareCellWithTableView(hv::TableView& table) {
    auto cell = std::dynamic_pointer_cast<CoursewareCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<CoursewareCell>();
}

void CoursewareCell::layoutSubviews() {
    // Widths follow the screen, not the cell. At 320 the title runs from 112 to 312, which leaves
    // a margin of 8 on the right.
    const double w = hv::Screen::bounds().size.width;
    titleLabel_->setFrame(hv::Rect(112, 6, w - 120, 20));
    detailLabel_->setFrame(hv::Rect(112, 28, w - 120, 26));
    clickLabel_->setFrame(hv::Rect(w - 140, 56, 132, 16));
}

void CoursewareCell::setCourseWareModel(const CoursewareModel& courseware, Line line) {
    titleLabel_->setText(courseware.coursewareName);
    detailLabel_->setText(courseware.coursewareDesc);
    if (line == Line::CreationTime) {
        clickLabel_->setText(creationTimeText(courseware.createDate, CampusCalendar::today().year));
    } else {
        // A record without a view count shows 0, and one without a grade gets a score of 0.
        clickLabel_->setText(std::to_string(courseware.totalClickNum.value_or(0)) + "點擊");
    }
    starView_->setScore(courseware.avgGradeNum.value_or(0));
    showCover(courseware.coverImgUrl);
}

std::string CoursewareCell::creationTimeText(const std::string& createDate, int currentYear) {
    std::string text = createDate;
    for (char& c : text)
        if (c == 'T') c = ' ';
    auto dash = text.find('-');
    if (dash == std::string::npos) return text;
    const std::string year = text.substr(0, dash);
    // The year is cut only if it is all digits and at most nine long, which keeps std::stoi within
    // int and free of exceptions. In 2016, "2015-05-03T08:00:00" keeps its year: "2015-05-03
    // 08:00:00".
    if (!year.empty() && year.find_first_not_of("0123456789") == std::string::npos && year.size() < 10 &&
        std::stoi(year) == currentYear)
        return text.substr(dash + 1);
    return text;
}

void CoursewareCell::showCover(const std::string& relativePath) {
    // A download still under way for the row's previous record no longer applies.
    awaitedFile_.clear();
    // Set first because each early return below, and a failed download, leaves the row with this
    // picture.
    icon_->setImage(hv::Image::named(kPlaceholder));
    if (relativePath.empty()) return;
    auto file = CoverCache::localPath(relativePath);
    if (!file) return;
    if (!MixUtil::isNeedDownLoad(*file)) {
        if (auto picture = hv::Image::fromFile(*file)) icon_->setImage(picture);
        return;
    }
    auto& app = AppDelegate::shared();
    if (app.netWorkStatus == 0) return;
    // With pictures switched off, a network status of 1 still stops the download; 2 or more lets
    // it go on.
    if (app.isNoImage() && app.netWorkStatus < 2) return;
    // Recorded before the download starts, so that its completion finds the path to compare with.
    // The callback holds its own copy, as this field changes when the row is reused.
    awaitedFile_ = *file;
    const std::string path = *file;
    MixUtil::downLoadFile(
        CoverCache::remoteAddress(relativePath), path,
        hv::guarded(this, [this, path] {
            if (awaitedFile_ != path) return;
            awaitedFile_.clear();
            if (auto picture = hv::Image::fromFile(path)) icon_->setImage(picture);
        }),
        [] { hv::Log::line("文件下載失敗！"); });
}
