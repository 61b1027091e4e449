/*
 * Fills a grouped table from two separate server answers: one with the courseware and its file
 * lists, one with the latest comment. viewDidLoad() builds the fixed cells before a request goes
 * out, because the answer handlers write straight into their labels. Each handler stores its
 * records and reloads the table, which then reads row counts, heights and cells back from those
 * fields. A touched file row goes to the ChapterStudy object, whose report may replace the chapter
 * list. Downloads go through the shared FileCacheCenter, and its finished notice finds its way
 * back to the rows by file id.
 */
#include "learning/detail/CoursewareDetailViewController.h"

#include <sstream>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "learning/LearningBoard.h"
#include "learning/catalogue/CoverCache.h"
#include "learning/detail/AddCommentViewController.h"
#include "learning/detail/CourseCommentsViewController.h"
#include "learning/detail/CoursewareStudyDelegate.h"
#include "learning/offline/CacheFileRecord.h"
#include "learning/offline/FileCacheCenter.h"
#include "learning/study/ChapterStudy.h"
#include "learning/study/CoursewareCommentCell.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TextMetrics.h"
#include "ui/controls/StarRatingView.h"
#include "ui/placeholders/NoDataCell.h"

namespace {

// The summary's 190 must hold its lowest control, the favourite button, which ends at 150 + 30 =
// 180.
constexpr double kSummaryHeight = 190, kAppendixHeight = 30, kNoAppendixHeight = 40, kButtonsHeight = 40;

// Adds a label 18 high to `into` and returns it, so that the caller can keep it and fill in the
// text once the courseware arrives.
std::shared_ptr<hv::Label> summaryLabel(hv::View& into, double x, double y, double width, double size = 13) {
    auto label = std::make_shared<hv::Label>(hv::Rect(x, y, width, 18));
    label->setFont(hv::Font::systemFontOfSize(size));
    into.addSubview(label);
    return label;
}

// The height of an introduction drawn in the page's width, with the row's margins.
double introHeight(const std::string& text) {
    // Width and font size must stay those of the label in textCell(), or the measured height no
    // longer fits the drawn text. A text 45 high gives a row of 45 + 16 + 15 = 76.
    const double width = hv::Screen::bounds().size.width - 21;
    return hv::TextMetrics::sizeOfText(text, hv::Font::systemFontOfSize(12), width).height + 16 + 15;
}

// Gives back two things: the cell as the result and its label through the parameter. The label's
// height of 20 holds only until setCoursewareModel() sets the measured one.
hv::TableViewCellPtr textCell(std::shared_ptr<hv::Label>& label) {
    auto cell = std::make_shared<hv::TableViewCell>();
    label = std::make_shared<hv::Label>(hv::Rect(10, 8, hv::Screen::bounds().size.width - 21, 20));
    label->setFont(hv::Font::systemFontOfSize(12));
    label->setNumberOfLines(0);
    cell->contentView()->addSubview(label);
    cell->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    return cell;
}

// A missing number reads as 0. The stream's default format drops trailing zeros, so 2.0 becomes
// "2" and 1.5 stays "1.5".
std::string numberText(const std::optional<double>& n) {
    std::ostringstream text;
    text << n.value_or(0);
    return text.str();
}

}  // namespace

CoursewareDetailViewController::CoursewareDetailViewController() : hv::TableViewController(hv::TableView::Style::Grouped) {
    setHidesBottomBarWhenPushed(true);
}

// The token is empty until viewDidLoad() has registered the observer, so a page whose view never
// loaded has nothing to remove.
CoursewareDetailViewController::~CoursewareDetailViewController() {
    if (finishedObserver_) hv::NotificationCenter::defaultCenter().removeObserver(finishedObserver_);
}

