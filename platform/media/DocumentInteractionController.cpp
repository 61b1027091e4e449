/*
 * Describes a local file by its name, extension and whether it is a directory, and previews it on
 * a screen that the delegate supplies. Presenting wraps a new page in a navigation controller and
 * keeps a weak reference to the page, which holds its owner weakly too, so neither keeps the other
 * alive. The page's button goes back through the owner, which closes the page and then tells the
 * delegate.
 */
#include "platform/media/DocumentInteractionController.h"

#include <filesystem>

#include "platform/media/LocalFileLoader.h"
#include "platform/ui/BarButtonItem.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/NavigationItem.h"
#include "platform/ui/Screen.h"
#include "platform/ui/WebView.h"

namespace hv {

namespace {

// The preview page: the file in a web view (text and HTML), or its name and kind.
class DocumentPreviewController : public ViewController {
public:
    explicit DocumentPreviewController(std::weak_ptr<DocumentInteractionController> owner) : owner_(std::move(owner)) {}
    void viewDidLoad() override {
        auto doc = owner_.lock();
        if (!doc) return;
        setTitle(doc->name());
        std::weak_ptr<DocumentInteractionController> owner = owner_;
        navigationItem().setRightBarButtonItem(BarButtonItem::withTitle("完成", BarButtonItem::Style::Done,
            [owner](BarButtonItem&) { if (auto d = owner.lock()) d->dismissPreviewAnimated(true); }));
        Rect bounds = Screen::bounds();
        auto file = loadLocalFile(doc->url());
        std::string type = file.mimeType.value_or("");
        // HTML is tested before the general "text/" prefix, which would match it too and show its
        // markup as plain text. A file that did not load ends in the last branch, whatever its
        // type.
        if (file.ok && type == "text/html") {
            auto web = std::make_shared<WebView>(bounds);
            web->loadHTMLString(file.data);
            view()->addSubview(web);
        } else if (file.ok && (type.rfind("text/", 0) == 0 || type == "application/json")) {
            auto text = std::make_shared<Label>(bounds);
            text->setNumberOfLines(0);
            text->setText(file.data);
            view()->addSubview(text);
        } else {
            auto label = std::make_shared<Label>(Rect(16, 100, bounds.size.width - 32, 60));
            label->setNumberOfLines(0);
            label->setText(doc->name() + "\n" + doc->kindDescription());
            view()->addSubview(label);
        }
    }

private:
    std::weak_ptr<DocumentInteractionController> owner_;
};

}  // namespace

// The object must be owned by a shared_ptr, as it is here: otherwise weak_from_this gives the
// preview page an empty owner, and the page builds no content.
std::shared_ptr<DocumentInteractionController> DocumentInteractionController::interactionControllerWithURL(
    std::string path) {
    auto c = std::make_shared<DocumentInteractionController>();
    c->url_ = std::move(path);
    return c;
}

std::string DocumentInteractionController::name() const { return std::filesystem::path(url_).filename().string(); }

std::string DocumentInteractionController::kindDescription() const {
    std::error_code ec;
    // The error_code overload does not throw; a path that does not exist counts as no directory
    // and is judged by its extension.
    if (std::filesystem::is_directory(url_, ec)) return "文件夾";
    auto type = mimeTypeForFileName(url_).value_or("");
    if (type.empty()) return "文稿";
    if (type == "application/pdf") return "PDF 文件";
    if (type.rfind("image/", 0) == 0) return "圖像";
    if (type.rfind("text/", 0) == 0) return "文本";
    return type;
}

std::vector<ImagePtr> DocumentInteractionController::icons() const {
    std::error_code ec;
    std::string kind = std::filesystem::is_directory(url_, ec) ? "folder" : "document";
    if (auto type = mimeTypeForFileName(url_)) {
        // The part before the slash picks the icon: "image/png" gives "icon-image-small", while a
        // docx file gives "application". PDF would fall under "application" as well, so it is set
        // apart below.
        kind = type->substr(0, type->find('/'));
        if (*type == "application/pdf") kind = "pdf";
    }
    return {Image::named("icon-" + kind + "-small"), Image::named("icon-" + kind + "-large")};
}

bool DocumentInteractionController::presentPreviewAnimated(bool animated) {
    auto d = delegate.lock();
    ViewController* host = d ? d->documentInteractionControllerViewControllerForPreview(*this) : nullptr;
    if (!host) return false;
    auto page = std::make_shared<DocumentPreviewController>(weak_from_this());
    preview_ = page;
    host->presentViewController(std::make_shared<NavigationController>(page), animated);
    return true;
}

void DocumentInteractionController::dismissPreviewAnimated(bool animated) {
    // The page may already be gone; the delegate is told all the same.
    if (auto page = preview_.lock()) page->dismissViewControllerAnimated(animated);
    preview_.reset();
    if (auto d = delegate.lock()) d->documentInteractionControllerDidEndPreview(*this);
}

}  // namespace hv
