// sandwell loadtest: many simulated players at once against a `sandwell server` on this
// machine, then checks of what the server kept (LoadPlayer), and a report of throughput,
// latency per operation and errors.
#pragma once

#include <string>
#include <vector>

// Exit 0 when every request that should have passed passed and every check held, 1 when
// one did not, 2 on a usage error.
int RunLoadTest(const std::vector<std::string>& args);
