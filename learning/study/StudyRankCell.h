#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

namespace hv {
class ImageView;
class Label;
class TableView;
class View;
}  // namespace hv
struct UserStudyRanking;

// A learner's row of the study rankings: place, head image, number and name, time studied.
class StudyRankCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "RankCell";
    static constexpr double kHeight = 80;

    StudyRankCell();
    static std::shared_ptr<StudyRankCell> rankCellWithTableView(hv::TableView& table);
    // `place` from 1: the row's position, whatever place the record names.
    void setRanking(const UserStudyRanking& ranking, std::size_t place);

    // The place into `area`: a badge for 1 to 3, else the number (a label `width` wide).
    static void showPlace(hv::View& area, const std::string& place, double width);
    // "學習時長:…" of a length in milliseconds (text).
    static std::string lengthText(const std::string& milliseconds);

    std::shared_ptr<hv::ImageView> headImage;
    std::shared_ptr<hv::View> rankView;
    std::shared_ptr<hv::Label> nameLabel, studyLengthLabel;
};