// coursewareNo_ must be set before the view loads, as refreshData() at the end of the setup sends
// it. The page must also be held by a shared_ptr by then, for sharedFrom(this) and
// weak_from_this().
void CoursewareDetailViewController::viewDidLoad() {
    setTitle("課件詳情");
    buildSummary();
    descriptionCell_ = textCell(descLabel_);
    authorCell_ = textCell(authorDescLabel_);
    commentCell_ = std::make_shared<CoursewareCommentCell>();
    commentButtonsCell_ = std::make_shared<hv::TableViewCell>();
    commentButtonsCell_->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    const double w = hv::Screen::bounds().size.width;
    allCommentBtn_ = std::make_shared<hv::Button>();
    // The two buttons share the row: on a width of 320 each is 140 wide, the first from 10 to 150
    // and the second from 170 to 310.
    allCommentBtn_->setFrame(hv::Rect(10, 5, w / 2 - 20, 30));
    allCommentBtn_->setTitle("全部評論");
    // Stays hidden until commentsArrived() has at least one comment to show.
    allCommentBtn_->setHidden(true);
    allCommentBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { openAllComments(); }));
    newCommentBtn_ = std::make_shared<hv::Button>();
    newCommentBtn_->setFrame(hv::Rect(w / 2 + 10, 5, w / 2 - 20, 30));
    newCommentBtn_->setTitle("我要評論");
    newCommentBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { openNewComment(); }));
    commentButtonsCell_->contentView()->addSubview(allCommentBtn_);
    commentButtonsCell_->contentView()->addSubview(newCommentBtn_);

    // Made before the first request, because didSelectRowAtIndexPath() uses study_ without testing
    // it.
    study_ = ChapterStudy::make(hv::sharedFrom(this));
    study_->onReported = hv::guarded(this, [this](const hv::Json& answer) { studyReported(answer); });
    refreshData();
    // The page hears of finished downloads for as long as it exists.
    finishedObserver_ = hv::NotificationCenter::defaultCenter().addObserver(
        FileCacheCenter::kFinishedNotice, hv::guarded(this, [this](const hv::Notification&) { initDataSource(); }),
        weak_from_this());
}

// The test on commentCell_ holds the request back until viewDidLoad() has built the cell that
// commentsArrived() fills.
void CoursewareDetailViewController::viewWillAppear(bool animated) {
    hv::TableViewController::viewWillAppear(animated);
    // The latest comment again, as one may just have been written.
    if (isViewLoaded() && !coursewareNo_.empty() && commentCell_) updateComments();
}

// Places everything by fixed coordinates. The picture ends at x = 120, so the labels beside it
// start at 130, and their width of w - 140 leaves 10 free at the right edge.
void CoursewareDetailViewController::buildSummary() {
    summaryCell_ = std::make_shared<hv::TableViewCell>();
    summaryCell_->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
    auto& v = *summaryCell_->contentView();
    const double w = hv::Screen::bounds().size.width;
    coursewareImage_ = std::make_shared<hv::ImageView>(hv::Rect(10, 10, 110, 80));
    coursewareImage_->setImage(hv::Image::named("smallPlaceHolder"));
    v.addSubview(coursewareImage_);
    titleLabel_ = summaryLabel(v, 130, 10, w - 140, 15);
    // The stars end at 130 + 75 = 205, which is why the click count on the same line starts at
    // 210.
    scoreView_ = std::make_shared<StarRatingView>(hv::Rect(130, 32, 75, 15));
    v.addSubview(scoreView_);
    clickLabel_ = summaryLabel(v, 210, 30, w - 220, 12);
    studyLengthLabel_ = summaryLabel(v, 130, 52, w - 140, 12);
    sortLabel_ = summaryLabel(v, 130, 72, w - 140, 12);
    // From here on the rows lie below the picture, which ends at y = 90, and can use the page's
    // full width.
    sourceLabel_ = summaryLabel(v, 10, 100, w / 2 - 10, 12);
    juriRangeLabel_ = summaryLabel(v, w / 2, 100, w / 2 - 10, 12);
    authorLabel_ = summaryLabel(v, 10, 122, w - 20, 12);
    favouriteBtn_ = std::make_shared<hv::Button>();
    favouriteBtn_->setFrame(hv::Rect(w - 110, 150, 100, 30));
    favouriteBtn_->setTitle("加入收藏");
    favouriteBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { joinFavorites(); }));
    v.addSubview(favouriteBtn_);
}

// The detail request decides about the others: if it could not be sent, neither the comment nor
// the click request follows. A user number is added only when there is one, so the page also loads
// without it.
void CoursewareDetailViewController::refreshData() {
    const auto& userNo = AppDelegate::shared().userNo;
    auto detail = ServerRequest::get(kDetailOperation).learning();
    if (userNo) detail.query("userNo", *userNo);
    detail.query("coursewareNo", coursewareNo_);
    // Offline the page says so once and stays empty.
    if (!detail.needsNetwork().loginOnExpiry().send(this, &CoursewareDetailViewController::detailArrived).sent()) return;
    updateComments();
    hv::Json click{{"coursewareNo", coursewareNo_}};
    if (userNo) click["userNo"] = *userNo;
    // Both handlers are empty because nothing on the page waits for the click to be counted; the
    // count shown comes with the detail answer.
    ServerRequest::post(kClickOperation).learning().params(click).send(this, [](const hv::Json&) {}).orElse(
        [](const hv::HttpError&) {});
}

