// `sandwell server --listen ADDR:PORT [--data-dir DIR] [--tls-cert FILE --tls-key FILE]
// [--insecure] [--clock-file FILE]`: the shared game service over HTTP (docs/http-protocol.md)
// on the store of DIR, the same files the embedded service keeps. Runs until SIGTERM or
// SIGINT, then finishes the requests under way and closes the store cleanly (exit 0).
#pragma once

#include <string>
#include <vector>

int RunServer(const std::vector<std::string>& args);
