#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class ProgressView;
class TableView;
}  // namespace hv
struct UserStuLogModel;

// A row of the study records: cover, name, when studied, rate with its bar, status,
// whether the credit was obtained, the exam score and the time studied in all.
class StudyRecordCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "StudyHisCellIdentifier";
    static constexpr double kHeight = 120;

    StudyRecordCell();
    static std::shared_ptr<StudyRecordCell> cellWithTableView(hv::TableView& table);
    void setUserStuLogModel(const UserStuLogModel& record);

    // The status text and the credit text of a status code.
    static std::string statusText(const std::string& status);
    static std::string creditText(const std::string& status);
    // "%d小時%d分鍾%d秒" of milliseconds.
    static std::string lengthText(long long milliseconds);

    std::shared_ptr<hv::Label> titleLabel, statusLabel, stuTimeLabel, isGetScoreLabel, scoreLabel, stuRateLabel,
        studyLengthLabel;
    std::shared_ptr<hv::ProgressView> stuRateView;
    std::shared_ptr<hv::ImageView> imgView;
};
