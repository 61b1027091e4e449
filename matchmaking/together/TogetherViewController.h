#pragma once
#include <memory>
#include <string>

#include "matchmaking/encounter/EncounterPerInfoView.h"
#include "platform/foundation/Json.h"
#include "platform/ui/SearchBar.h"
#include "platform/ui/ViewController.h"

namespace hv {
struct HttpError;
class ScrollView;
}  // namespace hv

// A member looked up by employee number, on the card in hand-holding mode with the
// pair's state. A tap on the card opens the member's page; coming back from it looks
// the same number up again, any other return starts empty.
class TogetherViewController : public hv::ViewController,
                               public EncounterPerInfoViewDelegate,
                               public hv::SearchBarDelegate {
public:
    static constexpr const char* kNoProfile = "ta還沒有完善個人詳情哟～";

    TogetherViewController();
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;

    void queryMemberByEmpNo();
    void pushToDetail(const std::string& empNo, const std::shared_ptr<DatingMember>& member) override;
    hv::ViewController* cardHost() override { return this; }

    // hv::SearchBarDelegate
    void searchBarTextDidEndEditing(hv::SearchBar& bar) override;
    void searchBarSearchButtonClicked(hv::SearchBar& bar) override;
    void searchBarCancelButtonClicked(hv::SearchBar& bar) override;

    std::shared_ptr<hv::SearchBar> searchBar;
    std::shared_ptr<hv::ScrollView> scrollView;
    std::shared_ptr<EncounterPerInfoView> infoView;
    std::string searchBarText;

private:
    void memberArrived(const hv::Json& answer);
    void memberFailed(const hv::HttpError& error);
};
