#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class Sandbox;
struct CoursewarePages;

// A courseware's page under "vlhb/kvt/mobilejuri/": its detail with chapters and
// appendices, its comments (latest and by page), views, favourites and new ratings.
// Favourites, ratings and the study state are those of the token's employee, whatever
// "userNo" a request names. `catalogueFile` gives the courseware records,
// `detailsFile` their chapters, appendices and seed comments.
// Gives what it keeps, which the learner's own pages share.
std::shared_ptr<CoursewarePages> addCoursewareDetailRoutes(Sandbox& sandbox, const std::filesystem::path& catalogueFile,
                                                           const std::filesystem::path& detailsFile);

}  // namespace hv::sandbox
