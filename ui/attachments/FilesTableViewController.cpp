/*
 * Lists the Documents folder in a table kept in editing mode and turns the ticked rows into
 * records for the delegate. viewDidLoad fills dirArray, and a row's position in that array is the
 * one link between a cell, its tick and its file name. The array must therefore not change without
 * a table reload. One document controller serves the whole table and is re-pointed for each cell
 * to get its icons.
 */
#include "ui/attachments/FilesTableViewController.h"

#include <algorithm>
#include <filesystem>

#include "core/MixUtil.h"
#include "platform/core/Guarded.h"
#include "platform/media/LocalFileLoader.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/TableViewCell.h"

namespace fs = std::filesystem;

FilesTableViewController::FilesTableViewController() = default;

// Compares whole names, case included: "searches.plist" is left out, while "mysearches.plist" is
// listed.
bool FilesTableViewController::isInternalFile(const std::string& name) {
    static const char* const kInternal[] = {"userColumn.plist", "optionalColumn.plist", "accountSearches.plist",
                                            "searches.plist", "pdfPagenum.db", "vhbCache"};
    // The empty test has to come first, since front() on an empty string is undefined.
    if (name.empty() || name.front() == '.') return true;  // hidden and half-written files
    return std::any_of(std::begin(kInternal), std::end(kInternal), [&](const char* n) { return name == n; });
}

void FilesTableViewController::viewDidLoad() {
    indexPathsForSelectedItems.clear();
    navigationItem().setRightBarButtonItem(
        hv::BarButtonItem::withTitle("下一步", hv::BarButtonItem::Style::Done,
                                     hv::guarded(this, [this](hv::BarButtonItem&) { finishPickingAssets(); })));
    dirArray.clear();
    std::error_code ec;
    // The error_code overloads report trouble without throwing: a folder that can't be opened
    // gives an empty list, and an error midway keeps the names found so far. Subfolders are listed
    // as well, because just the name is tested, and the order is whatever the file system yields.
    for (fs::directory_iterator it(MixUtil::getDocumentDirectory(), ec), end; !ec && it != end; it.increment(ec)) {
        std::string name = it->path().filename().string();
        if (!isInternalFile(name)) dirArray.push_back(name);
    }
    tableView()->setAllowsSelectionDuringEditing(true);
    setEditing(true, false);
    tableView()->reloadData();
}

hv::TableViewCellPtr FilesTableViewController::cellForRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    auto cell = table.dequeueReusableCellWithIdentifier("CellName");
    if (!cell) cell = std::make_shared<hv::TableViewCell>(hv::TableViewCell::Style::Default, "CellName");
    // The shared controller has to point at this row's file before its icons are read below.
    setupDocumentControllerWithURL(getFileUrl(dirArray[path.row]));
    cell->textLabel()->setText(dirArray[path.row]);
    auto icons = docInteractionController->icons();
    if (!icons.empty()) cell->imageView()->setImage(icons.back());
    return cell;
}

void FilesTableViewController::didSelectRowAtIndexPath(hv::TableView& table, hv::IndexPath path) {
    // The tapped row is skipped so that its own tick survives.
    for (auto visible : table.indexPathsForVisibleRows())
        if (!(visible == path)) table.deselectRowAtIndexPath(visible, false);
}

// The delegate gets the whole selection or nothing: the first ticked file without a MIME type
// shows the error and returns before the delegate is called.
void FilesTableViewController::finishPickingAssets() {
    auto rows = tableView()->indexPathsForSelectedRows();
    if (rows.empty()) return;
    // Counts the ticked rows before the files are checked, so it is set even when one of them is
    // then refused.
    selectNum = rows.size();
    // Also drops records left by an earlier attempt that stopped at a refused file.
    indexPathsForSelectedItems.clear();
    for (auto row : rows) {
        const std::string& name = dirArray[row.row];
        std::string url = getFileUrl(name);
        // Loaded just to learn the MIME type; the bytes are not kept in the record.
        auto file = hv::loadLocalFile(url);
        if (!file.mimeType) {
            MixUtil::showError("文件類型錯誤");
            return;
        }
        // The upload reads the file itself when it is sent.
        indexPathsForSelectedItems.push_back({{"fileUrl", url}, {"fileName", name}, {"mimeType", *file.mimeType}});
    }
    if (delegate) delegate->assetFilesPickerControllerDidFinishPickingAssets(*this, indexPathsForSelectedItems);
}

void FilesTableViewController::setupDocumentControllerWithURL(const std::string& url) {
    // The delegate is set once, on creation, and stays in place when later calls change the URL.
    if (!docInteractionController) {
        docInteractionController = hv::DocumentInteractionController::interactionControllerWithURL(url);
        docInteractionController->delegate =
            std::static_pointer_cast<FilesTableViewController>(shared_from_this());
    } else {
        docInteractionController->setURL(url);
    }
}

// Expects a bare entry name as stored in dirArray, not a full path.
std::string FilesTableViewController::getFileUrl(const std::string& name) const {
    return MixUtil::appendPathComponent(MixUtil::getDocumentDirectory(), name);
}

std::string FilesTableViewController::applicationDocumentsDirectory() const { return MixUtil::getDocumentDirectory(); }
