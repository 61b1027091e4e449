/*
 * Runs the download page from a split copy of the download centre's records: initDataSource
 * refills finished_ and waiting_, and both tables read their rows from these through one shared
 * data source. The centre's finished and progress notices trigger that refill. The segment's index
 * decides which list visibleTable and visibleList mean, and the pager is kept in step with it in
 * both directions. Edit mode lives in the visible table's editing flag together with deleteBar_,
 * and initButtonState ends it when the segment changes.
 */
#include "learning/offline/DownloadsViewController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <iomanip>
#include <sstream>

#include "core/AppDelegate.h"
#include "core/MixUtil.h"
#include "core/Navigator.h"
#include "learning/LearningBoard.h"
#include "learning/offline/FileCacheCenter.h"
#include "learning/study/ChapterStudy.h"
#include "learning/study/ReaderDocument.h"
#include "platform/core/Log.h"
#include "platform/core/Guarded.h"
#include "platform/foundation/DiskSpace.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableViewCell.h"
#include "ui/bars/FlatSegmentedControl.h"

namespace {

constexpr double kGiB = 1024.0 * 1024.0 * 1024.0, kMiB = 1024.0 * 1024.0;
// The low mark is compared with space that already has the reserve taken off, so downloads stop
// once the volume's real free space falls below 0.192 + 0.1 = 0.292 GiB.
constexpr double kReserveGiB = 0.192, kLowGiB = 0.1, kSegmentHeight = 40;

std::string fixed2(double value) {
    std::ostringstream text;
    text << std::fixed << std::setprecision(2) << value;
    return text.str();
}

// Free space as the page counts it: the reserve already taken off; -0.192 unreadable.
double availableGiB() {
    const auto free = hv::DiskSpace::available(FileCacheCenter::downloadFolder());
    // An unreadable volume comes out below kLowGiB and so counts as low on space.
    return (free ? double(*free) / kGiB : 0.0) - kReserveGiB;
}

}  // namespace

DownloadsViewController::DownloadsViewController() {
    setTitle("我的下載");
    setHidesBottomBarWhenPushed(true);
}

DownloadsViewController::~DownloadsViewController() {
    auto& centre = hv::NotificationCenter::defaultCenter();
    // The tokens are set in viewDidLoad; a page that never loaded its view has nothing to remove.
    if (finishedObserver_) centre.removeObserver(finishedObserver_);
    if (progressObserver_) centre.removeObserver(progressObserver_);
}

void DownloadsViewController::viewDidLoad() {
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    view()->setBackgroundColor(hv::Color::white());
    segment_ = std::make_shared<FlatSegmentedControl>(std::vector<std::string>{"已完成", "未完成"});
    segment_->setFrame(hv::Rect(0, 0, W, kSegmentHeight));
    segment_->setSelectedSegmentIndex(0);
    segment_->addTarget(hv::ControlEvent::ValueChanged,
                        hv::guarded(this, [this](hv::Control&) { segmentValueChanged(); }));
    view()->addSubview(segment_);
    // The 85 points keep the bottom clear for both bars. With H at 667 the lists end at 518, the
    // free-space bar covers 528 to 538 and the delete bar 568 to 603, so none of them overlap.
    const double listHeight = H - 64 - kSegmentHeight - 85;
    pager_ = std::make_shared<hv::ScrollView>(hv::Rect(0, kSegmentHeight, W, listHeight));
    pager_->setPagingEnabled(true);
    pager_->setScrollDelegate(std::weak_ptr<hv::ScrollViewDelegate>(hv::sharedFrom(this)));
    // Two pages wide for the two tables; the height of 0 leaves vertical scrolling to the tables.
    pager_->setContentSize({2 * W, 0});
    view()->addSubview(pager_);
    finishedTable_ = std::make_shared<hv::TableView>(hv::Rect(0, 0, W, listHeight));
    waitingTable_ = std::make_shared<hv::TableView>(hv::Rect(W, 0, W, listHeight));
    for (auto& table : {finishedTable_, waitingTable_}) {
        table->setDataSource(std::weak_ptr<hv::TableViewDataSource>(hv::sharedFrom(this)));
        table->setDelegate(std::weak_ptr<hv::TableViewDelegate>(hv::sharedFrom(this)));
        table->setAllowsMultipleSelectionDuringEditing(true);
        pager_->addSubview(table);
    }
    auto edit = hv::BarButtonItem::withTitle("編輯", hv::BarButtonItem::Style::Plain,
                                             hv::guarded(this, [this](hv::BarButtonItem&) { editEnter(); }));
    navigationItem().setRightBarButtonItem(edit);
    study_ = ChapterStudy::make(hv::sharedFrom(this));
    auto& centre = hv::NotificationCenter::defaultCenter();
    finishedObserver_ = centre.addObserver(FileCacheCenter::kFinishedNotice,
                                           hv::guarded(this, [this](const hv::Notification&) { initDataSource(); }),
                                           weak_from_this());
    // A download's progress redraws its row and the free-space bar.
    progressObserver_ = centre.addObserver(FileCacheCenter::kProgressNotice,
                                           hv::guarded(this, [this](const hv::Notification&) {
                                               initDataSource();
                                               memory();
                                           }),
                                           weak_from_this());
}

