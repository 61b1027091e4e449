/*
 * Ties two callback links together: the platform's document controller reports to the page, and
 * the page reports on to its own delegate.
 */
#pragma once
#include <memory>
#include <string>

#include "platform/media/DocumentInteractionController.h"
#include "platform/ui/ViewController.h"

class DocViewControllerDelegate {
public:
    virtual ~DocViewControllerDelegate() = default;
    virtual void docPreviewFinish() = 0;
};

// A page that previews one local document and tells its delegate when the preview ends.
class DocViewController : public hv::ViewController, public hv::DocumentInteractionControllerDelegate {
public:
    // Null until the first setupDocumentControllerWithURL; the same object then serves later URLs.
    std::shared_ptr<hv::DocumentInteractionController> docInteractionController;
    // Weak, so the page doesn't keep its listener alive. Once the listener is gone, the end of a
    // preview is dropped silently.
    std::weak_ptr<DocViewControllerDelegate> delegate;

    void setupDocumentControllerWithURL(const std::string& url);
    hv::ViewController* documentInteractionControllerViewControllerForPreview(
        hv::DocumentInteractionController&) override { return this; }
    void documentInteractionControllerDidEndPreview(hv::DocumentInteractionController& controller) override;
};
