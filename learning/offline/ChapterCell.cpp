/*
 * Builds the rows of a chapter list and works out what each one shows. A row is made or reused by
 * cellFor for its kind, then initWithWareList copies the chapter in and fills every view from it.
 * The download control runs on a short code: downloadCode derives it from the chapter and the
 * download centre, and updateDownloadBtnState turns it into title, image, colour and enabled
 * state. A tap goes out through the delegate, so the row itself starts no download.
 */
#include "learning/offline/ChapterCell.h"

#include "core/MixUtil.h"
#include "learning/offline/FileCacheCenter.h"
#include "learning/offline/PdfPagenumDao.h"
#include "platform/core/Log.h"
#include "platform/foundation/CheckedNumber.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/Screen.h"
#include "platform/ui/TableView.h"

ChapterCell::ChapterCell(bool studyRow)
    : hv::TableViewCell(Style::Default, studyRow ? kStudyIdentifier : kPlainIdentifier), studyRow_(studyRow) {
    const double w = hv::Screen::bounds().size.width;
    typeImage_ = std::make_shared<hv::ImageView>(hv::Rect(30, 12, 20, 20));
    nameLabel_ = std::make_shared<hv::Label>(hv::Rect(58, 4, w - 130, 20));
    nameLabel_->setFont(hv::Font::systemFontOfSize(14));
    downloadBtn_ = std::make_shared<hv::Button>();
    downloadBtn_->setFrame(hv::Rect(w - 60, 4, 50, 24));
    // The row owns its button, so the button's action never outlives the row.
    downloadBtn_->addTarget(hv::ControlEvent::TouchUpInside, [this](hv::Control&) {
        if (studyRow_) hv::Log::line("下載按鈕點擊了！");
        // The delegate is held weakly: a tap after its owner has gone does nothing.
        if (auto d = delegate_.lock()) d->downloadBtnClick(*this);
    });
    for (const auto& view : std::initializer_list<hv::ViewPtr>{typeImage_, nameLabel_, downloadBtn_})
        contentView()->addSubview(view);
    // Only a study row has these two labels; on a plain row both pointers stay null, so code that
    // uses them must check studyRow_ first.
    if (studyRow_) {
        stuLengthLabel_ = std::make_shared<hv::Label>(hv::Rect(58, 26, w - 130, 18));
        stuLengthLabel_->setFont(hv::Font::systemFontOfSize(12));
        stuLabel_ = std::make_shared<hv::Label>(hv::Rect(58, 46, w - 130, 18));
        stuLabel_->setFont(hv::Font::systemFontOfSize(12));
        contentView()->addSubview(stuLengthLabel_);
        contentView()->addSubview(stuLabel_);
    }
}

std::shared_ptr<ChapterCell> ChapterCell::cellFor(hv::TableView& table, const FileInfoModel& chapter) {
    const bool study = chapter.isStudied();
    // The identifier keeps the two kinds apart, so a reused row already has the labels its chapter
    // needs. The cast gives null when no row is free, and a new one is built.
    auto cell = std::dynamic_pointer_cast<ChapterCell>(
        table.dequeueReusableCellWithIdentifier(study ? kStudyIdentifier : kPlainIdentifier));
    return cell ? cell : std::make_shared<ChapterCell>(study);
}

std::string ChapterCell::downloadCode(const FileInfoModel& chapter) {
    if (!chapter.mayBeCached()) return "2";
    const auto& centre = FileCacheCenter::shared();
    const long long id = chapter.fileInfoId.value_or(0);
    if (!centre.checkFileIsExists(id)) return "-1";
    // A file the centre knows is either done or still on its way: waiting, running, paused and
    // failed downloads all give "4".
    const int state = centre.queryDownloadState(id);
    return state == CacheFileRecord::None || state == CacheFileRecord::Finished ? "3" : "4";
}

std::string ChapterCell::progressText(const FileInfoModel& c) {
    const long long rate = c.studyRate.value_or(0);
    const bool done = c.totalStudyRate.value_or(0) == 100;
    if (c.type == "1") return {};
    if (c.type == "2") {
        const long long length = c.playTime.value_or(0) / 1000;
        // With playTime 600000 and a rate of 33, length is 600 and studied is 600 * 33 / 100 = 198
        // seconds, shown as 3分鐘18秒(33%). The multiplication saturates, so a huge length cannot
        // overflow before the division.
        const long long studied = done ? length : hv::saturatingMultiply(length, rate) / 100;
        return MixUtil::getTimeLength(hv::clampedInteger<std::int32_t>(studied)) + "(" + std::to_string(done ? 100 : rate) + "%)";
    }
    const int pages = PdfPagenumDao::queryPagenumById(c.fileInfoId.value_or(0));
    const std::string pagesText = pages > 0 ? std::to_string(pages) : "--";
    if (done) return pagesText + "/" + pagesText + "頁(100%)";
    if (pages == 0) return "--/--頁(" + std::to_string(rate) + "%)";
    // 37 pages at 50 percent give 1850 / 100, rounded up from 18.5 to 19.
    const long long read = hv::ceilingDivide(hv::saturatingMultiply<long long>(pages, rate), 100LL);  // a page begun counts as read
    return std::to_string(read) + "/" + pagesText + "頁(" + std::to_string(rate) + "%)";
}

void ChapterCell::initWithWareList(const FileInfoModel& chapter) {
    chapter_ = chapter;
    nameLabel_->setText(chapter.fileName);
    if (studyRow_) {
        stuLengthLabel_->setText(MixUtil::getTimeLength(hv::clampedInteger<std::int32_t>(chapter.studyLength.value_or(0) / 1000)));
        // A picture has no progress: a reused row must not keep another chapter's.
        stuLabel_->setText(progressText(chapter));
    }
    typeImage_->setImage(hv::Image::named(FileInfoModel::iconFor(chapter.type)));
    updateDownloadBtnState(downloadCode(chapter));
}

void ChapterCell::updateDownloadBtnState(const std::string& code) {
    const char* image = "Image-1";
    std::string text;
    if (code == "-1") text = "緩存";
    else if (code == "3") text = "已緩存";
    else if (code == "2") text = "禁止", image = "file_download_dis_32";
    else if (code == "4") text = "緩存中";
    else return;
    // Only "-1" leaves the control enabled, so a chapter that is cached, on its way or barred
    // cannot be tapped again.
    downloadBtn_->setEnabled(code == "-1");
    downloadBtn_->setImage(hv::Image::named(image));
    // The control reads as its state; its colour says whether it acts.
    downloadBtn_->setTitle(text);
    downloadBtn_->setTitleColor(code == "-1" ? MixUtil::colorFromHexRGB("479fff") : hv::Color::lightGray());
}
