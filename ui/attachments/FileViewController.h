#pragma once
#include <memory>
#include <string>

#include "platform/media/DocumentInteractionController.h"
#include "platform/ui/ViewController.h"

namespace hv {
class Button;
class WebView;
}  // namespace hv

// A local file shown full screen in a web view: HTML as a page, other text as plain
// text; any other kind (a picture, a PDF) is named with its kind and offered to open
// in the platform's document preview, never shown as its raw bytes.
class FileViewController : public hv::ViewController, public hv::DocumentInteractionControllerDelegate {
public:
    const std::string& fileUrl() const { return fileUrl_; }
    void setFileUrl(std::string path) { fileUrl_ = std::move(path); }
    void viewDidLoad() override;

    const std::shared_ptr<hv::WebView>& webView() const { return web_; }
    // The "打開" button of a file that is not text; null otherwise.
    const std::shared_ptr<hv::Button>& openButton() const { return openButton_; }

    hv::ViewController* documentInteractionControllerViewControllerForPreview(
        hv::DocumentInteractionController&) override { return this; }

private:
    void offerToOpen();

    std::string fileUrl_;
    std::shared_ptr<hv::WebView> web_;
    std::shared_ptr<hv::Button> openButton_;
    std::shared_ptr<hv::DocumentInteractionController> preview_;
};
