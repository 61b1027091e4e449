#pragma once
#include <memory>
#include <string>

#include "learning/detail/FileInfoModel.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
class ImageView;
class Label;
class TableView;
}  // namespace hv
class ChapterCell;

// Told when a chapter row's download control is tapped.
class DownloadCellDelegate {
public:
    virtual ~DownloadCellDelegate() = default;
    virtual void downloadBtnClick(ChapterCell& cell) = 0;
};

// A chapter of a courseware: its kind, its name and its download control; the study
// row ("WareListStudyIdentifier") also shows the time studied and the progress.
class ChapterCell : public hv::TableViewCell {
public:
    static constexpr const char* kPlainIdentifier = "WareListIdentifier";
    static constexpr const char* kStudyIdentifier = "WareListStudyIdentifier";
    static constexpr double kPlainHeight = 44, kStudyHeight = 70;

    explicit ChapterCell(bool studyRow);
    // The row for a chapter, reused when one of its kind is free.
    static std::shared_ptr<ChapterCell> cellFor(hv::TableView& table, const FileInfoModel& chapter);
    static double heightFor(const FileInfoModel& chapter) { return chapter.isStudied() ? kStudyHeight : kPlainHeight; }

    // Fills the row; its control from the download centre's record of the file.
    void initWithWareList(const FileInfoModel& chapter);
    // "-1" 緩存, "2" 禁止, "3" 已緩存, "4" 緩存中; any other code changes nothing.
    void updateDownloadBtnState(const std::string& code);
    // The control code of a chapter as the centre knows it.
    static std::string downloadCode(const FileInfoModel& chapter);
    // The progress text of the study row ("3分鐘18秒(33%)", "19/37頁(50%)"); empty for pictures.
    static std::string progressText(const FileInfoModel& chapter);

    void setDelegate(std::weak_ptr<DownloadCellDelegate> delegate) { delegate_ = std::move(delegate); }
    const FileInfoModel& chapter() const { return chapter_; }
    bool isStudyRow() const { return studyRow_; }
    const std::shared_ptr<hv::Button>& downloadBtn() const { return downloadBtn_; }
    const std::shared_ptr<hv::Label>& nameLabel() const { return nameLabel_; }
    const std::shared_ptr<hv::Label>& stuLabel() const { return stuLabel_; }
    const std::shared_ptr<hv::Label>& stuLengthLabel() const { return stuLengthLabel_; }

private:
    bool studyRow_;
    FileInfoModel chapter_;
    std::weak_ptr<DownloadCellDelegate> delegate_;
    std::shared_ptr<hv::ImageView> typeImage_;
    std::shared_ptr<hv::Label> nameLabel_, stuLabel_, stuLengthLabel_;
    std::shared_ptr<hv::Button> downloadBtn_;
};
