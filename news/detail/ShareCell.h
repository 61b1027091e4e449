#pragma once
#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/TableViewCell.h"

namespace hv {
class TableView;
}

class ShareCellDelegate {
public:
    virtual ~ShareCellDelegate() = default;
    // A share target was chosen: 0 friends, 1 moments, 2 microblog, 3 more.
    virtual void collectionCellSelectWithIndex(hv::IndexPath path) {}
};

// A table row that offers the share targets as a panel of four tiles.
class ShareCell : public hv::TableViewCell,
                  public hv::CollectionViewDataSource,
                  public hv::CollectionViewDelegate {
public:
    static constexpr const char* kIdentifier = "ShareCell";
    static constexpr std::size_t kItemCount = 4;

    ShareCell();
    // A reused cell of the table, else a new one with its panel built.
    static std::shared_ptr<ShareCell> shareCellWithTableView(hv::TableView& table);
    void creatCollectionView();

    const std::shared_ptr<hv::CollectionView>& collectView() const { return collectView_; }
    std::weak_ptr<ShareCellDelegate> delegate;

    std::size_t numberOfItemsInSection(hv::CollectionView&, std::size_t) override { return kItemCount; }
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path) override;
    void didSelectItemAtIndexPath(hv::CollectionView&, hv::IndexPath path) override;
    std::optional<hv::EdgeInsets> insetForSectionAtIndex(hv::CollectionView&, std::size_t) override;
    std::optional<double> minimumInteritemSpacingForSectionAtIndex(hv::CollectionView&, std::size_t) override {
        return spacing();
    }

    // 20 points on the large phone (736 points high), else 10.
    static double spacing();

private:
    std::shared_ptr<hv::CollectionView> collectView_;
};
