/*
 * Shows a list of participation numbers in a small window with a title bar and a close button.
 * make stores the numbers and the delegate before the view loads, viewDidLoad builds the bar and
 * the grid, and viewWillAppear has the grid read the numbers. The window does not close itself:
 * the button asks the delegate to do it.
 */
#include "mall/draw/DrawNumbersPopupViewController.h"

#include "mall/draw/DrawNumberCell.h"
#include "platform/core/Guarded.h"
#include "platform/ui/Button.h"
#include "platform/ui/Font.h"
#include "platform/ui/Label.h"

// The popup must be owned by a shared_ptr, as it is here, because viewDidLoad calls
// shared_from_this.
std::shared_ptr<DrawNumbersPopupViewController> DrawNumbersPopupViewController::make(
    std::vector<BonusNoInfo> numbers, std::weak_ptr<DrawNumbersPopupDelegate> delegate) {
    auto popup = std::make_shared<DrawNumbersPopupViewController>();
    popup->numArray_ = std::move(numbers);
    popup->delegate_ = std::move(delegate);
    return popup;
}

void DrawNumbersPopupViewController::viewDidLoad() {
    view()->setFrame(hv::Rect(0, 0, kWidth, kHeight));
    view()->setBackgroundColor(hv::Color::white());
    auto bar = std::make_shared<hv::View>(hv::Rect(0, 0, kWidth, 44));
    bar->setBackgroundColor(hv::Color::rgb(240, 240, 240));
    auto title = std::make_shared<hv::Label>(hv::Rect(10, 12, kWidth - 80, 20));
    title->setText("我的奪寶號碼");
    title->setFont(hv::Font::systemFontOfSize(15));
    auto close = hv::Button::buttonWithType(hv::Button::Type::System);
    close->setFrame(hv::Rect(kWidth - 60, 7, 50, 30));
    close->setTitle("關閉");
    close->addTarget(hv::ControlEvent::TouchUpInside, hv::guarded(this, [this](hv::Control&) {
        // The delegate is held weakly; once it is gone, a tap does nothing.
        if (auto d = delegate_.lock()) d->closeWin();
    }));
    bar->addSubview(title);
    bar->addSubview(close);
    hv::CollectionViewFlowLayout layout;
    layout.itemSize = hv::Size{90, 20};
    layout.minimumInteritemSpacing = 0;
    layout.minimumLineSpacing = 5;
    grid_ = std::make_shared<hv::CollectionView>(hv::Rect(0, 44, kWidth, kHeight - 44), layout);
    grid_->setBackgroundColor(hv::Color::white());
    grid_->registerCellFactory(DrawNumberCell::kIdentifier, [] { return std::make_shared<DrawNumberCell>(); });
    auto self = std::static_pointer_cast<DrawNumbersPopupViewController>(shared_from_this());
    // The popup owns the grid, so the grid gets weak references back; strong ones would form a
    // cycle and keep both alive.
    grid_->setDataSource(std::weak_ptr<hv::CollectionViewDataSource>(self));
    grid_->setDelegate(std::weak_ptr<hv::CollectionViewDelegate>(self));
    view()->addSubview(bar);
    view()->addSubview(grid_);
}

void DrawNumbersPopupViewController::viewWillAppear(bool) { grid_->reloadData(); }

std::size_t DrawNumbersPopupViewController::numberOfItemsInSection(hv::CollectionView&, std::size_t) {
    // An empty list still reports one item, which gives the "no numbers" text a cell to appear in.
    return numArray_.empty() ? 1 : numArray_.size();
}

hv::CollectionViewCellPtr DrawNumbersPopupViewController::cellForItemAtIndexPath(hv::CollectionView& grid,
                                                                                hv::IndexPath path) {
    auto cell = std::dynamic_pointer_cast<DrawNumberCell>(
        grid.dequeueReusableCellWithReuseIdentifier(DrawNumberCell::kIdentifier, path));
    if (!cell) return nullptr;
    const std::size_t i = path.item();
    // The bounds check covers that single cell of an empty list, where index 0 has no entry. An
    // entry without a number shows the same text.
    cell->numLabel()->setText(i < numArray_.size() && numArray_[i].bonusNo ? std::to_string(*numArray_[i].bonusNo)
                                                                          : std::string(kNoNumbers));
    return cell;
}
