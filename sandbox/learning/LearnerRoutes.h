#pragma once
#include <filesystem>
#include <memory>

namespace hv::sandbox {

class Sandbox;
struct CoursewarePages;

// The learner's own pages of the learning module: favourites ("queryMyFavorites.action",
// "cancelMyFavorite.action"), study records ("studyRecord.action"), rankings by study time
// within a period ("queryStudyRankings.action", from the seed study log and the study
// reported while the sandbox runs), the learner ("mobilejuri/queryUserInfo.htmx"), the
// head image ("personImgUpload.htmx") and the logout ("mobilejuri/kvtLogoutSingle.htmx").
// Each answers for the token's employee, whatever "userNo" a request names. `learnersFile`
// holds the other learners, the study log (days back), favourites and study records.
void addLearnerRoutes(Sandbox& sandbox, std::shared_ptr<CoursewarePages> pages,
                      const std::filesystem::path& learnersFile);

}  // namespace hv::sandbox
