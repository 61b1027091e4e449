#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/TableViewCell.h"

struct DatingMember;
namespace hv {
class Button;
class ImageView;
struct HttpError;
class Label;
class TableView;
class View;
}  // namespace hv

class MeetingHeadImgCellDelegate {
public:
    virtual ~MeetingHeadImgCellDelegate() = default;
    // The head picture was tapped: its address, or the default picture's name.
    virtual void tapImgMeetingCell(const std::string& urlOrName, bool isURL) = 0;
};

// The top of a member's page: the head picture, the name and description lines, the
// level as hearts, the like (once; a mutual one is announced) and the zan (one more
// on the member's count, at most ten a member and day from this phone's employee).
// Both write their result into the opener's record too.
class MeetingHeadImgCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MeetingHeadImgCell";

    MeetingHeadImgCell();
    static std::shared_ptr<MeetingHeadImgCell> meetingHeadImgCellWithTableView(hv::TableView& table);

    void setDatingMember(std::shared_ptr<DatingMember> member);
    std::shared_ptr<DatingMember> datingMemberBySend;
    std::weak_ptr<MeetingHeadImgCellDelegate> delegate;

    void imgViewTap();
    void likeBtnClick();
    void zanBtnClick();

    std::shared_ptr<hv::ImageView> headerImgView;
    std::shared_ptr<hv::View> infoView;
    std::shared_ptr<hv::Label> nameLabel, descLabel, vipRankLabel, loveLabel;
    std::shared_ptr<hv::Button> zanBtn, likeBtn;
    std::string headerImgUrl, headerImgName;

    const std::shared_ptr<DatingMember>& datingMember() const { return datingMember_; }

private:
    void liked(const hv::Json& answer);
    void likeFailed(const hv::HttpError& error);
    void zanned(const hv::Json& answer);
    void zanFailed(const hv::HttpError& error);

    std::shared_ptr<DatingMember> datingMember_;
    std::string zanDay_;  // the campus day of the zan in flight
};