void DownloadsViewController::viewWillAppear(bool animated) {
    hv::ViewController::viewWillAppear(animated);
    // The segment keeps its choice while the page is away, so the pager is set from it, without
    // animation.
    pager_->setContentOffset({segment_->selectedSegmentIndex() * pager_->frame().size.width, 0});
    initDataSource();
    initButtonState();
}

void DownloadsViewController::initDataSource() {
    finished_.clear();
    waiting_.clear();
    // Everything that is not finished lands in waiting_, failed and paused downloads included.
    // Both lists hold copies, and each refill invalidates references into them.
    for (const auto& record : FileCacheCenter::shared().cacheFileArray())
        (record.downLoadState == CacheFileRecord::Finished ? finished_ : waiting_).push_back(record);
    // Rows chosen for deleting keep their choice: a list being edited is not redrawn.
    for (auto& table : {finishedTable_, waitingTable_})
        if (!table->isEditing()) table->reloadData();
}

hv::TableView& DownloadsViewController::visibleTable() const {
    return segment_->selectedSegmentIndex() == 0 ? *finishedTable_ : *waitingTable_;
}

std::vector<CacheFileRecord>& DownloadsViewController::visibleList() {
    return segment_->selectedSegmentIndex() == 0 ? finished_ : waiting_;
}

void DownloadsViewController::segmentValueChanged() {
    // Moves the pager after a tap on the segment; scrollViewDidEndDecelerating covers the other
    // direction, from a swipe to the segment.
    pager_->setContentOffset({segment_->selectedSegmentIndex() * pager_->frame().size.width, 0}, true);
    initButtonState();
}

void DownloadsViewController::scrollViewDidEndDecelerating(hv::ScrollView& scrollView) {
    // The lists scroll on their own; only the pager switches. Settling back on the first
    // list chooses its segment too, so the segment always names the list in sight.
    const double width = pager_->frame().size.width;
    if (&scrollView != pager_.get() || width <= 0) return;
    // Rounds to the nearer page: at a width of 375 an offset of 300 gives 0.8 and so page 1. The
    // clamp holds an offset pulled past either end to a page that exists.
    const int page = std::clamp(int(std::lround(pager_->contentOffset().x / width)), 0, 1);
    // Settling back on the same list must not go on to initButtonState, which would end edit mode
    // and lose the chosen rows.
    if (page == segment_->selectedSegmentIndex()) return;
    segment_->setSelectedSegmentIndex(page);
    initButtonState();
}

