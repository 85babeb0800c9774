// The server's date and time in UTC+8, as the daily features count days. It is asked of the
// backend once (the network time stands in when that fails) and from then on runs on with
// the real-time clock; every minute of real time after the login it is brought up to date.
#pragma once

#include <optional>
#include <string>

#include "online/DateTime.h"
#include "online/OnlineCallbacks.h"

class BackendCalls;

class ServerTime {
public:
    // Seconds of real time between two refreshes.
    static constexpr float kTimeRefreshSeconds = 60;

    DateTime curDataTime;  // year 1 until the first query
    std::string newTime;   // real seconds since start at which curDataTime was last set
    float countSec = 0;    // real seconds towards the next refresh

    explicit ServerTime(BackendCalls& calls) : calls_(calls) {}

    void GetServerTime(SdkCallback callback);
    // Starts the count of real time.
    void Start();
    // Once a frame: counts real time (through pauses and time scaling, and the time a window
    // spent at rest between two frames) and refreshes when due. The backend refuses calls
    // without a session, so the refresh waits for the login.
    void Update(bool loggedIn);
    // The real time at which the next refresh is due; none before the login.
    std::optional<double> RefreshDue(bool loggedIn) const;

private:
    BackendCalls& calls_;
    double lastUpdateRealtime_ = 0;
};
