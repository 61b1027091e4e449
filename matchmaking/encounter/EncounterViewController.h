#pragma once
#include <memory>
#include <vector>

#include "matchmaking/encounter/EncounterPerInfoView.h"
#include "platform/foundation/Json.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewController.h"

class BusyOverlay;
class EncounterCollectionView;
struct DatingMember;
namespace hv {
struct HttpError;
class Label;
}  // namespace hv

// 邂逅: members one card at a time on a strip of three pages that wraps around at both
// ends; a tapped card opens the member's page; a shake brings a new batch as a photo
// grid, whose chosen photo goes on the middle card.
class EncounterViewController : public hv::ViewController,
                                public hv::ScrollViewDelegate,
                                public EncounterPerInfoViewDelegate {
public:
    static constexpr const char* kHint = "左右可以滑動哟～搖一搖換一批。";
    static constexpr const char* kShakeBusy = "一大波帥哥／美女正在來襲。。。";

    EncounterViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    bool canBecomeFirstResponder() const override { return true; }

    void motionBegan(Motion motion) override;
    void motionEnded(Motion motion) override;
    void motionCancelled(Motion motion) override;

    void scrollViewDidEndDecelerating(hv::ScrollView& scrollView) override;
    void pushToDetail(const std::string& empNo, const std::shared_ptr<DatingMember>& member) override;
    hv::ViewController* cardHost() override { return this; }

    void queryMembers();
    void reloadView();
    void changeView(EncounterPerInfoView& card, std::size_t index);
    void showResultByCollectionView();
    void selectedItemEcounterCV(std::size_t index);

    // The neighbours of `index` among `count` members, wrapping around.
    static std::size_t leftOf(std::size_t index, std::size_t count);
    static std::size_t rightOf(std::size_t index, std::size_t count);

    std::shared_ptr<hv::Label> hintLabel;
    std::shared_ptr<hv::ScrollView> scrollView;
    std::shared_ptr<EncounterPerInfoView> leftView, currentView, rightView;
    std::shared_ptr<EncounterCollectionView> collection;
    std::vector<std::shared_ptr<DatingMember>> infoArray;
    std::size_t currentImageIndex = 0;
    bool shake = false;

private:
    void membersArrived(const hv::Json& answer);
    void membersFailed(const hv::HttpError& error);
    void endShakeBusy();

    bool pushToDetail_ = false;
    std::shared_ptr<DatingMember> datingMemberBySent_;
    std::shared_ptr<void> shakeBusy_;  // the overlay's ticket while a shake's batch loads
};
