/*
 * Sets up a camera session and turns its frames into ID-card readings. setupSession() joins camera
 * and output and commits the configuration; frames then arrive on the output's serial queue
 * through captureOutputDidOutputFrame() and go to idCardRecognit(). There the brightness plane is
 * checked, copied and read by the engine, and a reading that repeats the last one is posted to the
 * delegate on the main thread. The grey buffer and last reading are shared by all managers, so one
 * lock is held through the whole recognition.
 */
#include "profile/idcard/CaptureManager.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "core/ImageExtend.h"
#include "platform/core/BackgroundQueue.h"
#include "platform/core/Log.h"
#include "platform/core/RunLoop.h"
#include "platform/core/SerialQueue.h"
#include "platform/foundation/Device.h"
#include "platform/media/CaptureConnection.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/CaptureDeviceInput.h"
#include "platform/media/CapturePreviewView.h"
#include "platform/media/CaptureSession.h"
#include "platform/media/VideoFrame.h"
#include "platform/services/IDCardEngine.h"
#include "platform/services/SystemSound.h"
#include "profile/idcard/CaptureDelegate.h"
#include "profile/idcard/IDInfo.h"

namespace {

// What every manager of the run shares: the grey picture handed to the engine and the
// last reading. Read and written only under the lock.
struct Recognition {
    // Held while the engine runs as well, since the engine reads straight from the grey buffer.
    std::mutex lock;
    // Grows to the largest picture met and does not shrink; the first width * height bytes belong
    // to the current frame.
    std::vector<unsigned char> grey;
    // Empty before the first reading, and again after a differing reading that could not be turned
    // into an IDInfo.
    std::optional<IDInfo> lastResult;
};
Recognition& recognition() {
    static Recognition* shared = new Recognition;  // frames may still arrive while the program ends
    return *shared;
}

// Needs four readable bytes; the caller checks the frame against the header size first. The bytes
// 00 00 05 00 give 1280.
std::uint32_t bigEndianAt(const unsigned char* at) {
    return std::uint32_t(at[0]) << 24 | std::uint32_t(at[1]) << 16 | std::uint32_t(at[2]) << 8 | at[3];
}

// atoi stops at the first dot, so "7.1.2" counts as 7.
bool systemBelow8() {
    return std::atoi(hv::Device::systemVersion().c_str()) < 8;
}

}  // namespace

std::string CaptureManager::effectiveSessionPreset() const {
    return sessionPreset.empty() ? hv::CaptureSession::kPreset1280x720 : sessionPreset;
}

std::uint32_t CaptureManager::effectiveOutputSetting() const {
    return outPutSetting ? outPutSetting : hv::VideoFrame::kBiPlanarFullRange;
}

// The configuration opened here stays open until setupSession() commits it, so inputs and outputs
// are added as one change.
const std::shared_ptr<hv::CaptureSession>& CaptureManager::captureSession() {
    if (!captureSession_) {
        captureSession_ = std::make_shared<hv::CaptureSession>();
        captureSession_->beginConfiguration();
    }
    return captureSession_;
}

const std::shared_ptr<hv::CapturePreviewView>& CaptureManager::previewLayer() {
    if (!previewLayer_) {
        previewLayer_ = std::make_shared<hv::CapturePreviewView>(captureSession());
        previewLayer_->videoGravity = hv::CapturePreviewView::kGravityAspectFill;
    }
    return previewLayer_;
}

std::shared_ptr<hv::CaptureDevice> CaptureManager::activeCamera() const {
    return activeVideoInput_ ? activeVideoInput_->device() : nullptr;
}

// The order matters: the output must be in the session before addConnection() looks for its
// connections, and configureDevice() needs the camera that addVideoInput() stored. A refused input
// or output returns before the commit, leaving the session in configuration.
bool CaptureManager::setupSession() {
    captureSession()->sessionPreset = effectiveSessionPreset();
    verify = true;
    if (!addVideoInput(1)) return false;
    if (!addVideoOutput()) return false;
    addConnection();
    configureDevice();
    captureSession()->commitConfiguration();
    return true;
}

