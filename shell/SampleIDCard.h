#pragma once

namespace hv::shell {

// The card the camera plays in hv: both sides of a made-up holder's ID card, drawn
// from `profile/idcard/sample-card.json` of the sandbox's data, held up to the camera
// in turn, and the recognition engine's stand-in, which reads each side's fields
// from the same file.
class SampleIDCard {
public:
    // Once per run; later calls do nothing.
    static void holdUpToCamera();
};

}  // namespace hv::shell
