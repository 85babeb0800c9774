/*
 * Judges a host by its text, without a name lookup, so names other than `localhost` fail.
 */
#include "app/Loopback.h"

#include <arpa/inet.h>

#include <algorithm>

bool IsLoopbackHost(const std::string& host) {
    if (host == "localhost") return true;
    unsigned char v4[4];
    // Network byte order puts the first number in v4[0].
    if (inet_pton(AF_INET, host.c_str(), v4) == 1) return v4[0] == 127;
    unsigned char v6[16];
    return inet_pton(AF_INET6, host.c_str(), v6) == 1 &&
           host.find_first_not_of(":0") != std::string::npos && v6[15] == 1 &&
           std::all_of(v6, v6 + 15, [](unsigned char b) { return b == 0; });
}
