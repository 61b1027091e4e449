#pragma once
#include <filesystem>

namespace hv::sandbox {

class Sandbox;

// The learning catalogue under "vlhb/kvt/mobilejuri/": the four ordered lists, the
// carousel, classes, filter options and type attributes, the lists by class, filter
// and attribute value, and search; covers and carousel pictures under
// "kvt/resources/download/". Catalogue look-ups answer with or without a session.
// `catalogueFile` holds classes, attributes, courseware and carousel; `filesDir` the
// pictures. Creation times are given as years back and a month-day, so that the
// sample always has courseware of this year and of earlier ones.
void addLearningRoutes(Sandbox& sandbox, const std::filesystem::path& catalogueFile,
                       const std::filesystem::path& filesDir);

}  // namespace hv::sandbox
