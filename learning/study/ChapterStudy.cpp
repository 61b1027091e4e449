/*
 * Opens a course chapter as a picture, video or document and sends the study done in it to the
 * server. openChapter takes a chapter from a list, while the openDownloaded methods start from a
 * local file and, for videos and documents, first ask the server for its study record. Both leave
 * the chapter in file_, which the closing callback of the player or reader updates through
 * StudyProgress::fold before report() sends it. reporting_ says whether the closing still owes a
 * report, and credited_ whether the chapter may be reported at all. The host screen is held
 * weakly, so each step gives up quietly once it is gone.
 */
#include "learning/study/ChapterStudy.h"

#include "platform/draw/PdfDocument.h"

#include <filesystem>

#include "core/AppDelegate.h"
#include "core/ErrorMessage.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "core/NetworkCheck.h"
#include "core/ServerRequest.h"
#include "learning/LearningBoard.h"
#include "learning/offline/CacheFileRecord.h"
#include "learning/offline/FileCacheCenter.h"
#include "learning/offline/DocumentFetcher.h"
#include "learning/offline/PdfPagenumDao.h"
#include "learning/study/CourseAvPlayerViewController.h"
#include "learning/study/MovieControllerViewController.h"
#include "learning/study/ReaderDocument.h"
#include "learning/study/ReaderViewController.h"
#include "platform/foundation/Device.h"
#include "platform/foundation/Folders.h"
#include "platform/net/HttpError.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/ProgressOverlay.h"
#include "platform/ui/View.h"
#include "learning/study/StudyProgress.h"
#include "platform/core/Guarded.h"
#include "platform/ui/ViewController.h"

// Has to live in a shared_ptr: the player, reader and photo browser get weak_from_this() as their
// delegate.
std::shared_ptr<ChapterStudy> ChapterStudy::make(const std::shared_ptr<hv::ViewController>& host) {
    return std::shared_ptr<ChapterStudy>(new ChapterStudy(host));
}

std::string ChapterStudy::streamAddress(const FileInfoModel& file) {
    return ServerRequest::joinUrl(ServerRequest::joinUrl(AppDelegate::shared().baseUrlStrKvtImg, "resources/download/"),
                                  file.fileUrl);
}

// Null when the host is gone or the screen shown is no CourseAvPlayerViewController; the older
// player must be one too to pass the cast. System 7 gets the older player, system 8 the newer.
std::shared_ptr<CourseAvPlayerViewController> ChapterStudy::presentPlayer() {
    auto host = host_.lock();
    if (!host) return nullptr;
    // Older systems have the older player.
    auto player = std::dynamic_pointer_cast<CourseAvPlayerViewController>(
        hv::Device::systemMajorVersion() < 8
            ? Navigator::present(*host, LearningBoard::kStoryboard, LearningBoard::kOlderPlayer)
            : Navigator::present(*host, LearningBoard::kDirect, LearningBoard::kPlayer));
    if (player) player->setDelegateM(weak_from_this());
    return player;
}

// Type "1" is a picture, "2" a video, anything else is handled as a document. For pictures and
// documents true means that the chapter was taken up, not that it is on screen: openDocument may
// still show an error or begin a fetch.
bool ChapterStudy::openChapter(const FileInfoModel& file, bool credited) {
    // Both refusals come before file_ and credited_ are set, so a refused chapter leaves the state
    // of the previous one alone.
    if (file.type == "2" && !StudyProgress::isPlayableVideo(file.fileUrl)) {
        MixUtil::showError(kUnsupported);
        return false;
    }
    if (!NetworkCheck::isReachable()) return false;
    file_ = file;
    credited_ = credited;
    if (file.type == "1") {
        // A picture is looked at, not studied: the photo browser, from the device when kept there.
        const auto& centre = FileCacheCenter::shared();
        const auto* record = file.fileInfoId ? centre.recordOf(*file.fileInfoId) : nullptr;
        if (record && record->downLoadState == CacheFileRecord::Finished)
            picture_ = PhotoBrowserPhoto{hv::Image::fromFile(record->localUrl()), {}};
        else
            picture_ = PhotoBrowserPhoto{nullptr, streamAddress(file)};
        showPicture();
        return true;
    }
    if (file.type != "2") {
        if (credited_) tellOpened();
        openDocument(file);
        return true;
    }
    auto player = presentPlayer();
    if (!player) return false;
    // Told only once a player is really there, so a player that failed to appear does not count as
    // an opened chapter.
    if (credited_) tellOpened();
    // An appendix plays like any other video, but with this flag false its stop is ignored.
    reporting_ = credited_;
    const double start = StudyProgress::startSeconds(file);
    const auto& centre = FileCacheCenter::shared();
    const auto* record = file.fileInfoId ? centre.recordOf(*file.fileInfoId) : nullptr;
    if (auto older = std::dynamic_pointer_cast<MovieControllerViewController>(player))
        older->playMovieStream(streamAddress(file), start);  // it always streams
    else if (record && record->downLoadState == CacheFileRecord::Finished)
        player->playLocalMovie("file://" + record->localUrl(), start);
    else
        player->playMovieStream(streamAddress(file), start);
    return true;
}

