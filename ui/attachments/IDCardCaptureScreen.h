#pragma once
#include <memory>

class IDCardCaptureDelegate;

// The ID-card capture screen as the strip that opens it sees it: it is told whom to
// hand the joined picture to.
class IDCardCaptureScreen {
public:
    virtual ~IDCardCaptureScreen() = default;
    virtual void setDelegate(std::weak_ptr<IDCardCaptureDelegate> delegate) = 0;
};
