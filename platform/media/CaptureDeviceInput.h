#pragma once
#include <memory>
#include <string>

namespace hv {

class CaptureDevice;

// A camera opened as the input of a capture session.
class CaptureDeviceInput {
public:
    explicit CaptureDeviceInput(std::shared_ptr<CaptureDevice> device) : device_(std::move(device)) {}
    // Null with `error` set when the camera cannot be opened.
    static std::shared_ptr<CaptureDeviceInput> withDevice(std::shared_ptr<CaptureDevice> device, std::string& error);
    const std::shared_ptr<CaptureDevice>& device() const { return device_; }

private:
    std::shared_ptr<CaptureDevice> device_;
};

}  // namespace hv
