#pragma once
#include <functional>
#include <memory>
#include <string>

#include "matchmaking/messages/MeetingRequestItem.h"
#include "platform/foundation/Json.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class Button;
struct HttpError;
class ImageView;
class Label;
class TableView;
class ViewController;
}  // namespace hv

// A request row: the other person's picture and name, what the request is and its
// state on the button; a waiting received request is accepted from its button.
class MeetingMsgCell : public hv::TableViewCell {
public:
    static constexpr const char* kIdentifier = "MeetingMsgCell";
    static constexpr double kHeight = 64;

    MeetingMsgCell();
    static std::shared_ptr<MeetingMsgCell> meetingMsgCellWithTableView(hv::TableView& table);

    // Fills the row from the request (its kind and list included).
    void setItem(const MeetingRequestItem& item);
    const MeetingRequestItem& item() const { return item_; }
    // The address the picture came from; empty for the default picture.
    const std::string& pictureAddress() const { return pictureAddress_; }

    void acceptBtnClick();
    // Shows an answer taken ("Y" or "N") on the button.
    void btnChangeState(const std::string& state);

    // After an answer was taken (the list reloads); the screen failures are shown on.
    std::function<void()> solvedNeedToRefresh;
    std::weak_ptr<hv::ViewController> host;

    std::shared_ptr<hv::ImageView> imgView;
    std::shared_ptr<hv::Label> nameLabel, infoLabel;
    std::shared_ptr<hv::Button> acceptBtn;

private:
    void accepted(const hv::Json& answer);
    void acceptFailed(const hv::HttpError& error);

    MeetingRequestItem item_;
    std::string pictureAddress_;
    unsigned long long shown_ = 0;  // which fill a late picture belongs to
};
