/*
 * Builds and fills the table row of one study record. The constructor makes the labels, bar and
 * picture once at fixed frames, cellWithTableView hands out a recycled row where it can, and
 * setUserStuLogModel writes the record into them. Because rows are recycled, that last method has
 * to set every view; one left out would go on showing the record the row held before.
 */
#include "learning/study/StudyRecordCell.h"

#include <cstdlib>

#include "core/ServerDate.h"
#include "learning/catalogue/CoursewareCell.h"
#include "learning/catalogue/CoverCache.h"
#include "learning/study/UserStuLogModel.h"
#include "platform/foundation/Format.h"
#include "platform/ui/Font.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/ProgressView.h"
#include "platform/ui/TableView.h"

namespace {

std::shared_ptr<hv::Label> rowLabel(hv::Rect frame, double size) {
    auto label = std::make_shared<hv::Label>(frame);
    label->setFont(hv::Font::systemFontOfSize(size));
    return label;
}

}  // namespace

StudyRecordCell::StudyRecordCell() : hv::TableViewCell(Style::Default, kIdentifier) {
    imgView = std::make_shared<hv::ImageView>(hv::Rect(8, 10, 96, 64));
    titleLabel = rowLabel(hv::Rect(112, 6, 250, 20), 15);
    stuTimeLabel = rowLabel(hv::Rect(112, 28, 250, 16), 12);
    stuRateView = std::make_shared<hv::ProgressView>(hv::Rect(112, 52, 200, 4));
    stuRateLabel = rowLabel(hv::Rect(318, 46, 50, 16), 12);
    statusLabel = rowLabel(hv::Rect(112, 64, 80, 16), 12);
    isGetScoreLabel = rowLabel(hv::Rect(196, 64, 80, 16), 12);
    scoreLabel = rowLabel(hv::Rect(280, 64, 80, 16), 12);
    // The lowest view ends at 88 + 16 = 104, inside the row height of 120.
    studyLengthLabel = rowLabel(hv::Rect(112, 88, 250, 16), 12);
    for (const hv::ViewPtr& v : std::initializer_list<hv::ViewPtr>{imgView, titleLabel, stuTimeLabel, stuRateView,
                                                                   stuRateLabel, statusLabel, isGetScoreLabel,
                                                                   scoreLabel, studyLengthLabel})
        contentView()->addSubview(v);
}

std::shared_ptr<StudyRecordCell> StudyRecordCell::cellWithTableView(hv::TableView& table) {
    // The cast gives null both when no row is waiting and when the waiting one is of another
    // class; either way a new row is made.
    auto cell = std::dynamic_pointer_cast<StudyRecordCell>(table.dequeueReusableCellWithIdentifier(kIdentifier));
    return cell ? cell : std::make_shared<StudyRecordCell>();
}

std::string StudyRecordCell::statusText(const std::string& status) {
    if (status == "0") return "學習中";
    if (status == "1") return "學習完畢";
    if (status == "2") return "考試不通過";
    if (status == "3") return "考試通過";
    if (status == "4") return "考試完畢";
    // Any other code, "5" included, leaves the label empty; "5" shows through creditText instead.
    return "";
}

std::string StudyRecordCell::creditText(const std::string& status) { return status == "5" ? "已獲得" : "未獲得"; }

std::string StudyRecordCell::lengthText(long long milliseconds) {
    const long long hours = milliseconds / 3600000;
    // What is left after the whole hours, in seconds: 3725000 ms gives 1 hour and 3725 - 3600 =
    // 125 seconds, shown as 2 minutes 5 seconds. Parts of a second are dropped.
    const long long seconds = milliseconds / 1000 - hours * 3600;
    return std::to_string(hours) + "小時" + std::to_string(seconds / 60) + "分鍾" + std::to_string(seconds % 60) + "秒";
}

void StudyRecordCell::setUserStuLogModel(const UserStuLogModel& record) {
    titleLabel->setText(record.coursewareName);
    scoreLabel->setText(hv::format("%@分", record.stuScore));
    // The bar gets a fraction, so "45" becomes 0.45; a text that is no number counts as 0.
    stuRateView->setProgress(std::atof(record.stuRate.c_str()) / 100.0);
    stuRateLabel->setText(record.stuRate + "%");
    statusLabel->setText(statusText(record.status));
    isGetScoreLabel->setText(creditText(record.status));
    // The same wall-clock time, written for a person.
    stuTimeLabel->setText(ServerDate(record.stuTime).dayAndTime());
    studyLengthLabel->setText(lengthText(record.totalStudyLength));
    CoverCache::show(imgView, record.coverImgUrl, CoursewareCell::kPlaceholder);
}
