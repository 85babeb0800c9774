/*
 * Keeps curDataTime together with newTime, the real time at which it was set; every path that
 * changes one writes the other, because the next advance is computed from their pair. Update
 * counts real time each frame and calls GetServerTime when a refresh is due.
 */
#include "online/ServerTime.h"

#include <charconv>
#include <cstdio>
#include <utility>

#include "online/BackendCalls.h"
#include "online/DateTimeText.h"
#include "online/NetworkTime.h"
#include "platform/engine/Log.h"
#include "platform/engine/Time.h"

using Code = Config::ErrorCode;
using engine::Log;

namespace {

constexpr int64_t kUtcPlus8Ms = 8 * 3'600'000LL;

std::string RealNowText() {
    char text[32];
    std::snprintf(text, sizeof text, "%.6f", engine::Time::realtimeSinceStartup);
    return text;
}

}  // namespace

// Without this the first Update would count from 0: at a real time of 12 seconds it would add all
// 12.
void ServerTime::Start() { lastUpdateRealtime_ = engine::Time::realtimeSinceStartup; }

void ServerTime::Update(bool loggedIn) {
    const double now = engine::Time::realtimeSinceStartup;
    countSec += static_cast<float>(now - lastUpdateRealtime_);
    lastUpdateRealtime_ = now;
    // Time before the login counts as well, so after 75 seconds of waiting the first logged-in
    // call refreshes at once.
    if (!loggedIn || countSec <= kTimeRefreshSeconds) return;
    countSec = 0;
    GetServerTime([this](Code) { Log::Info("=====update " + DateTimeText::Format(curDataTime, "MM-dd HH:mm:ss")); });
}

std::optional<double> ServerTime::RefreshDue(bool loggedIn) const {
    if (!loggedIn) return std::nullopt;
    // With the last update at 100 and 45 seconds counted, this gives 115. It lies in the past when
    // more than 60 are counted.
    return lastUpdateRealtime_ + static_cast<double>(kTimeRefreshSeconds - countSec);
}

void ServerTime::GetServerTime(SdkCallback callback) {
    Log::Info("=====查询时间");
    if (curDataTime.year != 1) {
        // Set once; from then on it runs on with the real-time clock.
        const double now = engine::Time::realtimeSinceStartup;
        // Text that does not parse counts as no time passed. With newTime "10.000000" and now
        // 70.5, the date moves on by 60,500 ms.
        double then = now;
        if (std::from_chars(newTime.data(), newTime.data() + newTime.size(), then).ec != std::errc()) then = now;
        curDataTime = curDataTime.AddMilliseconds(static_cast<int64_t>((now - then) * 1000));
        newTime = RealNowText();
        if (callback) callback(Code::Success);
        return;
    }
    // The caller gets Success here too and cannot tell which source answered.
    auto fallBack = [this, callback] {
        curDataTime = NetworkTime::GetInstance()->GetCurrentTime();
        newTime = RealNowText();
        if (callback) callback(Code::Success);
    };
    if (!calls_.client) return fallBack();
    calls_.Send(
        &backend::BackendClient::GetTime, backend::GetTimeRequest{},
        [this, callback](const backend::GetTimeResult& r) {
            const DateTime utc = DateTime::FromUnixMilliseconds(r.Time);
            const DateTime china = utc.AddMilliseconds(kUtcPlus8Ms);
            Log::Info("=====UTC时间：" + DateTimeText::General(utc) + "=====中国标准时间：" +
                      DateTimeText::General(china));
            curDataTime = china;
            newTime = RealNowText();
            if (callback) callback(Code::Success);
        },
        [fallBack](const backend::BackendError&) { fallBack(); });
}
