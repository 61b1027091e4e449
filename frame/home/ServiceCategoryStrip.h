#pragma once
#include <array>
#include <memory>

#include "platform/ui/CollectionView.h"
#include "platform/ui/ScrollView.h"

namespace hv {
class NavigationController;
}

// The home page's strip of eight service categories: a paging scroll view holding
// one horizontally flowing collection view of tiles (two rows of four). The page is
// the collection view's data source and delegate and asks the strip for the answers.
class ServiceCategoryStrip : public hv::ScrollView {
public:
    struct Category {
        const char* caption;  // also the heading of the category's pop-up menu
        const char* picture;
    };
    static constexpr std::size_t kCategoryCount = 8;
    static const std::array<Category, kCategoryCount>& categories();

    explicit ServiceCategoryStrip(hv::Rect frame);

    std::shared_ptr<hv::CollectionView> collectionView;
    std::weak_ptr<hv::CollectionViewDataSource> dataSource;
    std::weak_ptr<hv::CollectionViewDelegate> delegate;
    std::weak_ptr<hv::NavigationController> navigationController;

    // Builds the collection view; call once after setting the links above.
    void collectionViewAct();

    // The answers the page forwards.
    std::size_t numberOfItemsInSection(std::size_t section) const { return section == 0 ? kCategoryCount : 0; }
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& view, hv::IndexPath path);
    hv::EdgeInsets insetForSection() const;
    // Spacing between the columns (and the side insets): the four tiles fill the width.
    static double lineSpacing(double screenWidth) { return (screenWidth - 340) / 5; }
};