// Asks for a single comment, as the page shows only the first of comments_. The answer may come
// before or after the detail answer; each handler fills its own fields and reloads the table by
// itself.
void CoursewareDetailViewController::updateComments() {
    ServerRequest::post(kLatestCommentOperation)
        .learning()
        .params(hv::Json{{"showCount", "1"}, {"coursewareNo", coursewareNo_}})
        .loginOnExpiry()
        .send(this, &CoursewareDetailViewController::commentsArrived);
}

// An answer without a "courseware" object leaves the labels as they were, while both file lists
// are replaced in any case. The reload comes last, so that the table asks for counts and heights
// only after all fields are new.
void CoursewareDetailViewController::detailArrived(const hv::Json& answer) {
    if (auto courseware = answer.find("courseware"); courseware != answer.end() && courseware->is_object())
        setCoursewareModel(hv::recordFromJson<CoursewareModel>(*courseware));
    wareList_ = hv::recordsAt<FileInfoModel>(answer, "courseList");
    attachList_ = hv::recordsAt<FileInfoModel>(answer, "appendixList");
    tableView()->reloadData();
}

// Writes into labels made by viewDidLoad(), so it may be called only once the view has loaded. It
// does not reload the table: a caller must do that for the new row heights to take effect, as
// detailArrived() does.
void CoursewareDetailViewController::setCoursewareModel(const CoursewareModel& c) {
    descLabel_->setText(c.coursewareDesc);
    studyLengthLabel_->setText("學時：" + numberText(c.stuLength) + "    學分：" + numberText(c.stuScore));
    sortLabel_->setText(c.className);
    titleLabel_->setText(c.coursewareName);
    scoreView_->setScore(c.avgGradeNum.value_or(0));
    // The stars only display the average here, so touches on them are turned off.
    scoreView_->setTouchable(false);
    clickLabel_->setText(std::to_string(c.totalClickNum.value_or(0)) + "次點擊");
    // Only "1" reads as internal; every other value, an empty one included, shows as external.
    sourceLabel_->setText(c.coursewareSource == "1" ? "內部" : "外部");
    authorLabel_->setText("講師：" + c.authorName);
    authorDescLabel_->setText(c.authorIntro);
    // Both heights are kept for heightForRowAtIndexPath(), which would otherwise have to measure
    // the texts each time it is asked.
    authorHeight_ = introHeight(c.authorIntro);
    descriptionHeight_ = introHeight(c.coursewareDesc);
    // The label starts 8 below the row's top and is 16 shorter than the row, so 8 remain free
    // beneath it: a row of 76 gets a label 60 high.
    descLabel_->setFrame(hv::Rect(10, 8, hv::Screen::bounds().size.width - 21, descriptionHeight_ - 16));
    authorDescLabel_->setFrame(hv::Rect(10, 8, hv::Screen::bounds().size.width - 21, authorHeight_ - 16));
    // As with the source, anything but "1" falls to the second text, so a missing level shows as
    // restricted.
    juriRangeLabel_->setText(c.juriLevel == "1" ? "公開" : "受限");
    CoverCache::show(coursewareImage_, c.coverImgUrl, "smallPlaceHolder");
    coursewareModel_ = c;
}

// Without a comment the cell keeps its former content, but its row then gets height 0 and the
// button to all comments is hidden.
void CoursewareDetailViewController::commentsArrived(const hv::Json& answer) {
    comments_ = hv::recordsAt<CommentModel>(answer, "coursewareGradeLogs");
    allCommentBtn_->setHidden(comments_.empty());
    if (!comments_.empty()) commentCell_->setComment(comments_.front());
    tableView()->reloadData();
}

void CoursewareDetailViewController::joinFavorites() {
    if (!NetworkCheck::isReachable()) return;
    auto& app = AppDelegate::shared();
    // The page can be read without a login, but a favourite belongs to a user, so the login is
    // tested here before anything is sent.
    if (!app.isLogined()) {
        MixUtil::showError("您尚未登錄，請登錄後再加入收藏！");
        return;
    }
    hv::Json body{{"coursewareNo", coursewareNo_}};
    if (app.userNo) body["userNo"] = *app.userNo;
    ServerRequest::post(kFavouriteOperation).learning().params(body).loginOnExpiry().send(
        this, &CoursewareDetailViewController::favouriteArrived);
}

