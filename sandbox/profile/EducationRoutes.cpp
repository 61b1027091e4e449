/*
 * Registers one read route that picks the asking employee's record out of a seed loaded once, at
 * registration.
 */
#include "sandbox/profile/EducationRoutes.h"

#include <memory>

#include "platform/foundation/Json.h"
#include "sandbox/Sandbox.h"
#include "sandbox/SeedFiles.h"

namespace hv::sandbox {

void addEducationRoutes(Sandbox& sandbox, const std::filesystem::path& seedFile) {
    // Without a readable file the seed is an empty object, so the route still answers, with a null
    // eduScore.
    auto seed = std::make_shared<const Json>(readJsonFile(seedFile).value_or(Json::object()));
    // The token's employee only: the query names nobody.
    sandbox.handleRead("vlhb/au/employeeSearch_queryEducationScore.action", std::nullopt,
                       [](const Sandbox&, const Request& request, const Json& seed) {
        const Json* scores = jsonFind(seed, "scores");
        const Json* own = scores && scores->is_object() ? jsonFind(*scores, request.userNo) : nullptr;
        Json record = own ? *own : Json(nullptr);
        // The number comes from the request, overriding any in the seed.
        if (record.is_object()) record["empNo"] = request.userNo;
        return Answer::json(Json{{"eduScore", record}});
    }, seed);
}

}  // namespace hv::sandbox
