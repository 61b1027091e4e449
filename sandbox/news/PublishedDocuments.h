#pragma once
#include <string>

#include "platform/foundation/Json.h"

namespace hv::sandbox {

class Sandbox;

// Documents as the announcement route publishes them: the one place every screen that
// opens a document (insurance notices, union policies, canteen notices, favourites,
// comments) takes it from, so that an id opens the same title and page wherever it is
// listed.

// The document with `id`, null when none is published under it.
Json publishedDocument(const Sandbox& sandbox, const std::string& id);

// The documents a seed list names by id alone ([{"htmlDocId": N}, ...]), whole and in
// the list's order; an id that names no published document is left out.
Json publishedDocuments(const Sandbox& sandbox, const Json& references);

}  // namespace hv::sandbox
