/*
 * Reads a sign-off process from JSON into shared steps, edits it and writes it back. Steps are
 * linked by number: the toTarget of a step's first transition names the modelNo of the next. The
 * filtered signing list holds the same objects as the full chain, so a signer settled through one
 * is seen in the other and ends up in the JSON.
 */
#include "forms/signoff/WorkflowModelChain.h"

#include <algorithm>

#include "forms/signoff/WorkflowModel.h"

std::vector<WorkflowModelChain::Step> WorkflowModelChain::stepsFromJson(const hv::Json& modeles) {
    std::vector<Step> steps;
    for (auto& model : hv::recordsFromJson<WorkflowModel>(modeles)) {
        // Only the first link is followed, relinked and sent, so further ones are dropped on
        // reading.
        if (model.transitiones && model.transitiones->size() > 1) model.transitiones->resize(1);
        steps.push_back(std::make_shared<WorkflowModel>(std::move(model)));
    }
    return steps;
}

std::vector<WorkflowModelChain::Step> WorkflowModelChain::signArrayWithArray(const std::vector<Step>& models) {
    std::vector<Step> signing;
    std::copy_if(models.begin(), models.end(), std::back_inserter(signing), [](const Step& s) { return s->isSigning(); });
    return signing;
}

std::optional<std::size_t> WorkflowModelChain::searchPointWithModelNo(const std::vector<Step>& models,
                                                                      const std::string& modelNo) {
    for (std::size_t i = 0; i < models.size(); ++i)
        if (models[i]->modelNo && *models[i]->modelNo == modelNo) return i;
    return std::nullopt;
}

bool WorkflowModelChain::deletePointWithModel(std::vector<Step>& models, const Step& step) {
    auto it = std::find(models.begin(), models.end(), step);
    // The step is found by pointer identity, not by number. An absent allowEmpty reads as empty
    // text, so such a step can be removed.
    if (it == models.end() || step->text(step->allowEmpty) == "N") return false;
    auto next = step->nextModelNo();
    const auto& removedNo = step->modelNo;
    // The steps that led here lead where this step led; never to themselves.
    std::optional<std::string> target;
    if (next && next != removedNo) target = next;
    if (target && removedNo) {
        for (auto& other : models) {
            if (other == step || other->modelNo == target || !other->transitiones || other->transitiones->empty())
                continue;
            auto& link = other->transitiones->front();
            // With A to B to C, removing B changes A's target from B to C; links to other steps
            // stay as they are.
            if (link.toTarget == removedNo) link.toTarget = target;
        }
    }
    // Erasing comes last because removedNo refers into the step, and the chain may hold its last
    // owner.
    models.erase(it);
    return true;
}

WorkflowModelChain::Step WorkflowModelChain::firstUnsettledStep(const std::vector<Step>& signing) {
    for (const auto& step : signing)
        if (step->actorCount() != 1 || !step->firstActor()->hasName()) return step;
    return nullptr;
}

hv::Json WorkflowModelChain::modelesJson(const std::vector<Step>& models) {
    hv::Json modeles = hv::Json::array();
    for (const auto& step : models) {
        WorkflowModel copy = *step;
        // Both lists are cleared on a copy, leaving the live step intact. They are then written as
        // arrays of at most one entry, so a step with three candidates sends the first, and one
        // without signers sends an empty array.
        copy.signActores.reset();
        copy.transitiones.reset();
        hv::Json object = hv::recordToJson(copy);
        object["signActores"] = hv::Json::array();
        if (step->firstActor()) object["signActores"].push_back(hv::recordToJson(*step->firstActor()));
        object["transitiones"] = hv::Json::array();
        if (step->transitiones && !step->transitiones->empty())
            object["transitiones"].push_back(hv::recordToJson(step->transitiones->front()));
        modeles.push_back(std::move(object));
    }
    return modeles;
}