// Takes 1 or 2, compared with the device's own position number; setupSession() asks for 1.
bool CaptureManager::addVideoInput(int position) {
    if (position != 1 && position != 2) {
        HV_LOG("不能添加输入设备");
        return false;
    }
    std::shared_ptr<hv::CaptureDevice> camera;
    // The loop does not stop at a match, so with several cameras at the position the last one
    // listed is used.
    for (auto& device : hv::CaptureDevice::videoDevices()) {
        if (static_cast<int>(device->position()) != position) continue;
        if (device->isFocusModeSupported(hv::CaptureDevice::FocusMode::ContinuousAutoFocus) &&
            device->lockForConfiguration()) {
            device->setFocusMode(hv::CaptureDevice::FocusMode::ContinuousAutoFocus);
            device->unlockForConfiguration();
        }
        camera = device;
    }
    if (!camera) {
        HV_LOG("不能添加输入设备");
        return false;
    }
    std::string error;
    auto input = hv::CaptureDeviceInput::withDevice(camera, error);
    if (!input) {
        HV_LOG("创建输入设备失败");
        return false;
    }
    if (!captureSession()->canAddInput(input)) {
        HV_LOG("不能添加输入设备");
        return false;
    }
    captureSession()->addInput(input);
    // Stored only once the session has taken the input, so activeCamera() gives null until then.
    activeVideoInput_ = std::move(input);
    return true;
}

bool CaptureManager::addVideoOutput() {
    auto output = std::make_shared<hv::CaptureVideoDataOutput>();
    output->pixelFormat = effectiveOutputSetting();
    output->alwaysDiscardsLateVideoFrames = true;
    // The output gets a weak reference, because the manager owns the session and the output, and a
    // strong one back would keep all of them alive. weak_from_this() needs the manager to be held
    // by a shared_ptr; otherwise no frames would reach it. The serial queue delivers the frames
    // one after another.
    output->setSampleBufferDelegate(weak_from_this(), std::make_shared<hv::SerialQueue>("myQueue"));
    videoDataOutput_ = output;
    if (!captureSession()->canAddOutput(output)) {
        HV_LOG("不能添加输出设备");
        return false;
    }
    captureSession()->addOutput(output);
    return true;
}

void CaptureManager::addConnection() {
    if (!videoDataOutput_) return;
    std::shared_ptr<hv::CaptureConnection> video;
    for (auto& c : videoDataOutput_->connections())
        if (c->carriesVideo) video = c;
    if (!video || !video->supportsVideoStabilization) return;
    // The stabilisation switch depends on the system version: a yes/no property below 8, a mode
    // from 8 on.
    if (systemBelow8()) video->enablesVideoStabilizationWhenAvailable = true;
    else video->preferredVideoStabilizationMode = hv::CaptureConnection::StabilizationMode::Auto;
}

void CaptureManager::configureDevice() {
    auto camera = activeCamera();
    if (!camera || !camera->lockForConfiguration()) return;
    if (camera->isSmoothAutoFocusSupported()) camera->setSmoothAutoFocusEnabled(true);
    auto mode = camera->focusMode();
    // A locked focus would stay at one distance, so it becomes a single autofocus. Other modes,
    // such as the continuous one set in addVideoInput(), are kept.
    if (mode == hv::CaptureDevice::FocusMode::Locked) mode = hv::CaptureDevice::FocusMode::AutoFocus;
    if (camera->isFocusModeSupported(mode)) camera->setFocusMode(mode);
    camera->unlockForConfiguration();
}

void CaptureManager::startSession() {
    auto session = captureSession();
    if (session->isRunning()) return;
    // The task holds its own reference to the session, which therefore outlives the manager if
    // need be. Starting can block, so it is kept off the caller's thread.
    hv::BackgroundQueue::shared().async([session] { session->startRunning(); });
}

void CaptureManager::stopSession() {
    auto session = captureSession();
    if (!session->isRunning()) return;
    hv::BackgroundQueue::shared().async([session] { session->stopRunning(); });
}

