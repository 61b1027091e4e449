#pragma once
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/foundation/Json.h"
#include "platform/ui/StoryboardSegue.h"

namespace hv {

class ViewController;

// The registry that stands in for storyboard files: each subsystem registers, under a
// storyboard name, factories for the initial controller and for controllers by
// identifier, and the segues between them. Screens then create each other by name.
// An unknown storyboard or identifier is logged and yields null, never a crash.
class Storyboard : public std::enable_shared_from_this<Storyboard> {
public:
    using Factory = std::function<std::shared_ptr<ViewController>()>;
    // A factory that takes what the caller hands over at creation: a JSON object keyed
    // by the screen's property names (a record, a tag). Callers open screens of other
    // subsystems by name, so this is how those screens receive their records.
    using ValuesFactory = std::function<std::shared_ptr<ViewController>(const Json& values)>;

    static void registerStoryboard(const std::string& name, Factory initial,
                                   std::map<std::string, Factory> controllers = {});
    // `identifier` is given to the initial controller so that segues can start from it.
    static void registerInitial(const std::string& name, Factory factory, std::string identifier = {});
    static void registerController(const std::string& name, const std::string& identifier, Factory factory);
    static void registerController(const std::string& name, const std::string& identifier, ValuesFactory factory);
    static void registerSegue(const std::string& name, const std::string& sourceIdentifier,
                              const std::string& segueIdentifier, const std::string& destinationIdentifier,
                              StoryboardSegue::Kind kind);
    static bool exists(const std::string& name);
    // Whether the storyboard has its initial controller (screens by identifier alone do not give one).
    static bool hasInitial(const std::string& name);
    static void clearForTesting();
    // Every screen registered by identifier, as (storyboard, identifier), in name order.
    static std::vector<std::pair<std::string, std::string>> registeredScreens();

    // Always gives an object, so that callers need no check: instantiating from a
    // storyboard nobody registered logs and gives null.
    static std::shared_ptr<Storyboard> storyboardWithName(const std::string& name);

    const std::string& name() const { return name_; }
    std::shared_ptr<ViewController> instantiateInitialViewController();
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier);
    // The same, handing `values` (a JSON object) to the screen's factory; a screen
    // registered with a plain factory takes none of them.
    std::shared_ptr<ViewController> instantiateViewControllerWithIdentifier(const std::string& identifier,
                                                                            const Json& values);

    struct SegueTarget {
        std::string destinationIdentifier;
        StoryboardSegue::Kind kind;
    };
    std::optional<SegueTarget> segue(const std::string& sourceIdentifier, const std::string& segueIdentifier) const;

    explicit Storyboard(std::string name) : name_(std::move(name)) {}

private:
    std::shared_ptr<ViewController> make(const Factory& factory, const std::string& identifier);
    std::string name_;
};

}  // namespace hv
