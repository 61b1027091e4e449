#pragma once
#include <functional>
#include <memory>
#include <string>

#include "platform/ui/ViewController.h"
#include "profile/idcard/CaptureDelegate.h"

class CaptureManager;
class IDCardOverlayView;

// The camera for one side of an ID card: the live picture under the card guide. Once
// the capture manager has read the side, the frame gets the watermark, goes to the
// opener's handler and the screen closes; the back button leaves without a picture.
class IDCardCameraViewController : public hv::ViewController, public CaptureDelegate {
public:
    static constexpr const char* kStoryboard = "Mine";
    static constexpr const char* kIdentifier = "IDCardCameraViewController";
    static constexpr const char* kWatermark = "僅用於嵐舟之家";
    using ResultHandler = std::function<void(const IDInfo&, const hv::ImagePtr&)>;

    ~IDCardCameraViewController() override;

    void setType(int side) { type_ = side; }
    int type() const { return type_; }
    void achieveResult(ResultHandler handler) { block_ = std::move(handler); }

    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void idCardRecognited(const IDInfo& info, const hv::ImagePtr& image) override;

    // The picture with `text` across its middle: bold, slanted, half-transparent white.
    static hv::ImagePtr watermarkImage(const hv::ImagePtr& image, const std::string& text);
    // Initialises the recognition engine once per run; a failure is tried again at the
    // next opening.
    static void initIDCart();

    const std::shared_ptr<CaptureManager>& captureManager();
    const std::shared_ptr<IDCardOverlayView>& overlayView();

private:
    int type_ = 1;
    ResultHandler block_;
    bool reported_ = false;  // or leaving
    std::shared_ptr<CaptureManager> captureManager_;
    std::shared_ptr<IDCardOverlayView> overlayView_;
};
