#pragma once
#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

struct WorkflowModel;

// The loaded process model as the sign-off screen edits it: steps in the server's
// order, the signing steps among them, removal of optional steps with the chain
// relinked past them, the signer check before a start and the "modeles" sent back.
class WorkflowModelChain {
public:
    using Step = std::shared_ptr<WorkflowModel>;

    // Steps of a model answer's "modeles"; each step keeps only its first link. A value
    // that is not a list gives no steps.
    static std::vector<Step> stepsFromJson(const hv::Json& modeles);
    // The steps that need a signer, in model order (they share the model's steps).
    static std::vector<Step> signArrayWithArray(const std::vector<Step>& models);
    // Position of the first step numbered `modelNo`; nothing when no step is.
    static std::optional<std::size_t> searchPointWithModelNo(const std::vector<Step>& models,
                                                             const std::string& modelNo);
    // Removes `step` when it is in the model and optional (at any position); the steps
    // that led to it lead where it led. A step without a link, or whose link points at
    // itself, is removed without relinking. False when nothing was removed.
    static bool deletePointWithModel(std::vector<Step>& models, const Step& step);
    // The first signing step without exactly one signer who has a name.
    static Step firstUnsettledStep(const std::vector<Step>& signing);
    // "modeles" of the start: every step, its first signer and first link only, empty
    // lists sent empty.
    static hv::Json modelesJson(const std::vector<Step>& models);
};
