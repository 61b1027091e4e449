#pragma once
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "ui/attachments/AttachmentPanelHost.h"

namespace hv::shell {

// A host screen of the shell only (no app screen opens it): one attachment panel set
// up the way the forms set theirs up, so that a person can try the panel in hv
// against the sandbox. Variant "image" (default) lists group 1001 (pictures),
// "file" lists group 1002 (a picture and two documents) and offers the file picker,
// "new" starts without a group, "idcard" too, with the strip's ID-card entry on.
class AttachmentDemoViewController : public ViewController, public AttachmentPanelHost {
public:
    explicit AttachmentDemoViewController(std::string variant) : variant_(std::move(variant)) {}
    void viewDidLoad() override;
    std::shared_ptr<AttachmentPanel> hostedAttachmentPanel() const override { return photoView_; }
    void pushToBigImgView(std::shared_ptr<PhotoBrowser> browser) override;
    void pushToFileView(const std::string& relativePath) override;

private:
    void refreshCount();
    std::string variant_;
    std::shared_ptr<AttachmentPanel> photoView_;
    std::shared_ptr<class Label> status_;
};

}  // namespace hv::shell
