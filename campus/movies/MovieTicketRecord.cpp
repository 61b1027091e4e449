#include "campus/movies/MovieTicketRecord.h"

#include "core/ServerDate.h"
#include "platform/foundation/Record.h"

std::string MovieTicketRecord::stateText() const {
    if (status == "1") return "等待付款";
    if (status == "2") return "已付款";
    if (status == "3") return "付款確認";
    if (status == "4") return "已取票";
    return "已過期";
}

bool MovieTicketRecord::deletable() const {
    return status != "2" && status != "3" && status != "4";
}

long long MovieTicketRecord::ticketCount() const {
    // The server files 1 to 99 tickets; a count far outside that is no count, and must not
    // overflow the total.
    long long count = 0;
    if (!hv::record_detail::parseInteger(movieNum, count) || count < 0 || count > kMaxCount) return 0;
    return count;
}

std::string MovieTicketRecord::viewingTime() const {
    if (movieInfo.wholePeriod()) return movieInfo.firstDay() + "~" + movieInfo.lastDay();
    return ServerDate(movieDate).day();
}
