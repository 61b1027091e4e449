#pragma once
#include <memory>
#include <string>
#include <vector>

namespace hv {

// A camera of the phone. Settings change only between a lock for configuration and
// its unlock. The phone's cameras are a list the platform gives (a back and a front
// camera unless set otherwise: a phone without a camera is an empty list).
class CaptureDevice {
public:
    enum class Position { Unspecified = 0, Back = 1, Front = 2 };
    enum class FocusMode { Locked, AutoFocus, ContinuousAutoFocus };

    CaptureDevice(Position position, std::string name) : position_(position), name_(std::move(name)) {}

    static std::vector<std::shared_ptr<CaptureDevice>> videoDevices();
    static void setVideoDevices(std::vector<std::shared_ptr<CaptureDevice>> devices);
    // Back to the phone's own two cameras.
    static void resetVideoDevices();

    Position position() const { return position_; }
    const std::string& name() const { return name_; }

    bool lockForConfiguration();
    void unlockForConfiguration() { locked_ = false; }
    bool isFocusModeSupported(FocusMode) const { return true; }
    FocusMode focusMode() const { return focusMode_; }
    void setFocusMode(FocusMode mode);
    bool isSmoothAutoFocusSupported() const { return true; }
    bool isSmoothAutoFocusEnabled() const { return smoothAutoFocus_; }
    void setSmoothAutoFocusEnabled(bool on);

    // A camera another program holds: it cannot be locked nor opened as an input.
    bool isBusy() const { return busy_; }
    void setBusy(bool busy) { busy_ = busy; }

private:
    Position position_;
    std::string name_;
    FocusMode focusMode_ = FocusMode::Locked;
    bool smoothAutoFocus_ = false;
    bool locked_ = false;
    bool busy_ = false;
};

}  // namespace hv
