// Whether a host names this machine's loopback interface: "localhost", 127.x.x.x or ::1.
#pragma once

#include <string>

bool IsLoopbackHost(const std::string& host);
