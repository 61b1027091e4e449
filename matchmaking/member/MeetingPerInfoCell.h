#pragma once
#include <memory>
#include <string>

#include "platform/ui/TableViewCell.h"

struct DatingMember;
namespace hv {
class Button;
class ImageView;
class Label;
class TableView;
class TapGestureRecognizer;
}  // namespace hv

class MeetingPerInfoCellDelegate {
public:
    virtual ~MeetingPerInfoCellDelegate() = default;
    virtual void changeInfoBtnClickOfCell() {}
    virtual void imgViewTap() {}
};

// The large head row of one member: picture, "number-name", the description line and
// the like count. Shown for another member inside a request (`isMsg`), whose picture
// may open the member's page, or for one's own member with the change button.
class MeetingPerInfoCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MeetingPerInfoCell";

    MeetingPerInfoCell();
    static std::shared_ptr<MeetingPerInfoCell> meetingPerInfoCellWithTableView(hv::TableView& table);
    // The row's height on a screen `width` wide.
    static double heightFor(double width);

    // Set `isMsg` and `isNoDetailVc` first: the fill reads them.
    void setDatingMember(std::shared_ptr<DatingMember> member);
    const std::shared_ptr<DatingMember>& datingMember() const { return datingMember_; }
    void setShowChangeInfoBtn(bool show);
    void setImgViewCanTap(bool canTap);
    bool imgViewCanTap() const { return imgViewCanTap_; }
    void setDelegate(std::weak_ptr<MeetingPerInfoCellDelegate> d) { delegate_ = std::move(d); }

    void imgViewTap();
    void changeInfoBtnClick();
    // The address the picture came from; empty for the default picture.
    const std::string& pictureAddress() const { return pictureAddress_; }

    bool isMsg = false;
    bool isNoDetailVc = false;
    std::shared_ptr<hv::ImageView> imgView;
    std::shared_ptr<hv::Label> nameLabel, infoLabel, zanNumLabel;
    std::shared_ptr<hv::Button> changeInfoBtn;

private:
    std::shared_ptr<DatingMember> datingMember_;
    std::weak_ptr<MeetingPerInfoCellDelegate> delegate_;
    std::shared_ptr<hv::TapGestureRecognizer> tap_;
    bool imgViewCanTap_ = false;
    std::string pictureAddress_;
};