// Ends edit mode and is harmless outside it. Both tables are reset because the segment may already
// name the other list by the time this runs.
void DownloadsViewController::initButtonState() {
    if (deleteBar_) deleteBar_->removeFromSuperview();
    // updateChoiceButtons takes a null bar as the sign that there are no choice buttons to update.
    deleteBar_ = nullptr;
    for (auto& table : {finishedTable_, waitingTable_}) table->setEditing(false);
    if (auto item = navigationItem().rightBarButtonItem()) item->setTitle("編輯");
}

std::string DownloadsViewController::sizeText(const CacheFileRecord& record) {
    // A fileSize of 1572864 bytes reads as 1.50MB.
    return fixed2(double(record.fileSize) / kMiB) + "MB";
}

std::string DownloadsViewController::progressText(const CacheFileRecord& record) {
    return fixed2(record.downLoadProcess) + "%";
}

std::string DownloadsViewController::stateText(const CacheFileRecord& record) {
    switch (record.downLoadState) {
        case CacheFileRecord::Waiting: return "等待中";
        case CacheFileRecord::Downloading: {
            const double kb = record.downLoadRate / 1024.0;
            // The unit changes at 1024 KB a second: a rate of 512000 reads 500.00KB/S, and 1572864
            // reads 1.50MB/S.
            return kb >= 1024 ? fixed2(record.downLoadRate / kMiB) + "MB/S" : fixed2(kb) + "KB/S";
        }
        case CacheFileRecord::Paused: return "暫停";
        case CacheFileRecord::Finished: return "已完成";
        case CacheFileRecord::Failed: return "發生錯誤";
        default: return {};
    }
}

std::string DownloadsViewController::spaceText(double available, double total) {
    // Below one gibibyte the free part is given in mebibytes, so 0.5 reads 512.00M; the total
    // stays in gibibytes.
    return available >= 1 ? "可用" + fixed2(available) + "G,共" + fixed2(total) + "G"
                          : "可用" + fixed2(available * 1024) + "M,共" + fixed2(total) + "G";
}

std::size_t DownloadsViewController::numberOfRowsInSection(hv::TableView& table, std::size_t) {
    // This object serves both tables, so the table's address tells which list is asked for. The
    // other table callbacks decide the same way.
    return &table == finishedTable_.get() ? finished_.size() : waiting_.size();
}

hv::TableViewCellPtr DownloadsViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    const bool done = &table == finishedTable_.get();
    const auto& record = (done ? finished_ : waiting_)[path.row];
    // One identifier serves both tables, so image, name and detail are all set on each call and
    // nothing of a reused row's former record remains.
    auto cell = table.dequeueReusableCellWithIdentifier("downLoadCell");
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Subtitle, "downLoadCell");
    cell->imageView()->setImage(hv::Image::named(record.fileType == "2" ? "video" : "pdf"));
    cell->textLabel()->setText(record.fileName);
    std::string detail = sizeText(record);
    if (!done) detail += "  " + progressText(record) + "  " + stateText(record);
    cell->detailTextLabel()->setText(detail);
    return cell;
}

std::optional<double> DownloadsViewController::heightForRowAtIndexPath(hv::TableView& table, hv::IndexPath) {
    return &table == finishedTable_.get() ? kFinishedRowHeight : kUnfinishedRowHeight;
}

void DownloadsViewController::updateChoiceButtons() {
    // Selection callbacks also come from ordinary taps outside edit mode, when there is no bar and
    // the buttons may not have been created.
    if (!deleteBar_) return;
    auto& table = visibleTable();
    const auto selected = table.indexPathsForSelectedRows().size();
    deleteBtn_->setEnabled(selected > 0);
    // The check for more than 0 matters for an empty list, where 0 selected equals 0 rows and the
    // button would otherwise offer to undo a choice nobody made.
    chooseBtn_->setTitle(std::string(selected > 0 && selected == visibleList().size() ? "取消全選" : "全選"));
}

