#pragma once
#include <memory>
#include <string>

#include "platform/foundation/Json.h"
#include "platform/ui/ViewController.h"

namespace hv {
class ImageView;
class Label;
}  // namespace hv
class QrCodeView;

// The employee's own card: head image, number and name as the Mine page hands them
// over, and a QR code of the contact card the server composes, for a colleague to
// scan into an address book. Built once when it loads.
class PersonalCardViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "MyQRCodeController";
    static constexpr const char* kCardPath = "au/queryUserVcardInfo.action";
    static constexpr double kCodeSide = 200;

    std::string userNo, userName, headImageUrl, photoPlace;

    void viewDidLoad() override;

    const std::shared_ptr<hv::ImageView>& headImageView() const { return headImageView_; }
    const std::shared_ptr<hv::Label>& userNoLabel() const { return userNoLB_; }
    const std::shared_ptr<hv::Label>& userNameLabel() const { return userNameLB_; }
    const std::shared_ptr<QrCodeView>& qrVcardImageView() const { return qrVcardImageView_; }

private:
    void cardArrived(const hv::Json& answer);

    std::shared_ptr<hv::ImageView> headImageView_;
    std::shared_ptr<hv::Label> userNoLB_, userNameLB_;
    std::shared_ptr<QrCodeView> qrVcardImageView_;
};