// True means refused and the message already shown, so the caller only has to return.
bool ChapterStudy::offlineRefusal(const char* message) {
    if (AppDelegate::shared().netWorkStatus > 0) return false;
    MixUtil::showError(message);
    return true;
}

// Replaces file_ with the server's record before calling then, which may therefore read the
// position and log ids from it. An answer without a "file" object gives an empty model, not the
// previous chapter's values.
void ChapterStudy::askStudy(long long fileInfoId, const char* busyText, std::function<void()> then,
                            std::function<void(const hv::HttpError&)> failed) {
    auto host = host_.lock();
    if (!host) return;
    auto reply = studyRequest(fileInfoId).busy(busyText).loginOnExpiry().send(
        host.get(), hv::guarded(this, [this, then = std::move(then)](const hv::Json& answer) {
            auto found = answer.find("file");
            file_ = found != answer.end() && found->is_object() ? hv::recordFromJson<FileInfoModel>(*found)
                                                                 : FileInfoModel{};
            then();
        }));
    if (failed) reply.orElse(std::move(failed));
}

void ChapterStudy::tellOpened() {
    auto host = host_.lock();
    if (!host || !file_.fileInfoId) return;
    // Nothing waits for it, and a failure says nothing: the report that follows says it.
    studyRequest(*file_.fileInfoId).send(host.get(), [](const hv::Json&) {}).orElse([](const hv::HttpError&) {});
}

// Shared by askStudy, which waits for the answer, and tellOpened, which ignores it; each adds its
// own handling to the request. A missing user number is sent as JSON null.
ServerRequest ChapterStudy::studyRequest(long long fileInfoId) {
    const auto& userNo = AppDelegate::shared().userNo;
    hv::Json body{{"userNo", userNo ? hv::Json(*userNo) : hv::Json()}, {"cid", fileInfoId}};
    return ServerRequest::post(kDetailOperation).learning().params(std::move(body));
}

void ChapterStudy::openDownloadedVideo(long long fileInfoId, const std::string& localFile) {
    credited_ = true;
    if (offlineRefusal("請在開始和結束播放前開啟網絡以便跟新課程進度，請放心觀看過程中不消耗流量")) return;
    auto player = presentPlayer();
    if (!player) return;
    // The player is up before the answer arrives and may be closed meanwhile. Held weakly, it
    // isn't kept alive by the request, and the answer then starts nothing.
    std::weak_ptr<CourseAvPlayerViewController> shown = player;
    askStudy(
        fileInfoId, "正在跳轉到上次觀看時間...",
        [this, shown, localFile] {
            auto player = shown.lock();
            if (!player) return;
            // Set only now, when file_ holds the record that the report's ids are taken from.
            reporting_ = true;
            const double start = StudyProgress::startSeconds(file_);
            if (auto older = std::dynamic_pointer_cast<MovieControllerViewController>(player))
                older->playMovieStream("file://" + localFile, start);
            else
                player->playLocalMovie("file://" + localFile, start);
        },
        hv::guarded(this, [this, shown](const hv::HttpError& error) {
            // Without the record there is no start position and nothing was given to the player,
            // so its empty screen is taken away before the error is shown.
            if (auto player = shown.lock()) player->dismissViewControllerAnimated(true);
            if (auto host = host_.lock()) ErrorMessage::showError(error, true, host.get());
        }));
}

void ChapterStudy::openDownloadedPicture(const std::string& localFile) {
    auto image = hv::Image::fromFile(localFile);
    if (!image) {
        MixUtil::showError("文件不存在！");
        return;
    }
    picture_ = PhotoBrowserPhoto{std::move(image), {}};
    showPicture();
}

