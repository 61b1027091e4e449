#pragma once
#include <memory>
#include <string>

#include "platform/ui/View.h"

namespace hv {

class CaptureSession;

// Shows what a capture session's camera sees, filling its frame as the gravity says.
class CapturePreviewView : public View {
public:
    static constexpr const char* kGravityAspectFill = "resizeAspectFill";
    static constexpr const char* kGravityAspect = "resizeAspect";

    explicit CapturePreviewView(std::weak_ptr<CaptureSession> session);
    const char* kind() const override { return "CapturePreview"; }
    std::shared_ptr<CaptureSession> session() const { return session_.lock(); }
    std::string videoGravity = kGravityAspect;

private:
    std::weak_ptr<CaptureSession> session_;
};

}  // namespace hv
