/*
 * Maps names to factories and builds a new view by calling the factory kept under the name;
 * registering a name again replaces its factory.
 */
#include "platform/ui/NibRegistry.h"

#include <map>

#include "platform/core/Log.h"

namespace hv {

namespace {
std::map<std::string, NibRegistry::Factory>& nibs() {
    static std::map<std::string, NibRegistry::Factory> m;
    return m;
}
}  // namespace

void NibRegistry::registerNib(const std::string& name, Factory factory) { nibs()[name] = std::move(factory); }

ViewPtr NibRegistry::instantiate(const std::string& name) {
    auto it = nibs().find(name);
    // Calling an empty std::function would throw, so an empty factory is treated like an unknown
    // name.
    if (it == nibs().end() || !it->second) {
        HV_LOG("Could not load NIB named '" + name + "'");
        return nullptr;
    }
    return it->second();
}

bool NibRegistry::hasNib(const std::string& name) { return nibs().count(name) != 0; }

void NibRegistry::clear() { nibs().clear(); }

}  // namespace hv
