#pragma once
#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "platform/ui/Geometry.h"

namespace hv {

class CaptureDeviceInput;
class CaptureVideoDataOutput;

// Runs a camera input into frame outputs. Inputs, outputs and the preset are set
// between `beginConfiguration` and `commitConfiguration`; frames flow only while a
// committed session runs. The camera itself is the process's `CameraFeed`.
class CaptureSession : public std::enable_shared_from_this<CaptureSession> {
public:
    static constexpr const char* kPresetHigh = "high";
    static constexpr const char* kPreset1280x720 = "1280x720";
    // The frame size a preset gives (the high preset: 1920 x 1080).
    static Size frameSizeOfPreset(const std::string& preset);

    ~CaptureSession();

    std::string sessionPreset = kPresetHigh;

    void beginConfiguration() { configuring_ = true; }
    void commitConfiguration() { configuring_ = false, committed_ = true; }
    bool isConfiguring() const { return configuring_; }

    bool canAddInput(const std::shared_ptr<CaptureDeviceInput>& input) const;
    void addInput(std::shared_ptr<CaptureDeviceInput> input);
    bool canAddOutput(const std::shared_ptr<CaptureVideoDataOutput>& output) const;
    void addOutput(std::shared_ptr<CaptureVideoDataOutput> output);
    // A session that takes no further outputs (the device's limit), for tests of that path.
    void refuseOutputs() { refusesOutputs_ = true; }
    std::vector<std::shared_ptr<CaptureVideoDataOutput>> outputs() const;

    // Safe from any thread; starting a running session does nothing.
    void startRunning();
    void stopRunning();
    bool isRunning() const { return running_; }

private:
    mutable std::mutex mutex_;
    std::vector<std::shared_ptr<CaptureDeviceInput>> inputs_;
    std::vector<std::shared_ptr<CaptureVideoDataOutput>> outputs_;
    std::atomic<bool> running_{false};
    bool configuring_ = false, committed_ = false, refusesOutputs_ = false;
};

}  // namespace hv