// The flag counts as set when it is the boolean true or the text "true". Any other answer, such as
// {"hasFav": false} or one without the field, is reported as a new favourite.
void CoursewareDetailViewController::favouriteArrived(const hv::Json& answer) {
    auto hasFav = answer.find("hasFav");
    const bool already = hasFav != answer.end() && ((hasFav->is_boolean() && hasFav->get<bool>()) ||
                                                    (hasFav->is_string() && hasFav->get<std::string>() == "true"));
    if (already) MixUtil::showError("該課程已加入收藏，無需再加入了!");
    else MixUtil::showSuccess("加入成功！");
}

// Called by a chapter row for its own button. A file without an id is ignored, because the cache
// and downloads_ both go by that id.
void CoursewareDetailViewController::downloadBtnClick(ChapterCell& cell) {
    const auto& chapter = cell.chapter();
    if (!chapter.fileInfoId) return;
    auto& centre = FileCacheCenter::shared();
    if (centre.checkFileIsExists(*chapter.fileInfoId)) {
        MixUtil::showError("文件已在緩存中！");
        return;
    }
    centre.dealFile(CacheFileRecord::forFile(chapter));
    // The row changes at once, without waiting for the download. Its id goes into downloads_,
    // through which initDataSource() later finds the row and sets it to "3".
    cell.updateDownloadBtnState("4");
    downloads_.insert(*chapter.fileInfoId);
}

// The notice's content is not used: the state of each visible row's file is asked from the centre
// instead. Ids stay in downloads_ after they finish, so a later notice may set "3" on the same row
// again.
void CoursewareDetailViewController::initDataSource() {
    if (downloads_.empty()) return;
    const auto& centre = FileCacheCenter::shared();
    for (const auto& cell : tableView()->visibleCells()) {
        // The visible cells come from all sections; the cast leaves only chapter rows, which drops
        // the blank row of an empty chapter list too.
        auto chapterCell = std::dynamic_pointer_cast<ChapterCell>(cell);
        if (!chapterCell || !chapterCell->chapter().fileInfoId) continue;
        const long long id = *chapterCell->chapter().fileInfoId;
        if (downloads_.count(id) && centre.queryDownloadState(id) == CacheFileRecord::Finished)
            chapterCell->updateDownloadBtnState("3");
    }
}

void CoursewareDetailViewController::openAllComments() {
    Navigator::push<CourseCommentsViewController>(*this, LearningBoard::kStoryboard,
                                                  CourseCommentsViewController::kIdentifier,
                                                  [this](CourseCommentsViewController& list) { list.setCoursewareNo(coursewareNo_); });
}

void CoursewareDetailViewController::openNewComment() {
    Navigator::push<AddCommentViewController>(*this, LearningBoard::kStoryboard, AddCommentViewController::kIdentifier,
                                              [this](AddCommentViewController& form) { form.setCoursewareNo(coursewareNo_); });
}

// An empty file list still has one row, for a placeholder. Cells, heights and touches must
// therefore test for the empty list before they index it: no files give 1 row, three files give 3.
std::size_t CoursewareDetailViewController::numberOfRowsInSection(hv::TableView&, std::size_t section) {
    switch (section) {
        case Chapters: return std::max<std::size_t>(wareList_.size(), 1);
        case Appendices: return std::max<std::size_t>(attachList_.size(), 1);
        case LatestComment: return 2;
        default: return 1;
    }
}

// The summary, introduction and comment cells are members and the same objects each time, so the
// answer handlers can update them whether or not they are on screen. File rows are filled from the
// lists when asked for.
hv::TableViewCellPtr CoursewareDetailViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    switch (path.section) {
        case Summary: return summaryCell_;
        case Description: return descriptionCell_;
        case Author: return authorCell_;
        case Chapters: {
            if (wareList_.empty()) {
                auto blank = std::make_shared<hv::TableViewCell>();
                blank->setSelectionStyle(hv::TableViewCell::SelectionStyle::None);
                return blank;
            }
            const auto& chapter = wareList_[path.row];
            auto cell = ChapterCell::cellFor(table, chapter);
            // Weak, because the page holds the table and the table its cells; an owning pointer
            // back would keep the page alive through its own rows.
            cell->setDelegate(std::weak_ptr<DownloadCellDelegate>(hv::sharedFrom(this)));
            cell->initWithWareList(chapter);
            return cell;
        }
        case Appendices: {
            if (attachList_.empty()) {
                auto none = NoDataCell::noDataCellWithTableView(table);
                none->noDataStrLabel()->setText("暫無附件信息");
                none->noDataStrLabel()->setTextColor(hv::Color::lightGray());
                none->noDataStrLabel()->setFont(hv::Font::systemFontOfSize(15));
                return none;
            }
            const auto& appendix = attachList_[path.row];
            // A reused cell still shows its former appendix, so text and icon are set on each pass
            // and not only for a new cell.
            auto cell = table.dequeueReusableCellWithIdentifier("attachlistcell");
            if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "attachlistcell");
            cell->textLabel()->setText(appendix.fileName);
            cell->imageView()->setImage(hv::Image::named(FileInfoModel::iconFor(appendix.type)));
            cell->setAccessoryType(hv::TableViewCell::AccessoryType::DisclosureIndicator);
            return cell;
        }
        default:
            // Row 0 is the comment and row 1 the buttons; heightForRowAtIndexPath() relies on the
            // same order.
            return path.row == 0 ? hv::TableViewCellPtr(commentCell_) : commentButtonsCell_;
    }
}

