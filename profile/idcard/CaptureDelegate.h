#pragma once
#include "platform/ui/Image.h"

class IDInfo;

// Told on the main thread when a side of the card has been read twice alike.
class CaptureDelegate {
public:
    virtual ~CaptureDelegate() = default;
    virtual void idCardRecognited(const IDInfo& info, const hv::ImagePtr& image) {}
};
