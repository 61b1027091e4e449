#pragma once
#include <functional>
#include <string>
#include <vector>

#include "platform/ui/Image.h"

namespace hv {

// The stand-in for the device's photo library and camera, kept as folders of the app
// home so that a test or a person chooses the pictures:
//   Media/Album   the album the pickers list (picture files, by name)
//   Media/Camera  the camera exists while this folder holds a picture; a shot is the
//                 last picture by name
//   Media/Saved   where pictures saved to the album are written
class PhotoLibrary {
public:
    static std::string albumDirectory();
    static std::string cameraDirectory();
    static std::string savedPhotosDirectory();

    // Picture files of the album, full paths, sorted by name.
    static std::vector<std::string> albumPictures();
    static bool isCameraAvailable();
    // The picture the camera takes now; null without a camera.
    static ImagePtr takePicture();
    // Pictures saved so far, sorted by name.
    static std::vector<std::string> savedPictures();

    // Writes the picture into the saved album; `completion` runs on the main loop with
    // whether it was written. A picture without bytes cannot be written.
    static void saveImageToSavedPhotosAlbum(const ImagePtr& image, std::function<void(bool ok)> completion);
};

}  // namespace hv
