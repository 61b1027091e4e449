/*
 * Keeps one process-wide table of storyboards by name, which the static register functions fill
 * and the instances read. A Storyboard object holds just its name and looks the table up at each
 * call, so screens registered after the object was made are found too. Instantiating runs the
 * stored factory, then gives the new controller this storyboard and its identifier, the same
 * identifier that keys the segues starting from that screen.
 */
#include "platform/ui/Storyboard.h"

#include "platform/core/Log.h"
#include "platform/ui/ViewController.h"

namespace hv {
namespace {

struct Entry {
    Storyboard::Factory initial;
    std::string initialIdentifier;
    std::map<std::string, Storyboard::ValuesFactory> controllers;
    std::map<std::pair<std::string, std::string>, Storyboard::SegueTarget> segues;
};

std::map<std::string, Entry>& registry() {
    // Allocated once and never deleted, so the table stays usable from the constructors and
    // destructors of other static objects, whatever their order.
    static auto& entries = *new std::map<std::string, Entry>();
    return entries;
}

const Entry* find(const std::string& name) {
    auto it = registry().find(name);
    return it == registry().end() ? nullptr : &it->second;
}

}  // namespace

void Storyboard::registerStoryboard(const std::string& name, Factory initial,
                                    std::map<std::string, Factory> controllers) {
    auto& e = registry()[name];
    // An empty `initial` leaves one registered earlier in place, so several callers can add
    // screens under the same name.
    if (initial) e.initial = std::move(initial);
    for (auto& [id, f] : controllers) registerController(name, id, std::move(f));
}

void Storyboard::registerInitial(const std::string& name, Factory factory, std::string identifier) {
    auto& e = registry()[name];
    e.initial = std::move(factory);
    e.initialIdentifier = std::move(identifier);
}

void Storyboard::registerController(const std::string& name, const std::string& identifier, Factory factory) {
    ValuesFactory takesNone;
    // An empty factory has to stay empty: wrapped in the lambda it would count as set, pass the
    // check made before instantiating, and throw when called.
    if (factory) takesNone = [factory = std::move(factory)](const Json&) { return factory(); };
    registry()[name].controllers[identifier] = std::move(takesNone);
}

void Storyboard::registerController(const std::string& name, const std::string& identifier, ValuesFactory factory) {
    registry()[name].controllers[identifier] = std::move(factory);
}

void Storyboard::registerSegue(const std::string& name, const std::string& sourceIdentifier,
                               const std::string& segueIdentifier, const std::string& destinationIdentifier,
                               StoryboardSegue::Kind kind) {
    // The source and segue identifiers form the key together, so two screens may use the same
    // segue name. Neither end is looked up here, which lets a segue be registered before its
    // screens.
    registry()[name].segues[{sourceIdentifier, segueIdentifier}] = SegueTarget{destinationIdentifier, kind};
}

bool Storyboard::exists(const std::string& name) { return find(name) != nullptr; }

bool Storyboard::hasInitial(const std::string& name) {
    const auto* e = find(name);
    return e && e->initial;
}

void Storyboard::clearForTesting() { registry().clear(); }

std::vector<std::pair<std::string, std::string>> Storyboard::registeredScreens() {
    std::vector<std::pair<std::string, std::string>> screens;
    // Both maps are sorted, which gives the order by storyboard and then identifier; a slot with
    // an empty factory is left out.
    for (const auto& [name, entry] : registry())
        for (const auto& [identifier, factory] : entry.controllers)
            if (factory) screens.emplace_back(name, identifier);
    return screens;
}

std::shared_ptr<Storyboard> Storyboard::storyboardWithName(const std::string& name) {
    if (!exists(name)) HV_LOG("Could not find a storyboard named '" + name + "'");
    return std::make_shared<Storyboard>(name);
}

std::shared_ptr<ViewController> Storyboard::make(const Factory& factory, const std::string& identifier) {
    auto vc = factory();
    // shared_from_this needs an object already owned by a shared pointer, as storyboardWithName
    // makes it; otherwise it throws.
    if (vc) vc->setStoryboard(shared_from_this(), identifier);
    return vc;
}

std::shared_ptr<ViewController> Storyboard::instantiateInitialViewController() {
    const Entry* e = find(name_);
    if (!e || !e->initial) {
        HV_LOG("Storyboard (" + name_ + ") has no initial view controller");
        return nullptr;
    }
    return make(e->initial, e->initialIdentifier);
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier) {
    return instantiateViewControllerWithIdentifier(identifier, Json::object());
}

std::shared_ptr<ViewController> Storyboard::instantiateViewControllerWithIdentifier(const std::string& identifier,
                                                                                    const Json& values) {
    const ValuesFactory* factory = nullptr;
    if (const Entry* e = find(name_)) {
        auto it = e->controllers.find(identifier);
        // An identifier whose factory is empty ends up in the same log and null as an unknown one.
        if (it != e->controllers.end() && it->second) factory = &it->second;
    }
    if (!factory) {
        HV_LOG("Storyboard (" + name_ + ") doesn't contain a view controller with identifier '" + identifier + "'");
        return nullptr;
    }
    auto vc = (*factory)(values);
    if (vc) vc->setStoryboard(shared_from_this(), identifier);
    return vc;
}

std::optional<Storyboard::SegueTarget> Storyboard::segue(const std::string& sourceIdentifier,
                                                         const std::string& segueIdentifier) const {
    const Entry* e = find(name_);
    if (!e) return std::nullopt;
    auto it = e->segues.find({sourceIdentifier, segueIdentifier});
    if (it == e->segues.end()) return std::nullopt;
    return it->second;
}

}  // namespace hv
