#pragma once
#include <memory>
#include <optional>

#include "platform/ui/ViewController.h"
#include "union/clubs/ClubRecord.h"

namespace hv {
class Button;
class ImageView;
class Label;
class ScrollView;
class View;
}  // namespace hv

// One club's page: its background picture under a panel with logo, name, chief and
// telephone (a tap on the picture slides the panel away and back), its introduction,
// and the join button titled by the member's relation to the club. The club is asked
// again each time the page shows, so a join started from the form shows on return.
class ClubDetailViewController : public hv::ViewController {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "unionDetailTVC";
    static constexpr const char* kJoinIdentifier = "joinUnionTVC";
    static constexpr const char* kDetailPath = "/party/union_queryUnionInfoById.action";

    void setUnionInfoId(std::optional<long long> id) { unionInfoId_ = id; }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void queryUnionInfoById();
    void setupWithUnion(const ClubRecord& club);
    void joinUnion();
    void showUnionInfoOrNot();

    const std::optional<ClubRecord>& club() const { return aUnion_; }
    bool isShow() const { return isShow_; }
    const std::shared_ptr<hv::View>& infoView() const { return infoView_; }
    const std::shared_ptr<hv::ImageView>& bgImage() const { return bgImage_; }
    const std::shared_ptr<hv::ImageView>& logoImage() const { return logoImage_; }
    const std::shared_ptr<hv::Label>& detailLabel() const { return detailLabel_; }
    const std::shared_ptr<hv::Button>& joinButton() const { return joinBtn_; }

private:
    void clubArrived(const hv::Json& answer);
    void layoutBelowPicture();

    std::optional<long long> unionInfoId_;
    std::optional<ClubRecord> aUnion_;
    bool isShow_ = true;
    std::shared_ptr<hv::ScrollView> scroll_;
    std::shared_ptr<hv::ImageView> bgImage_, logoImage_;
    std::shared_ptr<hv::View> infoView_;
    std::shared_ptr<hv::Label> unionNameLabel_, unionManegerLabel_, phoneLabel_, detailLabel_;
    std::shared_ptr<hv::Button> joinBtn_;
};
