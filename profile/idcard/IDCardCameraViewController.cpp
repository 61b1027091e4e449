/*
 * Runs the camera screen from opening to the one report it makes. viewDidLoad() prepares the
 * engine, configures the capture manager, lays the live picture under the guide and starts the
 * session. The manager then calls idCardRecognited(), which marks the picture, passes it to the
 * opener's handler and pops the screen. The reported_ flag joins the two ways out, a report and a
 * departure, so that whichever comes first shuts out later readings.
 */
#include "profile/idcard/IDCardCameraViewController.h"

#include <mutex>
#include <cmath>

#include "platform/core/Log.h"
#include "platform/draw/ImageContext.h"
#include "platform/media/CapturePreviewView.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/VideoFrame.h"
#include "platform/services/IDCardEngine.h"
#include "platform/ui/Image.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Screen.h"
#include "profile/idcard/CaptureManager.h"
#include "profile/idcard/IDCardOverlayView.h"

namespace {
// The engine that was initialised in this run (an engine installed later is not).
std::mutex engineMutex;
// A weak reference remembers the engine without keeping it alive. Comparing it with the current
// engine shows whether that very one was initialised.
std::weak_ptr<hv::IDCardEngine>& readyEngine() {
    static std::weak_ptr<hv::IDCardEngine> engine;
    return engine;
}
}  // namespace

// Tests the member instead of calling captureManager(), which would create a manager just to stop
// it. The stop is made directly, not queued.
IDCardCameraViewController::~IDCardCameraViewController() {
    if (captureManager_ && captureManager_->captureSession()->isRunning()) captureManager_->captureSession()->stopRunning();
}

void IDCardCameraViewController::initIDCart() {
    auto engine = hv::IDCardEngine::shared();
    // Held across both the check and the initialisation, so two screens opening together cannot
    // initialise the engine twice.
    std::lock_guard lock(engineMutex);
    if (engine && readyEngine().lock() == engine) return;
    // A missing engine takes the same path as a failed one, with -1; only 0 marks the engine as
    // ready.
    int ret = engine ? engine->initialise(hv::Image::resourceDirectory().string()) : -1;
    if (ret != 0) {
        HV_LOG("初始化失败：ret=" + std::to_string(ret));
        return;  // the next camera screen tries again rather than never reading a card this run
    }
    readyEngine() = engine;
}

const std::shared_ptr<CaptureManager>& IDCardCameraViewController::captureManager() {
    if (!captureManager_) captureManager_ = std::make_shared<CaptureManager>();
    return captureManager_;
}

const std::shared_ptr<IDCardOverlayView>& IDCardCameraViewController::overlayView() {
    if (!overlayView_) {
        hv::Rect screen = hv::Screen::bounds();
        hv::Rect area(0, 0, screen.width(), screen.height() - 64);
        overlayView_ = std::make_shared<IDCardOverlayView>(IDCardOverlayView::guideFrame(area));
        // The side is read once, when the guide is first built, so setType() has to come before
        // the first call.
        overlayView_->setSide(type_);
    }
    return overlayView_;
}

void IDCardCameraViewController::viewDidLoad() {
    initIDCart();
    view()->insertSubview(overlayView(), 0);
    auto& manager = *captureManager();
    // The manager keeps this weakly, so the screen can own the manager without a cycle.
    manager.delegate = std::dynamic_pointer_cast<CaptureDelegate>(shared_from_this());
    manager.verify = true;
    // Preset and format have to be set before setupSession(), which reads them while building the
    // session; the type is set before any frame can arrive.
    manager.sessionPreset = hv::CaptureSession::kPresetHigh;
    manager.outPutSetting = hv::VideoFrame::kBiPlanarFullRange;
    manager.type = type_;
    if (!manager.setupSession()) {
        HV_LOG("打开相机失败");
        if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
        return;
    }
    hv::Rect screen = hv::Screen::bounds();
    auto container = std::make_shared<hv::View>(view()->bounds());
    // Inserted at index 0 after the guide was, so the live picture lies beneath the guide.
    view()->insertSubview(container, 0);
    manager.previewLayer()->setFrame(hv::Rect(0, 0, screen.width(), screen.height() - 64));
    container->addSubview(manager.previewLayer());
    manager.startSession();
}

void IDCardCameraViewController::viewWillAppear(bool) {
    auto session = captureManager()->captureSession();
    // Restarts a session that was stopped when the screen was left. One still in configuration, as
    // after a failed set-up, is not started.
    if (!session->isRunning() && !session->isConfiguring()) session->startRunning();
}

void IDCardCameraViewController::viewWillDisappear(bool) {
    // Leaving by the back button hands nothing on, even a side read a moment before.
    reported_ = true;
    auto session = captureManager()->captureSession();
    if (session->isRunning()) session->stopRunning();
}

void IDCardCameraViewController::idCardRecognited(const IDInfo& info, const hv::ImagePtr& image) {
    // Frames queued before the session stopped still report while the screen leaves:
    // the side is handed on once, and not at all once the screen is leaving.
    if (reported_) return;
    // Set before the handler and the pop, so a reading already queued on the main thread finds the
    // side handed on.
    reported_ = true;
    auto marked = watermarkImage(image, kWatermark);
    if (block_) block_(info, marked);
    captureManager()->stopSession();
    if (auto nav = navigationController()) nav->popViewControllerAnimated(true);
}

hv::ImagePtr IDCardCameraViewController::watermarkImage(const hv::ImagePtr& image, const std::string& text) {
    if (!image) return nullptr;
    double w = std::trunc(image->size().width), h = std::trunc(image->size().height);
    hv::ImageContext context(image->size(), false, 1);
    // Without a drawing context the picture is returned unmarked instead of being lost.
    if (!context.isValid()) return image;
    context.drawImage(*image, hv::Rect(0, 0, w, h));
    hv::Font font = hv::Font::boldSystemFontOfSize(150);
    constexpr double kSlant = 0.5;
    // Measured with the same font and slant as it is drawn with, or the centring would be off.
    // Text 1000 wide on a picture 1280 wide starts at x = 140.
    hv::Size text_size = context.textSize(text, font, kSlant);
    context.drawText(text, {(w - text_size.width) * 0.5, (h - text_size.height) * 0.5}, font,
                     hv::Color{1, 1, 1, 0.5}, kSlant);
    return context.image();
}
