#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/media/DocumentInteractionController.h"
#include "platform/ui/TableViewController.h"

class FilesTableViewController;

// A picked file: "fileUrl", "fileName", "mimeType" and "data" (its bytes).
using PickedFile = std::map<std::string, std::string>;

class FilesTableViewControllerDelegate {
public:
    virtual ~FilesTableViewControllerDelegate() = default;
    virtual void assetFilesPickerControllerDidFinishPickingAssets(FilesTableViewController& picker,
                                                                  const std::vector<PickedFile>& files) = 0;
};

// The file picker over the app's Documents folder: one row per entry (the app's own
// internal files left out), one file ticked at a time, "下一步" hands the ticked file's
// bytes, name, type and address to the delegate, which pops the picker when it accepts.
class FilesTableViewController : public hv::TableViewController, public hv::DocumentInteractionControllerDelegate {
public:
    FilesTableViewController();
    std::shared_ptr<FilesTableViewControllerDelegate> delegate;  // held strongly, as the picker's owner

    std::vector<std::string> dirArray;
    std::vector<PickedFile> indexPathsForSelectedItems;
    std::uint64_t selectNum = 0;

    void viewDidLoad() override;
    std::size_t numberOfRowsInSection(hv::TableView&, std::size_t) override { return dirArray.size(); }
    hv::TableViewCellPtr cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;
    std::optional<double> heightForRowAtIndexPath(hv::TableView&, hv::IndexPath) override { return 60; }
    void didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) override;

    void finishPickingAssets();
    void setupDocumentControllerWithURL(const std::string& url);
    std::string getFileUrl(const std::string& name) const;
    std::string applicationDocumentsDirectory() const;
    hv::ViewController* documentInteractionControllerViewControllerForPreview(
        hv::DocumentInteractionController&) override { return this; }

    // Entries of Documents that are the app's own working files, never offered.
    static bool isInternalFile(const std::string& name);

private:
    std::shared_ptr<hv::DocumentInteractionController> docInteractionController;
};
