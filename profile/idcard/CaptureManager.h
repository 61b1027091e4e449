#pragma once
#include <cstdint>
#include <memory>
#include <string>

#include "platform/media/CaptureVideoDataOutput.h"

namespace hv {
class CaptureDevice;
class CaptureDeviceInput;
class CaptureSession;
class CapturePreviewView;
}  // namespace hv
class CaptureDelegate;

// Runs the back camera for the ID-card camera screen: every frame's grey plane goes to
// the recognition engine, and a side is reported to the delegate once two successive
// complete readings of the expected side agree, with a picture of that frame. The
// last reading is kept for the whole run, so a camera screen opened again for the same
// card may report at its first agreeing frame.
class CaptureManager : public hv::CaptureVideoDataOutputDelegate, public std::enable_shared_from_this<CaptureManager> {
public:
    std::weak_ptr<CaptureDelegate> delegate;
    // Empty: the 1280 x 720 preset.
    std::string sessionPreset;
    // 0: the full-range bi-planar format.
    std::uint32_t outPutSetting = 0;
    bool verify = false;
    int type = 0;

    std::string effectiveSessionPreset() const;
    std::uint32_t effectiveOutputSetting() const;

    // Created on first use, configuration open.
    const std::shared_ptr<hv::CaptureSession>& captureSession();
    const std::shared_ptr<hv::CapturePreviewView>& previewLayer();
    const std::shared_ptr<hv::CaptureVideoDataOutput>& videoDataOutput() const { return videoDataOutput_; }
    std::shared_ptr<hv::CaptureDevice> activeCamera() const;

    // The back camera into a frame output; true when the session is ready to run.
    bool setupSession();
    bool addVideoInput(int position);
    bool addVideoOutput();
    void addConnection();
    void configureDevice();
    // From the shared background queue; nothing when already so.
    void startSession();
    void stopSession();

    void captureOutputDidOutputFrame(hv::CaptureVideoDataOutput& output, const std::shared_ptr<hv::VideoFrame>& frame,
                                     hv::CaptureConnection& connection) override;
    void idCardRecognit(const std::shared_ptr<hv::VideoFrame>& frame);

private:
    std::shared_ptr<hv::CaptureSession> captureSession_;
    std::shared_ptr<hv::CaptureDeviceInput> activeVideoInput_;
    std::shared_ptr<hv::CaptureVideoDataOutput> videoDataOutput_;
    std::shared_ptr<hv::CapturePreviewView> previewLayer_;
};
