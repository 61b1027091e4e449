#pragma once
#include <functional>
#include <memory>
#include <string>

#include "learning/detail/FileInfoModel.h"
#include "learning/study/MovieControllerDelegate.h"
#include "learning/study/ReaderViewControllerDelegate.h"
#include "platform/foundation/Json.h"
#include "ui/attachments/PhotoBrowser.h"

namespace hv {
class ViewController;
struct HttpError;
}
class CourseAvPlayerViewController;
class ServerRequest;
class DocumentFetcher;

// Studying one chapter from a page (the courseware page or the downloads page): opens
// the chapter's video at its resume point, takes the player's report when it closes,
// folds it into the chapter and tells the learning server. The chapter is the file
// opened, kept by value: the page's rows may be replaced meanwhile.
class ChapterStudy : public MovieControllerDelegate,
                     public ReaderViewControllerDelegate,
                     public PhotoBrowserDataSource,
                     public std::enable_shared_from_this<ChapterStudy> {
public:
    static constexpr const char* kReportOperation = "updateCoursewareListUserStuLog.action";
    static constexpr const char* kDetailOperation = "queryIosStudyDetail.action";
    static constexpr const char* kUnsupported = "⋯⋯-_-# 不支持此種文件格式！";

    static std::shared_ptr<ChapterStudy> make(const std::shared_ptr<hv::ViewController>& host);

    // The server's answer to a report (its "courseList" holds the chapters anew).
    std::function<void(const hv::Json& answer)> onReported;

    // A chapter of a courseware page: its video from the device when downloaded,
    // else streamed. False when it does not open (the reason is shown). An appendix
    // (`credited` false) opens the same way and reports nothing.
    bool openChapter(const FileInfoModel& file, bool credited = true);
    // A finished download: the learner's study of it is asked for first, then the
    // file plays from the device where the learner stopped.
    void openDownloadedVideo(long long fileInfoId, const std::string& localFile);

    // A finished document download: the study first, then the reader at its page.
    void openDownloadedDocument(long long fileInfoId, const std::string& localFile);
    // A finished picture download: shown from the device; a picture is not studied.
    void openDownloadedPicture(const std::string& localFile);

    void moviePlayStopWithTime(double seconds, float share, double playedMilliseconds) override;
    void dismissReaderViewController(ReaderViewController& reader, float sharePercent, int pageCount,
                                     double readMilliseconds) override;
    void moviePlayStopWithError(const std::string& description) override;
    std::size_t numberOfPhotosInPhotoBrowser(PhotoBrowser&) override { return 1; }
    std::optional<PhotoBrowserPhoto> photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) override;

    const FileInfoModel& file() const { return file_; }
    // Where a chapter streams from.
    static std::string streamAddress(const FileInfoModel& file);

private:
    explicit ChapterStudy(std::weak_ptr<hv::ViewController> host) : host_(std::move(host)) {}
    std::shared_ptr<CourseAvPlayerViewController> presentPlayer();
    // Offline a downloaded chapter does not open: the progress could not be reported.
    static bool offlineRefusal(const char* message);
    // The learner's study of a chapter (into `file_`), then `then`.
    void askStudy(long long fileInfoId, const char* busyText, std::function<void()> then,
                  std::function<void(const hv::HttpError&)> failed = {});
    // The server credits a chapter's study from its opening on: a chapter opened from
    // the courseware page is told as one opened from the downloads page is, by asking its
    // study, here without waiting for the answer.
    void tellOpened();
    static ServerRequest studyRequest(long long fileInfoId);
    void openDocument(const FileInfoModel& file);
    // The photo browser over the host, on the picture in `picture_`.
    void showPicture();
    void fetchDocument(const std::string& cachePath, int page);
    bool presentReader(const std::string& path, int page);
    void report();

    std::weak_ptr<hv::ViewController> host_;
    FileInfoModel file_;
    bool reporting_ = false;  // a file is open; its report is due
    bool credited_ = true;    // the file opened is a chapter, whose study is reported
    std::shared_ptr<DocumentFetcher> fetcher_;
    PhotoBrowserPhoto picture_;
};
