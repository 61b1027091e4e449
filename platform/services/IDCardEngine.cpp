/*
 * Holds the process's recognition engine behind a mutex; shared() returns a counted pointer, so an
 * engine still in use survives its replacement by install().
 */
#include "platform/services/IDCardEngine.h"

#include <mutex>

namespace hv {

namespace {
std::mutex engineMutex;
std::shared_ptr<IDCardEngine>& installedEngine() {
    static std::shared_ptr<IDCardEngine> engine;
    return engine;
}
}  // namespace

std::shared_ptr<IDCardEngine> IDCardEngine::shared() {
    std::lock_guard lock(engineMutex);
    return installedEngine();
}

void IDCardEngine::install(std::shared_ptr<IDCardEngine> engine) {
    std::lock_guard lock(engineMutex);
    installedEngine() = std::move(engine);
}

}  // namespace hv
