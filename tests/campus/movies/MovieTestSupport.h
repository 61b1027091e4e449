/*
 * Builds the JSON rows that the movie tests feed to the record parser or the test server. A ticket
 * nests a whole offer under movieInfo, so the same overrides serve both kinds of row.
 */
#pragma once
#include <string>
#include <vector>

#include "platform/foundation/Json.h"

namespace hv::test {

// A film on offer (type "A", 3D, 120 minutes, 35.5 yuan, shown 2026-12-10..20, sign-up
// until 2026-12-15 18:00, two pictures); `extra` overrides keys, null removes them.
inline Json testOffer(long long id, const Json& extra = Json::object()) {
    Json offer{{"moviesInfoId", id},
               {"filmName", "長河之歌" + std::to_string(id)},
               {"cinemaName", "園區影城"},
               {"dimensionName", "3D"},
               {"movieLength", "120"},
               {"moviePrice", "35.5"},
               {"movieStartDate", "2026-12-10T00:00:00"},
               {"movieEndDate", "2026-12-20T00:00:00"},
               {"applyEndDate", "2026-12-15T18:00:00"},
               {"ticketType", "A"},
               {"remark", ""},
               {"affix", Json::array({{{"filePath", "movies"}, {"fileName", "river-1.png"}, {"affixId", 7001}},
                                      {{"filePath", "movies"}, {"fileName", "river-2.png"}, {"affixId", 7002}}})}};
    // Overrides work on top-level keys: a given affix array replaces both pictures at once, and an
    // empty string keeps its key, unlike null.
    for (auto it = extra.begin(); it != extra.end(); ++it) {
        if (it.value().is_null()) offer.erase(it.key());
        else offer[it.key()] = it.value();
    }
    return offer;
}

inline std::vector<Json> testOffers(int count) {
    std::vector<Json> rows;
    // Ids start at 501, so testOffers(2) gives 501 and 502, and a count of 0 gives an empty list.
    for (int i = 1; i <= count; ++i) rows.push_back(testOffer(500 + i));
    return rows;
}

// A sign-up of A0001 in `status` for `testOffer(id)`.
inline Json testTicket(long long id, const std::string& status, const Json& offerExtra = Json::object()) {
    // The film is offer 501 whatever `id` is; `id` sets the ticket's own id and form number, 9001
    // giving MV9001. The count is 3 as text, so at 35.5 the total is 106.5.
    return Json{{"userMoviesId", id},      {"formNo", "MV" + std::to_string(id)}, {"empNo", "A0001"},
                {"empName", "王小明"},      {"movieDate", "2026-12-16T00:00:00"}, {"status", status},
                {"movieNum", "3"},          {"movieInfo", testOffer(501, offerExtra)}};
}

}  // namespace hv::test
