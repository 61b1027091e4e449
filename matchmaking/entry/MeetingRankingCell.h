#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

struct DatingMember;
namespace hv {
class ImageView;
class Label;
class TableView;
}  // namespace hv

// A member's row: rank, picture, name, description, love declaration and like count.
// The ranking and the member search results show members with it.
class MeetingRankingCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MeetingRankingCell";
    static constexpr double kHeight = 116;

    MeetingRankingCell();
    // A queued cell or a new one, with the like count hidden.
    static std::shared_ptr<MeetingRankingCell> meetingRankingCellWithTableView(hv::TableView& table);

    void setRankNum(long long rank);
    void setShowZanNum(bool show);
    // Hides the rank and moves the picture to the left edge.
    void setHiddenRankNum(bool hidden);
    void setDatingMember(const DatingMember& member);

    long long rankNum() const { return rankNum_; }
    bool showZanNum() const { return showZanNum_; }
    // The address the picture came from; empty for the default picture.
    const std::string& pictureAddress() const { return pictureAddress_; }

    std::shared_ptr<hv::Label> rankLabel, nameLabel, descLabel, loveDecLabel, zanNumLabel;
    std::shared_ptr<hv::ImageView> imgView, zanImgView;

private:
    long long rankNum_ = 0;
    bool showZanNum_ = false;
    std::string shownEmpNo_;
    std::string pictureAddress_;
};
