/*
 * Cuts one page out of a finished list, copying only the rows that pageSlice names.
 */
#include "sandbox/mall/MallPage.h"

#include "sandbox/Request.h"

namespace hv::sandbox {

Json mallPage(const Json& rows, const char* key, const Request& request, bool totalInRows) {
    auto [first, end] = request.pageSlice(rows.size());
    Json slice = Json::array();
    for (std::size_t i = first; i < end; ++i) {
        Json row = rows[i];
        // The count is of the whole list, so 10 rows out of 25 each say 25.
        if (totalInRows) row["totalCount"] = rows.size();
        slice.push_back(std::move(row));
    }
    Json answer{{key, std::move(slice)}};
    if (!totalInRows) answer["total"] = rows.size();
    return answer;
}

}  // namespace hv::sandbox
