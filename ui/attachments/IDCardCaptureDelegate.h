#pragma once
#include "platform/ui/Image.h"

namespace hv {
class ViewController;
}

// What the ID-card capture screen reports to whoever opened it: the front and back
// joined into one picture. The receiver closes the capture screen.
class IDCardCaptureDelegate {
public:
    virtual ~IDCardCaptureDelegate() = default;
    virtual void assetIDCardPickerControllerDidFinishPickingImage(hv::ViewController& capture,
                                                                 const hv::ImagePtr& image) = 0;
};
