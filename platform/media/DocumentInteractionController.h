#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/ui/Image.h"
#include "platform/ui/ViewController.h"

namespace hv {

class DocumentInteractionController;

class DocumentInteractionControllerDelegate {
public:
    virtual ~DocumentInteractionControllerDelegate() = default;
    // The screen that presents the preview; none: no preview.
    virtual ViewController* documentInteractionControllerViewControllerForPreview(DocumentInteractionController&) {
        return nullptr;
    }
    virtual void documentInteractionControllerDidEndPreview(DocumentInteractionController&) {}
};

// The platform's document preview over a local file: icons by the file's kind, and a
// full-screen preview page ("完成" ends it) that shows text and HTML files and names
// any other kind of file.
class DocumentInteractionController : public std::enable_shared_from_this<DocumentInteractionController> {
public:
    static std::shared_ptr<DocumentInteractionController> interactionControllerWithURL(std::string path);

    const std::string& url() const { return url_; }
    void setURL(std::string path) { url_ = std::move(path); }
    std::weak_ptr<DocumentInteractionControllerDelegate> delegate;

    // The file's name, and its kind from the extension ("PDF 文件", "文本", ...).
    std::string name() const;
    std::string kindDescription() const;
    // The kind's icon, small then large.
    std::vector<ImagePtr> icons() const;

    // Presents the preview on the delegate's screen; false when there is none.
    bool presentPreviewAnimated(bool animated);
    // Closes the preview and tells the delegate.
    void dismissPreviewAnimated(bool animated);

private:
    std::string url_;
    std::weak_ptr<ViewController> preview_;
};

}  // namespace hv
