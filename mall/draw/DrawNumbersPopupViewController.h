/*
 * Declares a pop-up that shows a fixed set of draw numbers in a grid, acting as the grid's own
 * data source and delegate. The page that opens it builds it through make with its numbers and
 * itself as delegate, and takes it down when closeWin arrives.
 */
#pragma once
#include <memory>
#include <vector>

#include "mall/records/BonusNoInfo.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Label;
}

// Told when the pop-up's close button asks for it to go.
class DrawNumbersPopupDelegate {
public:
    virtual ~DrawNumbersPopupDelegate() = default;
    virtual void closeWin() = 0;
};

// The employee's numbers in one draw, three to a line; "暫無號碼" without any.
class DrawNumbersPopupViewController : public hv::ViewController,
                                       public hv::CollectionViewDataSource,
                                       public hv::CollectionViewDelegate {
public:
    static constexpr const char* kNoNumbers = "暫無號碼";
    static constexpr double kWidth = 270, kHeight = 200;

    static std::shared_ptr<DrawNumbersPopupViewController> make(std::vector<BonusNoInfo> numbers,
                                                                std::weak_ptr<DrawNumbersPopupDelegate> delegate);

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

    std::size_t numberOfItemsInSection(hv::CollectionView&, std::size_t) override;
    hv::CollectionViewCellPtr cellForItemAtIndexPath(hv::CollectionView& grid, hv::IndexPath path) override;

    const std::shared_ptr<hv::CollectionView>& grid() const { return grid_; }

private:
    std::vector<BonusNoInfo> numArray_;
    // Weak because the delegate may be the page that presents this pop-up: a strong pointer back
    // could keep both alive.
    std::weak_ptr<DrawNumbersPopupDelegate> delegate_;
    std::shared_ptr<hv::CollectionView> grid_;
};
