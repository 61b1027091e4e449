#pragma once
#include <memory>
#include <optional>
#include <vector>

#include "core/records/HtmlDoc.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"
#include "union/clubs/ClubRecord.h"

namespace hv {
class Button;
}

// "社團聯盟": every club of the alliance as a tile (logo and name, three to a row),
// and the alliance's announcement. A tile opens the club's page; both are asked again
// each time the screen shows.
class ClubAllianceViewController : public hv::ViewController,
                                   public hv::CollectionViewDataSource,
                                   public hv::CollectionViewDelegate {
public:
    static constexpr const char* kStoryboard = "Party";
    static constexpr const char* kIdentifier = "communityVC";
    static constexpr const char* kListPath = "/party/union_queryAllUnions.action";
    static constexpr const char* kAnnouncementPath = "/nau/announcement_queryAnnounceById.action";
    static constexpr long long kAnnouncementId = 16697836;

    // The tile's picture: the logo host's download folder joined with the club's logo path.
    static std::string logoAddress(const std::string& logoUrl);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    void queryAllUnions();
    void queryAnnounceById();
    // Opens the alliance announcement that arrived last.
    void openAnnouncement();

    const std::vector<ClubRecord>& clubs() const { return allInfo_; }
    const std::shared_ptr<hv::CollectionView>& grid() const { return aCollectionView_; }
    const std::shared_ptr<hv::Button>& announcementButton() const { return announcementButton_; }

    // The grid.
    std::size_t numberOfItemsInSection(hv::CollectionView&, std::size_t) override { return allInfo_.size(); }
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) override;
    void didSelectItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) override;
    std::optional<hv::Size> sizeForItemAtIndexPath(hv::CollectionView&, hv::IndexPath) override;

private:
    void clubsArrived(const hv::Json& answer);
    void announcementArrived(const hv::Json& answer);

    std::vector<ClubRecord> allInfo_;
    std::optional<HtmlDoc> myDoc_;
    std::shared_ptr<hv::CollectionView> aCollectionView_;
    std::shared_ptr<hv::Button> announcementButton_;
};