void DownloadsViewController::didDeselectRowAtIndexPath(hv::TableView&, hv::IndexPath) { updateChoiceButtons(); }

void DownloadsViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // Comes before the editing check because in edit mode a tap only changes the choice, and the
    // buttons have to follow it.
    updateChoiceButtons();
    if (table.isEditing()) return;
    table.deselectRowAtIndexPath(path, true);
    const bool done = &table == finishedTable_.get();
    const auto& list = done ? finished_ : waiting_;
    // A refill skips the redraw of a table being edited, so a row's index is checked against the
    // list before it is used.
    if (path.row >= list.size()) return;
    // Must be a copy: resume ends by refilling the lists, which would destroy the element a
    // reference points to.
    const CacheFileRecord record = list[path.row];
    if (done) openFinished(record);
    else resume(record);
}

void DownloadsViewController::resume(const CacheFileRecord& record) {
    // Space is checked before the network. When it is low, the running downloads are paused too,
    // and not just the tapped one refused.
    if (availableGiB() < kLowGiB) {
        FileCacheCenter::shared().pauseAllSession();
        MixUtil::showError(kLowSpace);
        return;
    }
    if (AppDelegate::shared().netWorkStatus < 1) {
        MixUtil::showError("無可用的網絡連接！");
        return;
    }
    FileCacheCenter::shared().dealFile(record);
    // Reads the records again so the tapped row shows the state the centre has now given it.
    initDataSource();
}

void DownloadsViewController::openFinished(const CacheFileRecord& record) {
    // The study calls for videos and documents need the id, so a record without one opens nothing.
    if (!record.fileInfoId) return;
    if (record.fileType == "2") {
        study_->openDownloadedVideo(*record.fileInfoId, record.localUrl());
        return;
    }
    // A picture chapter never reaches the reader, which opens only PDFs.
    if (record.fileType == "1") {
        study_->openDownloadedPicture(record.localUrl());
        return;
    }
    study_->openDownloadedDocument(*record.fileInfoId, record.localUrl());
}

void DownloadsViewController::memory() {
    // While the visible list is being edited the bar stays as it is, and the check for low space
    // is left out as well.
    if (visibleTable().isEditing()) return;
    // The bar is built anew on each call, so the old one has to leave the view first or they would
    // pile up.
    if (memoryBar_) memoryBar_->removeFromSuperview();
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    const auto capacity = hv::DiskSpace::capacity(FileCacheCenter::downloadFolder());
    const double available = availableGiB(), total = capacity ? double(*capacity) / kGiB : 0.0;
    memoryBar_ = std::make_shared<hv::View>(hv::Rect(0, H - 64 - 75, W, 10));
    memoryBar_->setBackgroundColor(hv::Color::rgb(220, 220, 220));
    // The reserve counts as used. With 64 GiB in all and 16 free, available is 15.808 and the used
    // part is 48.192 / 64, about 0.75 of the width. An unknown total gives an empty bar instead of
    // a division by zero, and the clamp keeps the part inside the bar.
    const double used = total > 0 ? std::clamp((total - available) / total, 0.0, 1.0) : 0.0;
    auto usedPart = std::make_shared<hv::View>(hv::Rect(0, 0, used * W, 10));
    usedPart->setBackgroundColor(hv::Color::lightGray());
    memoryBar_->addSubview(usedPart);
    memoryLabel_ = std::make_shared<hv::Label>(hv::Rect(W / 2, 0, W / 2 - 5, 10));
    memoryLabel_->setFont(hv::Font::systemFontOfSize(10));
    memoryLabel_->setTextAlignment(hv::TextAlignment::Right);
    memoryLabel_->setText(spaceText(available, total));
    memoryBar_->addSubview(memoryLabel_);
    view()->addSubview(memoryBar_);
    // Runs on each progress notice through memory, so downloads already under way are stopped as
    // space runs out, not only new ones refused by resume.
    if (available < kLowGiB) {
        FileCacheCenter::shared().pauseAllSession();
        MixUtil::showError(kLowSpace);
    }
}