// picture_ must be set before this call, as the browser asks for it through
// photoBrowserPhotoAtIndex, which knows index 0 only. Clearing reporting_ keeps a picture from
// ever leading to a report.
void ChapterStudy::showPicture() {
    reporting_ = false;
    auto host = host_.lock();
    if (!host || !host->navigationController()) return;
    auto browser = PhotoBrowser::openingAt(weak_from_this(), 0, false);
    host->navigationController()->pushViewController(browser, true);
}

std::optional<PhotoBrowserPhoto> ChapterStudy::photoBrowserPhotoAtIndex(PhotoBrowser&, std::size_t index) {
    if (index != 0) return std::nullopt;
    return picture_;
}

void ChapterStudy::moviePlayStopWithTime(double, float share, double playedMilliseconds) {
    if (!reporting_) return;
    // Cleared before the report so that a second stop from the same player neither adds the time
    // again nor sends twice.
    reporting_ = false;
    // The player gives a fraction, fold is given a percentage: a share of 0.25 becomes 25.0. The
    // reader's share arrives as a percentage already.
    StudyProgress::fold(file_, double(share) * 100.0, playedMilliseconds);
    report();
}

void ChapterStudy::moviePlayStopWithError(const std::string& description) { MixUtil::showError(description); }

// Sends file_ as it stands, so the new time and share have to be folded in first. Unset ids and an
// empty course number go out as null, while an unset time or rate goes out as 0.
void ChapterStudy::report() {
    auto host = host_.lock();
    if (!host) return;
    auto valueOr = [](const auto& value) { return value ? hv::Json(*value) : hv::Json(); };
    const auto& userNo = AppDelegate::shared().userNo;
    hv::Json body{{"userNo", valueOr(userNo)},
                  {"coursewareNo", file_.coursewareNo.empty() ? hv::Json() : hv::Json(file_.coursewareNo)},
                  {"coursewareListId", valueOr(file_.coursewareListId)},
                  {"studyTime", file_.studyLength.value_or(0)},
                  {"studyRate", file_.studyRate.value_or(0)},
                  {"stuLogId", valueOr(file_.userStuLogId)},
                  {"stuLogDetailId", valueOr(file_.userStuLogDetailId)}};
    ServerRequest::post(kReportOperation).learning().params(body).loginOnExpiry().send(
        host.get(), hv::guarded(this, [this](const hv::Json& answer) {
            if (onReported) onReported(answer);
        }));
}

// The result says whether a reader is on screen, and callers set reporting_ from it. The file is
// tried before anything is presented, so a bad one gives a message instead of an empty reader.
bool ChapterStudy::presentReader(const std::string& path, int page) {
    auto host = host_.lock();
    if (!host) return false;
    // Only a PDF reaches the reader.
    if (!ReaderDocument::withDocumentFilePath(path, "")) {
        MixUtil::showError("文件不存在！");
        return false;
    }
    auto reader = std::dynamic_pointer_cast<ReaderViewController>(
        Navigator::present(*host, LearningBoard::kDirect, LearningBoard::kReader, hv::Json{{"path", path}}));
    if (!reader) return false;
    reader->setDelegate(weak_from_this());
    reader->document().pageNumber = page;
    reader->showDocumentPage(page);
    return true;
}

void ChapterStudy::openDocument(const FileInfoModel& file) {
    const long long id = file.fileInfoId.value_or(0);
    // The page comes from the stored page count and the studied share. The count is 0 until a
    // reader has closed this document once and dismissReaderViewController has stored it.
    const int page = StudyProgress::pageToOpen(PdfPagenumDao::queryPagenumById(id), file.studyRate.value_or(0));
    const auto& centre = FileCacheCenter::shared();
    // Looks for the document in three places in turn: a finished download, the copy in the
    // learning cache, then the server.
    if (const auto* record = centre.recordOf(id); record && record->downLoadState == CacheFileRecord::Finished) {
        // The order of the operands matters: with credited_ first, an appendix would never be
        // presented. Written this way it opens and is just not reported.
        reporting_ = presentReader(record->localUrl(), page) && credited_;
        return;
    }
    // The learning cache keeps the server's folders; a path that climbs out of it is refused.
    // Below the app home's Caches whether or not the launch has set the learning cache yet.
    const std::string& set = AppDelegate::shared().cacheCloudDirectory;
    const std::string cache = set.empty() ? hv::Folders::caches() + "/kvtCache" : set;
    const std::string cachePath = cache + "/" + file.fileUrl;
    if (cache.empty() || file.fileUrl.empty() || !hv::Folders::isInside(cache, cachePath)) {
        MixUtil::showError("文件不存在！");
        return;
    }
    // A cached copy that cannot be read (cut short, garbled) is fetched again, not kept.
    if (MixUtil::isNeedDownLoad(cachePath) || hv::PdfDocument::isDamaged(cachePath)) {
        // The old copy goes first. The error code is ignored because the file is often simply
        // absent, which is the usual reason for fetching.
        std::error_code error;
        std::filesystem::remove(cachePath, error);
        fetchDocument(cachePath, page);
        return;
    }
    std::error_code error;
    if (!std::filesystem::exists(cachePath, error)) {
        MixUtil::showError("文件不存在！");
        return;
    }
    reporting_ = presentReader(cachePath, page) && credited_;
}

