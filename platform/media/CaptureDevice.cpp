/*
 * Holds the list of cameras and lets a camera's settings change only under its configuration lock.
 * The list is copied out and replaced as a whole under a mutex, but the copies share the same
 * device objects.
 */
#include "platform/media/CaptureDevice.h"

#include <mutex>

namespace hv {

namespace {
std::mutex devicesMutex;
std::vector<std::shared_ptr<CaptureDevice>> phoneCameras() {
    return {std::make_shared<CaptureDevice>(CaptureDevice::Position::Back, "後置相機"),
            std::make_shared<CaptureDevice>(CaptureDevice::Position::Front, "前置相機")};
}
std::vector<std::shared_ptr<CaptureDevice>>& devices() {
    static std::vector<std::shared_ptr<CaptureDevice>> list = phoneCameras();
    return list;
}
}  // namespace

std::vector<std::shared_ptr<CaptureDevice>> CaptureDevice::videoDevices() {
    std::lock_guard lock(devicesMutex);
    return devices();
}

void CaptureDevice::setVideoDevices(std::vector<std::shared_ptr<CaptureDevice>> list) {
    std::lock_guard lock(devicesMutex);
    devices() = std::move(list);
}

// Makes new devices, so earlier settings and busy marks are not carried over.
void CaptureDevice::resetVideoDevices() { setVideoDevices(phoneCameras()); }

bool CaptureDevice::lockForConfiguration() {
    if (busy_) return false;
    locked_ = true;
    return true;
}

void CaptureDevice::setFocusMode(FocusMode mode) {
    // Without the lock the call is ignored silently, so callers must check what
    // lockForConfiguration returned.
    if (locked_) focusMode_ = mode;
}

void CaptureDevice::setSmoothAutoFocusEnabled(bool on) {
    if (locked_) smoothAutoFocus_ = on;
}

}  // namespace hv
