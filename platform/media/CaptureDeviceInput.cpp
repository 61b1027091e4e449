/*
 * Opens a camera as a session's input; the busy mark is read only at opening, so setting it later
 * leaves an existing input as it is.
 */
#include "platform/media/CaptureDeviceInput.h"

#include "platform/media/CaptureDevice.h"

namespace hv {

std::shared_ptr<CaptureDeviceInput> CaptureDeviceInput::withDevice(std::shared_ptr<CaptureDevice> device,
                                                                   std::string& error) {
    if (!device || device->isBusy()) {
        error = "the camera is not available";
        return nullptr;
    }
    error.clear();
    return std::make_shared<CaptureDeviceInput>(std::move(device));
}

}  // namespace hv
