/*
 * Shows the album's pictures as table rows and reports the ones the user ticks. viewDidLoad takes
 * the list of paths, and from then on a row number is an index into that list for the cells, the
 * ticks and the report alike. The select and deselect callbacks keep the ticked rows in the order
 * of the taps, and finishPicking turns them into assets for the delegate.
 */
#include "platform/media/AssetsPickerController.h"

#include <algorithm>
#include <filesystem>

#include "platform/media/PhotoLibrary.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

namespace hv {

void AssetsPickerControllerDelegate::assetPickerControllerDidCancel(AssetsPickerController& picker) {
    picker.dismissViewControllerAnimated(true);
}

void AssetsPickerController::viewDidLoad() {
    setTitle("相機膠卷");
    pictures_ = PhotoLibrary::albumPictures();
    tableView()->setAllowsMultipleSelection(true);
    // The button handlers hold the controller weakly, so they neither keep it alive nor touch it
    // once it is gone.
    std::weak_ptr<ViewController> weak = weak_from_this();
    auto self = [weak] { return std::static_pointer_cast<AssetsPickerController>(weak.lock()); };
    navigationItem().setLeftBarButtonItem(BarButtonItem::withTitle("取消", BarButtonItem::Style::Plain,
        [self](BarButtonItem&) {
            auto me = self();
            if (!me) return;
            if (auto d = me->delegate.lock()) d->assetPickerControllerDidCancel(*me);
            else me->dismissViewControllerAnimated(true);
        }));
    navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("完成", BarButtonItem::Style::Done,
        [self](BarButtonItem&) { if (auto me = self()) me->finishPicking(); }));
    tableView()->reloadData();
}

TableViewCellPtr AssetsPickerController::cellForRowAtIndexPath(TableView&, IndexPath path) {
    auto cell = std::make_shared<TableViewCell>();
    cell->textLabel()->setText(std::filesystem::path(pictures_[path.row]).filename().string());
    cell->imageView()->setImage(Image::fromFile(pictures_[path.row]));
    return cell;
}

void AssetsPickerController::didSelectRowAtIndexPath(TableView& table, IndexPath path) {
    // With a bound of 2 and rows 5 and 1 ticked, a tap on row 3 is undone and the row never enters
    // ticked_.
    if (maximumNumberOfSelection > 0 && ticked_.size() >= maximumNumberOfSelection) {
        table.deselectRowAtIndexPath(path, false);  // the bound is reached: the tap does nothing
        return;
    }
    ticked_.push_back(path.row);
}

void AssetsPickerController::didDeselectRowAtIndexPath(TableView&, IndexPath path) {
    // Erasing by value keeps the order of the others: 5, 1, 3 without 1 leaves 5, 3.
    ticked_.erase(std::remove(ticked_.begin(), ticked_.end(), path.row), ticked_.end());
}

void AssetsPickerController::finishPicking() {
    if (ticked_.empty()) return;
    std::vector<Asset> assets;
    for (auto row : ticked_) assets.push_back({pictures_[row]});
    if (auto d = delegate.lock()) d->assetPickerControllerDidFinishPickingAssets(*this, assets);
}

}  // namespace hv