void CaptureManager::captureOutputDidOutputFrame(hv::CaptureVideoDataOutput& output,
                                                 const std::shared_ptr<hv::VideoFrame>& frame, hv::CaptureConnection&) {
    // Tests the format asked for, not the frame itself. Both accepted formats are bi-planar, with
    // the brightness in a plane of its own that can be used as the grey picture.
    auto format = effectiveOutputSetting();
    if (format != hv::VideoFrame::kBiPlanarVideoRange && format != hv::VideoFrame::kBiPlanarFullRange) {
        HV_LOG("输出格式不支持");
        return;
    }
    if (&output == videoDataOutput_.get()) idCardRecognit(frame);
}

// Must not be entered with the recognition lock held, as the mutex is not recursive.
void CaptureManager::idCardRecognit(const std::shared_ptr<hv::VideoFrame>& frame) {
    auto& shared = recognition();
    std::lock_guard lock(shared.lock);
    if (!frame || !frame->lockBaseAddress()) return;
    // Unlocks the frame on every return below. It is declared after the lock guard, so the frame
    // is released before the mutex.
    struct Unlock {
        hv::VideoFrame& f;
        ~Unlock() { f.unlockBaseAddress(); }
    } unlock{*frame};
    const std::size_t width = std::size_t(frame->width()), height = std::size_t(frame->height());
    const unsigned char* base = frame->baseAddress();
    const std::size_t size = frame->dataSize();
    if (width == 0 || height == 0 || size < hv::VideoFrame::kPlanarHeaderSize) return;
    // The header starts with two big-endian numbers, the offset of the brightness plane and the
    // bytes per row. The tests below rely on their order: stride >= width > 0 makes the division
    // valid, and offset <= size keeps the subtraction from wrapping. For 1280 x 720 with stride
    // 1280 and offset 64, a frame needs 64 + 719 * 1280 + 1280 = 921664 bytes; one byte less is
    // skipped.
    const std::size_t lumaOffset = bigEndianAt(base), stride = bigEndianAt(base + 4);
    // A header that points outside the frame, or rows narrower than the picture, is a
    // damaged frame: skipped rather than read past its end.
    if (stride < width || lumaOffset > size || (size - lumaOffset) / stride < height - 1 ||
        size - lumaOffset - stride * (height - 1) < width)
        return;
    // The grey picture holds every frame, however large; the rows are taken by the
    // stride and handed on packed.
    if (shared.grey.size() < width * height) shared.grey.resize(width * height);
    for (std::size_t y = 0; y < height; ++y)
        std::memcpy(shared.grey.data() + y * width, base + lumaOffset + y * stride, width);
    std::array<unsigned char, hv::IDCardEngine::kResultSize> result{};
    auto engine = hv::IDCardEngine::shared();
    int n = engine ? engine->recognise(shared.grey.data(), int(width), int(height), int(width), 8, result.data(),
                                       int(result.size()))
                   : 0;
    // A frame without a reading leaves lastResult alone, so two equal readings still agree when
    // unreadable frames lie between them.
    if (n < 1) return;
    // The count is capped at the buffer's size, so parsing stays inside result whatever the engine
    // returns.
    auto candidate = IDInfo::fromResult(result.data(), std::min(std::size_t(n), result.size()), type);
    // Reading A is stored and waits; a following A goes on to be reported, while a B replaces A
    // and waits in its turn. The match is not cleared, so later equal frames report again and the
    // receiver has to ignore repeats.
    if (!shared.lastResult || !shared.lastResult->isEqual(candidate ? &*candidate : nullptr)) {
        shared.lastResult = std::move(candidate);
        return;
    }
    if (!shared.lastResult->isOK()) return;
    // Made while the frame is still locked, as its memory is released on return.
    auto image = ImageExtend::getImageStream(*frame);
    // The task carries copies of the reading and the picture, so it needs neither the lock nor the
    // frame. The weak delegate is resolved on the main thread, and a screen that has gone is
    // simply not called.
    hv::RunLoop::main().post([receiver = delegate, info = *candidate, image] {
        hv::SystemSound::play(hv::SystemSound::kVibrate);
        if (auto d = receiver.lock()) d->idCardRecognited(info, image);
    });
}