void ChapterStudy::fetchDocument(const std::string& cachePath, int page) {
    auto host = host_.lock();
    if (!host) return;
    // Over the whole window, as the app's other overlays.
    auto overlay = hv::ProgressOverlay::showHUDAddedTo(nullptr, true);
    // Kept in a member so that the fetcher outlives this method, and all three callbacks are set
    // before start(). They hold the overlay weakly, so an overlay that has gone is skipped without
    // stopping the fetch.
    fetcher_ = DocumentFetcher::make(streamAddress(file_), cachePath);
    std::weak_ptr<hv::ProgressOverlay> shown = overlay;
    fetcher_->onResponse = [shown](long status) {
        auto overlay = shown.lock();
        if (!overlay) return;
        if (status == 200) {
            overlay->setMode(hv::ProgressOverlay::Mode::DeterminateHorizontalBar);
            overlay->setLabelText("下載中，請稍候...");
        } else {
            overlay->setMode(hv::ProgressOverlay::Mode::Text);
            overlay->setLabelText(status == 404 ? "服務器上未找到此文件！" : "服務器返回錯誤！");
        }
    };
    fetcher_->onProgress = [shown](std::int64_t received, std::int64_t expected) {
        // An unknown or zero length would spoil the division, so the bar then stays where it is.
        // 524288 of 2097152 bytes set it to 0.25.
        if (auto overlay = shown.lock(); overlay && expected > 0) overlay->setProgress(float(received) / float(expected));
    };
    fetcher_->onFinished = hv::guarded(this, [this, shown, cachePath, page](long status, bool written) {
        if (auto overlay = shown.lock()) {
            if (status == 0) {
                overlay->setMode(hv::ProgressOverlay::Mode::Text);
                overlay->setLabelText("服務器異常！");
            } else if (status == 200 && !written) {
                overlay->setMode(hv::ProgressOverlay::Mode::Text);
                overlay->setLabelText("不存在!");
            }
            // A written file makes way for the reader at once. After a 404 the text set in
            // onResponse stays for two seconds, long enough to be read.
            overlay->hide(true, status == 0 || written ? 0.0 : 2.0);
        }
        // Fetched after the tap: an appendix still reports nothing.
        if (written) reporting_ = presentReader(cachePath, page) && credited_;
    });
    fetcher_->start();
}

void ChapterStudy::openDownloadedDocument(long long fileInfoId, const std::string& localFile) {
    credited_ = true;
    if (offlineRefusal("請在開始和結束播放前開啟網絡以便更新課程進度，請放心觀看過程中不消耗流量")) return;
    if (!FileCacheCenter::shared().checkFileIsDownloaded(fileInfoId)) {
        MixUtil::showError("文件不存在！");
        return;
    }
    // Unlike a video, the reader opens only after the answer, as the page to open depends on the
    // study rate in it. A document opened here always counts, so credited_ isn't asked again.
    askStudy(fileInfoId, "正在跳轉到上次觀看頁數...", [this, localFile] {
        const int pages = PdfPagenumDao::queryPagenumById(file_.fileInfoId.value_or(0));
        reporting_ = presentReader(localFile, StudyProgress::pageToOpen(pages, file_.studyRate.value_or(0)));
    });
}

void ChapterStudy::dismissReaderViewController(ReaderViewController& reader, float sharePercent, int pageCount,
                                               double readMilliseconds) {
    // Stored for an appendix too, since the next opening needs the count to find its page.
    if (file_.fileInfoId && pageCount > 0) PdfPagenumDao::addPdfPageWithId(*file_.fileInfoId, pageCount);
    // No pages: the file could not be opened, so there is no study to report.
    const bool due = reporting_ && pageCount > 0;
    reporting_ = false;
    reader.dismissViewControllerAnimated(true, hv::guarded(this, [this, due, sharePercent, readMilliseconds] {
        if (!due) return;
        StudyProgress::fold(file_, sharePercent, readMilliseconds);
        report();
    }));
}
