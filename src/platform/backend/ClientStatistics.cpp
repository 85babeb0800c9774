/*
 * Decides from two tables whether a client's statistic value is accepted, telling an unknown name,
 * a statistic without client limits and a value out of range apart by the refusal it throws.
 */
#include "platform/backend/ClientStatistics.h"

#include "platform/backend/Refusal.h"

namespace backend {

bool ClientStatistics::Check(const std::string& name, int32_t value) {
    Statement& q = db_.Prepare("SELECT l.min_value, l.max_value, l.starts_game, l.stat IS NOT NULL FROM statistics s "
                               "LEFT JOIN statistic_client_limits l ON l.stat = s.id WHERE s.name = ?")
                       .BindAll(name);
    if (!q.Step())
        throw Refusal(ErrorCode::StatisticNotFound, "the service has no statistic of this name")
            .Detail("StatisticName", name.substr(0, 50));
    // The left join keeps a statistic that has no limits row; its limit columns are then null and
    // this test gives 0.
    if (q.Int(3) == 0)
        throw Refusal(ErrorCode::StatisticNotWritable, "the service keeps this statistic itself")
            .Detail("StatisticName", name);
    const int64_t min = q.Int(0), max = q.Int(1);
    const bool startsGame = q.Int(2) != 0;
    // The row's values are copied out first, because the reset ends the read.
    q.Reset();
    if (value < min || value > max)
        throw Refusal(ErrorCode::InvalidParams, "a value sent for " + name + " must be " + std::to_string(min) +
                                                    " to " + std::to_string(max))
            .Detail(name, std::to_string(value));
    return startsGame;
}

}  // namespace backend
