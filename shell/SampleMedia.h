#pragma once

namespace hv::shell {

// The stand-in album, camera and Documents of the app home, filled with a few sample
// pictures and files so that a person in hv has something to pick.
class SampleMedia {
public:
    // At the first start in a home (the album or camera folder does not exist yet):
    // two pictures in the album and one in the camera. A folder a person emptied stays
    // empty (an empty camera folder is how one plays a phone without a camera).
    static void seedAtFirstStart();
    // Pictures in the album and camera when they are empty, and two files in
    // Documents when they are missing (what the attachment panel demo offers).
    static void seedForAttachments();
};

}  // namespace hv::shell
