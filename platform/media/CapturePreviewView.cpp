#include "platform/media/CapturePreviewView.h"

namespace hv {

CapturePreviewView::CapturePreviewView(std::weak_ptr<CaptureSession> session) : session_(std::move(session)) {
    setAccessibilityLabel("相機畫面");  // what a person reading the screen as text is told is there
}

}  // namespace hv