// Works as a switch: the bar item calls it to enter edit mode, and again, now titled 取消, to leave
// it through initButtonState.
void DownloadsViewController::editEnter() {
    auto& table = visibleTable();
    auto item = navigationItem().rightBarButtonItem();
    if (table.isEditing()) {
        initButtonState();
        return;
    }
    // Nothing downloads while rows are chosen for deleting.
    if (&table == waitingTable_.get()) FileCacheCenter::shared().pauseAllSession();
    const double W = hv::Screen::mainSize().width, H = hv::Screen::mainSize().height;
    deleteBar_ = std::make_shared<hv::View>(hv::Rect(0, H - 64 - 35, W, 35));
    deleteBar_->setBackgroundColor(hv::Color::rgb(220, 220, 220));
    chooseBtn_ = std::make_shared<hv::Button>();
    chooseBtn_->setFrame(hv::Rect(0, 0, W / 2, 35));
    chooseBtn_->setTitle(std::string("全選"));
    chooseBtn_->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) { chooseAll(); }));
    deleteBtn_ = std::make_shared<hv::Button>();
    deleteBtn_->setFrame(hv::Rect(W / 2, 0, W / 2, 35));
    deleteBtn_->setTitle(std::string("刪除"));
    // Nothing is selected yet; updateChoiceButtons enables the button once a row is.
    deleteBtn_->setEnabled(false);
    deleteBtn_->addTarget(hv::ControlEvent::TouchUpInside,
                          hv::guarded(this, [this](hv::Control&) { deleteSelected(); }));
    deleteBar_->addSubview(chooseBtn_);
    deleteBar_->addSubview(deleteBtn_);
    view()->addSubview(deleteBar_);
    if (item) item->setTitle("取消");
    // Has to come before setEditing: initDataSource does not redraw a table in edit mode, so
    // afterwards the rows would still show the states from before the pause.
    initDataSource();
    table.setEditing(true);
}

void DownloadsViewController::chooseAll() {
    auto& table = visibleTable();
    // Tells whether the tap selects or clears. With 2 of 3 rows chosen it is false and all 3 end
    // up selected; with 3 of 3 it is true and the rows stay cleared. An empty list never counts as
    // fully chosen.
    const bool all = !visibleList().empty() && table.indexPathsForSelectedRows().size() == visibleList().size();
    for (const auto& path : table.indexPathsForSelectedRows()) table.deselectRowAtIndexPath(path, false);
    if (!all)
        for (std::size_t row = 0; row < visibleList().size(); ++row) table.selectRowAtIndexPath({0, row}, false);
    updateChoiceButtons();
}

// Works in two steps: it first gathers the ids and removes the reading archives while the records
// are still in the list, then hands all ids to the centre in one call.
void DownloadsViewController::deleteSelected() {
    auto& table = visibleTable();
    std::vector<long long> ids;
    for (const auto& path : table.indexPathsForSelectedRows()) {
        // Passes over a row beyond the list's end and a record without an id, since the centre
        // deletes by id.
        if (path.row >= visibleList().size() || !visibleList()[path.row].fileInfoId) continue;
        const auto& record = visibleList()[path.row];
        ids.push_back(*record.fileInfoId);
        // The reading state goes with the file.
        std::error_code error;
        // The archive's path is derived from the record's local path, so it has to be worked out
        // before the lists are refilled.
        const std::string archive = ReaderDocument::archiveFilePath(record.localUrl());
        if (std::filesystem::exists(archive, error))
            hv::Log::line(std::filesystem::remove(archive, error) ? "plist文件刪除成功！" : "plist文件刪除失敗！");
    }
    FileCacheCenter::shared().deleteFiles(ids);
    // Edit mode must end first: initDataSource would not redraw a table still being edited, and
    // memory would return without showing the space just freed.
    initButtonState();
    initDataSource();
    memory();
}
