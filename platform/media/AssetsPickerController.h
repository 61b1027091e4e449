#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/TableViewController.h"

namespace hv {

class AssetsPickerController;

// One photo of the library.
struct Asset {
    std::string path;
    // The picture at full resolution; null when the file no longer reads.
    ImagePtr fullResolutionImage() const { return Image::fromFile(path); }
};

class AssetsPickerControllerDelegate {
public:
    virtual ~AssetsPickerControllerDelegate() = default;
    virtual void assetPickerControllerDidFinishPickingAssets(AssetsPickerController& picker,
                                                             const std::vector<Asset>& assets) {}
    // Without an override the picker closes itself.
    virtual void assetPickerControllerDidCancel(AssetsPickerController& picker);
};

// The platform's multi-select photo picker over the album (PhotoLibrary's stand-in
// folder): rows of photos, at most `maximumNumberOfSelection` ticked (0: no bound),
// "完成" reports the ticked ones in the order ticked; the presenter closes it.
class AssetsPickerController : public TableViewController {
public:
    std::size_t maximumNumberOfSelection = 0;
    bool showEmptyGroups = false;
    std::weak_ptr<AssetsPickerControllerDelegate> delegate;

    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(TableView&, std::size_t) override { return pictures_.size(); }
    TableViewCellPtr cellForRowAtIndexPath(TableView&, IndexPath path) override;
    void didSelectRowAtIndexPath(TableView&, IndexPath path) override;
    void didDeselectRowAtIndexPath(TableView&, IndexPath path) override;

    // "完成": reports the ticked photos (nothing happens with none ticked).
    void finishPicking();
    const std::vector<std::size_t>& tickedRows() const { return ticked_; }

private:
    std::vector<std::string> pictures_;
    std::vector<std::size_t> ticked_;
};

}  // namespace hv
