#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "platform/core/BackgroundQueue.h"
#include "platform/media/CameraFeed.h"
#include "platform/media/CaptureDevice.h"
#include "platform/media/VideoFrame.h"
#include "platform/services/IDCardEngine.h"
#include "platform/services/StandInIDCardEngine.h"
#include "platform/services/SystemSound.h"
#include "platform/ui/PixelBuffer.h"
#include "profile/idcard/CaptureDelegate.h"
#include "profile/idcard/CaptureManager.h"
#include "profile/idcard/IDInfo.h"
#include "tests/fixtures/AppFixture.h"

namespace hv::test {

// The sample card's readings, as the engine writes them.
inline std::string frontReading(const std::string& nation = "漢") {
    return StandInIDCardEngine::result(1, {{'!', "441900199001010027"}, {'"', "林曉嵐"}, {'#', "女"}, {'$', nation},
                                           {'%', "廣東省東莞市長安鎮嵐舟路18號"}});
}
inline std::string backReading(const std::string& valid = "2015.03.01-2035.03.01") {
    return StandInIDCardEngine::result(2, {{'&', "東莞市公安局"}, {'\'', valid}});
}

// A camera picture of one grey shade.
inline std::shared_ptr<PixelBuffer> greyPicture(int width, int height, std::uint8_t shade) {
    auto p = std::make_shared<PixelBuffer>();
    p->width = width;
    p->height = height;
    p->bytesPerRow = std::size_t(width) * 4;
    p->bgra.assign(p->bytesPerRow * std::size_t(height), shade);
    for (std::size_t i = 3; i < p->bgra.size(); i += 4) p->bgra[i] = 255;
    return p;
}

// The camera and the recognition engine of the phone: a fresh stand-in engine, the
// phone's two cameras, and the run's last reading forgotten.
class CameraFixture : public AppFixture {
protected:
    CameraFixture() {
        IDCardEngine::install(engine);
        CaptureDevice::resetVideoDevices();
        SystemSound::forgetPlayed();
        forgetLastReading();
    }
    ~CameraFixture() override {
        CameraFeed::shared().drain();
        settle();
        IDCardEngine::install(nullptr);
        CaptureDevice::resetVideoDevices();
    }

    // Engine results for the next frames ("" reads nothing), then one frame each.
    void showCard(const std::vector<std::string>& readings, int width = 16, int height = 8) {
        for (std::size_t i = 0; i < readings.size(); ++i) {
            engine->enqueue(readings[i], readings[i].empty() ? 0 : -1);
            CameraFeed::shared().deliver(std::shared_ptr<const PixelBuffer>(greyPicture(width, height, std::uint8_t(40 + 20 * i))));
            CameraFeed::shared().drain();
        }
        settle();
    }

    // The last reading lives for the whole run: a reading of no known side clears it.
    void forgetLastReading() {
        struct Nobody : CaptureDelegate {};
        auto nobody = std::make_shared<Nobody>();
        auto manager = std::make_shared<CaptureManager>();
        manager->delegate = nobody;
        manager->type = 1;
        if (!manager->setupSession()) return;
        manager->captureSession()->startRunning();
        showCard({std::string(1, '\x09')});
        manager->captureSession()->stopRunning();
    }

    std::shared_ptr<StandInIDCardEngine> engine = std::make_shared<StandInIDCardEngine>();
};

}  // namespace hv::test
