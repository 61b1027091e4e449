#pragma once
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class CampusClock;

// The executed steps ("taskes") of a sign-off along the chain `modeles` (process-model
// steps; a signing step's first signer signs it) for an application in `state`, applied
// for at `appliedAt` (a server date text): none signed while in sign-off ("S": the first
// signing step waits), all passed once approved or later ("1" to "4"), the second signing
// step (the only one, with one) rejected with `rejectReason` ("X"), the steps past it
// closed with the order, never to be signed. A signed step was signed at 10:00 of the
// k-th day after the application (its k-th signing step), or now if that is still to
// come. An open application ("0") has no executed step but the start.
Json signOffTasks(const Json& modeles, const std::string& state, const std::string& rejectReason,
                  const std::string& appliedAt, const CampusClock& clock);

// Whether a process-model step is one that somebody signs.
bool isSigningStep(const Json& step);

}  // namespace hv::sandbox
