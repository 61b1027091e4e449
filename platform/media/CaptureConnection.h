#pragma once

namespace hv {

// The link from a session's camera input to one of its outputs.
struct CaptureConnection {
    enum class StabilizationMode { Off, Standard, Auto };
    bool carriesVideo = true;
    bool supportsVideoStabilization = true;
    // The older switch (systems before 8.0) and the newer mode.
    bool enablesVideoStabilizationWhenAvailable = false;
    StabilizationMode preferredVideoStabilizationMode = StabilizationMode::Off;
};

}  // namespace hv
