#pragma once
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "learning/catalogue/CoursewareModel.h"
#include "learning/detail/CommentModel.h"
#include "learning/detail/FileInfoModel.h"
#include "learning/offline/ChapterCell.h"
#include "platform/core/NotificationCenter.h"
#include "platform/ui/TableViewController.h"

namespace hv {
class Button;
class ImageView;
class Label;
}  // namespace hv
class CoursewareCommentCell;
class ChapterStudy;
class CoursewareStudyDelegate;
class StarRatingView;

// One courseware: its summary, course and lecturer introductions, chapters with the
// learner's study and a download control each, appendices and the latest comment, with
// the ways to all comments, to the rating form and to the favourites.
class CoursewareDetailViewController : public hv::TableViewController, public DownloadCellDelegate {
public:
    static constexpr const char* kDetailOperation = "queryIosDetail.action";
    static constexpr const char* kLatestCommentOperation = "queryCoursewareUserGrades.action";
    static constexpr const char* kClickOperation = "updateCoursewareClickNum.action";
    static constexpr const char* kFavouriteOperation = "addFav.action";
    enum Section { Summary, Description, Author, Chapters, Appendices, LatestComment, SectionCount };

    CoursewareDetailViewController();
    ~CoursewareDetailViewController() override;

    void setCoursewareNo(std::string coursewareNo) { coursewareNo_ = std::move(coursewareNo); }
    const std::string& coursewareNo() const { return coursewareNo_; }
    void setDelegate(std::weak_ptr<CoursewareStudyDelegate> delegate) { delegate_ = std::move(delegate); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void refreshData();
    void setCoursewareModel(const CoursewareModel& courseware);
    void joinFavorites();
    void downloadBtnClick(ChapterCell& cell) override;
    // A download finished: the rows of this page's downloads show it.
    void initDataSource();
    void openAllComments();
    void openNewComment();

    std::size_t numberOfSectionsInTableView(hv::TableView&) override { return SectionCount; }
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t section) override;
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    std::string titleForHeaderInSection(hv::TableView&, std::size_t section) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;
    // A chapter or an appendix opens for study.
    void didSelectRowAtIndexPath(hv::TableView&, hv::IndexPath path) override;

    const std::vector<FileInfoModel>& wareList() const { return wareList_; }
    const std::vector<FileInfoModel>& attachList() const { return attachList_; }
    const std::vector<CommentModel>& comments() const { return comments_; }
    const CoursewareModel& coursewareModel() const { return coursewareModel_; }
    const std::shared_ptr<hv::Button>& allCommentBtn() const { return allCommentBtn_; }
    const std::shared_ptr<hv::Button>& favouriteBtn() const { return favouriteBtn_; }
    const std::shared_ptr<hv::Label>& titleLabel() const { return titleLabel_; }
    const std::shared_ptr<hv::Label>& clickLabel() const { return clickLabel_; }
    const std::shared_ptr<StarRatingView>& scoreView() const { return scoreView_; }
    const std::shared_ptr<CoursewareCommentCell>& commentCell() const { return commentCell_; }
    // The study summary of the chapters' header ("學習時長：…", "學習進度：…%").
    std::string studySummary() const;

private:
    void detailArrived(const hv::Json& answer);
    void commentsArrived(const hv::Json& answer);
    void favouriteArrived(const hv::Json& answer);
    void updateComments();
    void buildSummary();
    void studyReported(const hv::Json& answer);

    std::string coursewareNo_;
    std::weak_ptr<CoursewareStudyDelegate> delegate_;
    CoursewareModel coursewareModel_;
    std::vector<FileInfoModel> wareList_, attachList_;
    std::vector<CommentModel> comments_;
    // The files whose download this page started, by identity: rows move when the
    // chapter list is replaced, the files do not.
    std::set<long long> downloads_;
    hv::ObserverToken finishedObserver_{};
    std::shared_ptr<ChapterStudy> study_;
    double descriptionHeight_ = 0, authorHeight_ = 0;

    hv::TableViewCellPtr summaryCell_, descriptionCell_, authorCell_, commentButtonsCell_;
    std::shared_ptr<CoursewareCommentCell> commentCell_;
    std::shared_ptr<hv::Label> titleLabel_, clickLabel_, studyLengthLabel_, sortLabel_, sourceLabel_, juriRangeLabel_,
        authorLabel_, descLabel_, authorDescLabel_;
    std::shared_ptr<hv::ImageView> coursewareImage_;
    std::shared_ptr<StarRatingView> scoreView_;
    std::shared_ptr<hv::Button> favouriteBtn_, allCommentBtn_, newCommentBtn_;
};