// Besides returning the text it informs the delegate, so a call has an effect outside the page
// although the method is const.
std::string CoursewareDetailViewController::studySummary() const {
    long long seconds = 0, milliseconds = 0;
    for (const auto& chapter : wareList_) {
        // Each chapter is cut to whole seconds before it is added: two chapters of 1500 ms show as
        // 2 seconds, while the delegate is told 3000 ms.
        seconds = hv::saturatingAdd(seconds, chapter.studyLength.value_or(0) / 1000);
        milliseconds = hv::saturatingAdd(milliseconds, chapter.studyLength.value_or(0));
    }
    // The progress belongs to the whole courseware, so it is read from one chapter, the last, and
    // not added up. Without chapters it is 0.
    const long long progress = wareList_.empty() ? 0 : wareList_.back().totalStudyRate.value_or(0);
    if (auto delegate = delegate_.lock())
        delegate->updateStudyInfo(hv::clampedInteger<std::int32_t>(milliseconds), hv::clampedInteger<std::int32_t>(progress));
    return "學習時長：" + MixUtil::getTimeLength(hv::clampedInteger<std::int32_t>(seconds)) + "  學習進度：" +
           std::to_string(progress) + "%";
}

std::string CoursewareDetailViewController::titleForHeaderInSection(hv::TableView&, std::size_t section) {
    switch (section) {
        case Description: return "課程介紹";
        case Author: return "講師介紹";
        // The table asks for this title again on a reload, which is how a changed chapter list
        // reaches both the header and the delegate.
        case Chapters: return "課件詳情  " + studySummary();
        case Appendices: return "附件明細";
        case LatestComment: return "最新評論";
        default: return {};
    }
}

// The empty-list tests mirror those in cellForRowAtIndexPath(). The two introduction heights are 0
// until setCoursewareModel() has measured the texts, and without a comment only the comment's row
// collapses, not the buttons' row.
std::optional<double> CoursewareDetailViewController::heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) {
    switch (path.section) {
        case Summary: return kSummaryHeight;
        case Description: return descriptionHeight_;
        case Author: return authorHeight_;
        case Chapters: return wareList_.empty() ? 50.0 : ChapterCell::heightFor(wareList_[path.row]);
        case Appendices: return attachList_.empty() ? kNoAppendixHeight : kAppendixHeight;
        default:
            if (path.row == 1) return kButtonsHeight;
            return comments_.empty() ? 0.0 : CoursewareCommentCell::heightFor(comments_.front());
    }
}

void CoursewareDetailViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    table.deselectRowAtIndexPath(path, true);
    // For sections without files this picks attachList_ too, which has no effect, since the next
    // line returns for them. That line also stops a touch on a placeholder: row 0 of an empty list
    // gives 0 >= 0.
    const auto& files = path.section == Chapters ? wareList_ : attachList_;
    if ((path.section != Chapters && path.section != Appendices) || path.row >= files.size()) return;
    // A copy, so that the courseware number can be filled in without changing the list, which
    // studyReported() may replace later on.
    FileInfoModel file = files[path.row];
    if (file.coursewareNo.empty()) file.coursewareNo = coursewareNo_;
    // An appendix is no chapter: it is shown, and nothing is credited for it.
    study_->openChapter(file, path.section == Chapters);
}

// An answer without "courseList" keeps the chapters already shown. The appendices are never
// touched here, and the reload also renews the study summary in the header.
void CoursewareDetailViewController::studyReported(const hv::Json& answer) {
    if (answer.contains("courseList")) wareList_ = hv::recordsAt<FileInfoModel>(answer, "courseList");
    tableView()->reloadData();
}
