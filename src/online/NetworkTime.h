// A clock that does not depend on the device's date setting: once per run it asks an NTP
// server for the time, takes it to UTC+8, and from then on answers "now" by adding the local
// time elapsed since the query. A process-wide singleton.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>

#include "online/DateTime.h"

class NetworkTime {
public:
    static constexpr int kReceiveTimeoutMs = 5000;

    static NetworkTime* GetInstance();

    // Host name of the NTP server, a build setting; "host:port" reaches another port than 123.
    std::string TIME_SERVER_URL;
    DateTime initTime;       // the network time (UTC+8) at the query
    DateTime initLocalTime;  // the device's local time at the same moment

    void InitTime();
    // Queries the server (blocking for at most the receive time-out); on any failure the
    // device's UTC time plus 8 hours stands in, silently.
    DateTime GetNetworkTime();
    DateTime GetCurrentTime();
    // Midnight at the start of the day `day` days after the current network date.
    DateTime GetDay(int day);

    // The device's wall clock in milliseconds since 1970 UTC; empty: the machine's own. Tests
    // and scripted runs set it, so that what they see does not depend on the day they run.
    std::function<int64_t()> deviceClock;
    // The device's clock, in its local time zone and in UTC.
    DateTime LocalNow() const;
    DateTime UtcNow() const;

private:
    NetworkTime();
    int64_t DeviceNowMs() const;
    static std::atomic<NetworkTime*> instance;
    static std::mutex locker;
};
