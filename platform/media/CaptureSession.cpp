/*
 * Joins camera inputs to frame outputs and signs the session on and off with the camera feed. The
 * feed sends to whatever outputs() returns, and that list is empty until the session is committed,
 * outside a configuration and has an input. Inputs and outputs may be added in either order.
 */
#include "platform/media/CaptureSession.h"

#include <algorithm>

#include "platform/media/CameraFeed.h"
#include "platform/media/CaptureConnection.h"
#include "platform/media/CaptureDeviceInput.h"
#include "platform/media/CaptureVideoDataOutput.h"

namespace hv {

Size CaptureSession::frameSizeOfPreset(const std::string& preset) {
    // Any other name, even an unknown one, gets the larger size.
    if (preset == kPreset1280x720) return {1280, 720};
    return {1920, 1080};
}

CaptureSession::~CaptureSession() { CameraFeed::shared().sessionStopped(this); }

bool CaptureSession::canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const {
    std::lock_guard lock(mutex_);
    return input && std::none_of(inputs_.begin(), inputs_.end(),
                                 [&](const auto& i) { return i->device() == input->device(); });
}

void CaptureSession::addInput(std::shared_ptr<CaptureDeviceInput> input) {
    // This check takes the mutex itself, so it has to finish before the lock below.
    if (!canAddInput(input)) return;
    std::lock_guard lock(mutex_);
    inputs_.push_back(std::move(input));
    // Connects outputs that were added before there was an input; one already connected gets no
    // second link.
    for (auto& o : outputs_)
        if (o->connections().empty()) o->addConnection(std::make_shared<CaptureConnection>());
}

bool CaptureSession::canAddOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) const {
    std::lock_guard lock(mutex_);
    return output && !refusesOutputs_ && std::find(outputs_.begin(), outputs_.end(), output) == outputs_.end();
}

void CaptureSession::addOutput(std::shared_ptr<CaptureVideoDataOutput> output) {
    if (!canAddOutput(output)) return;
    std::lock_guard lock(mutex_);
    if (!inputs_.empty()) output->addConnection(std::make_shared<CaptureConnection>());
    outputs_.push_back(std::move(output));
}

std::vector<std::shared_ptr<CaptureVideoDataOutput>> CaptureSession::outputs() const {
    std::lock_guard lock(mutex_);
    return committed_ && !configuring_ && !inputs_.empty() ? outputs_ : std::vector<std::shared_ptr<CaptureVideoDataOutput>>{};
}

void CaptureSession::startRunning() {
    // The exchange lets just one of several simultaneous callers through, so the session is signed
    // on once.
    if (running_.exchange(true)) return;
    CameraFeed::shared().sessionStarted(weak_from_this());
}

void CaptureSession::stopRunning() {
    if (!running_.exchange(false)) return;
    CameraFeed::shared().sessionStopped(this);
}

}  // namespace hv
