#pragma once
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "account/lock/GestureLockResultDelegate.h"
#include "account/LoginGate.h"
#include "account/LoginViewController.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Label;
class ScrollView;
class SegmentedControl;
}  // namespace hv

// The service page: every HR and union self-service entry in two grids, "查詢"
// (look-ups) and "辦理" (applications), one page each of a horizontal pager. Tiles
// open feature screens of other subsystems through the storyboard registry; all but
// the questionnaire need a login (the login resumes the tile), and the payslip is
// always behind the gesture lock.
class ServiceWelcomeViewController : public hv::ViewController,
                                     public GestureLockResultDelegate,
                                     public LoginViewControllerDelegate,
                                     public hv::CollectionViewDataSource,
                                     public hv::CollectionViewDelegate {
public:
    // One tile: caption, picture, the screen it opens and its entry code (empty for
    // the questionnaire and the payslip).
    struct Tile {
        const char* name;
        const char* image;
        const char* storyboard;  // "Service", or the home page's store of directly made screens
        const char* identifier;
        const char* code;
    };
    struct Section {
        const char* header;
        std::vector<Tile> tiles;
    };
    // The two grids' sections, in order ("查詢", "辦理").
    static const std::vector<Section>& lookUpSections();
    static const std::vector<Section>& handlingSections();
    // The tile of an entry code, or null.
    static const Tile* tileForCode(const std::string& code);
    static constexpr const char* kPayslipIdentifier = "SalaryDetails";
    static constexpr const char* kQuestionnaireIdentifier = "questionnaireLVC";

    ServiceWelcomeViewController();

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewDidAppear(bool animated) override;

    // The pager follows the segment.
    void segmentValueChange();
    // The login screen ("Login" of the "Mine" storyboard), made on first use.
    std::shared_ptr<hv::ViewController> loginViewCon();
    // A feature screen, made on first use and kept for the life of the page; null
    // while its subsystem is not part of the build.
    std::shared_ptr<hv::ViewController> featureScreen(const Tile& tile);

    // LoginViewControllerDelegate
    void backAndSkip(LoginViewController& login) override;
    // GestureLockResultDelegate
    void lockSuccess() override;
    void lockFailure() override;
    void updateLockPswd() override;
    void forgetLockPswd() override;
    void createSuccess() override;

    // Grids
    std::size_t numberOfSectionsInCollectionView(hv::CollectionView& view) override;
    std::size_t numberOfItemsInSection(hv::CollectionView& view, std::size_t section) override;
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) override;
    void didSelectItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) override;
    void scrollViewDidScroll(hv::ScrollView& scrollView) override;

    const std::string& entryPoint() const { return loginGate_.entry(); }
    bool isLockInvalid() const { return isLockInvalid_; }

    std::shared_ptr<hv::SegmentedControl> sgc;
    std::shared_ptr<hv::ScrollView> sv;
    std::shared_ptr<hv::View> myView;
    std::shared_ptr<hv::CollectionView> cv1, cv2;

private:
    const std::vector<Section>& sectionsOf(const hv::CollectionView& view) const;
    void buildGrid(const std::shared_ptr<hv::CollectionView>& grid);
    void placeSectionHeaders(hv::CollectionView& grid);
    void openTile(const Tile& tile);
    void pushFeature(const Tile& tile, bool animated);
    void pushLogin(const std::string& entry);
    void showLock(int type);
    void openPayslip();

    LoginGate loginGate_;
    bool isLockInvalid_ = false;
    std::map<std::string, std::shared_ptr<hv::ViewController>> screens_;  // by identifier
    std::vector<std::shared_ptr<hv::Label>> headerLabels_;
};
