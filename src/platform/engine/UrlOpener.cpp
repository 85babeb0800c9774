/*
 * Checks whether a text is an http or https address with a host, and starts a program without
 * waiting for it to end. The two functions do not call each other.
 */
#include "platform/engine/UrlOpener.h"

#include <spawn.h>
#include <sys/wait.h>

#include <algorithm>
#include <cctype>
#include <thread>

extern char** environ;

namespace engine {

bool UrlOpener::IsWebAddress(std::string_view url) {
    if (url.size() > 2048) return false;
    if (std::any_of(url.begin(), url.end(), [](char c) {
            // As a signed char, a UTF-8 byte above 0x7F would be negative and count as a control
            // character.
            const auto b = static_cast<unsigned char>(c);
            return b <= 0x20 || b == 0x7F;
        }))
        return false;
    std::string lower(url.substr(0, 8));
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    size_t rest = 0;
    if (lower.rfind("http://", 0) == 0) rest = 7;
    else if (lower.rfind("https://", 0) == 0) rest = 8;
    else return false;
    const size_t hostEnd = url.find_first_of("/?#", rest);
    return (hostEnd == std::string_view::npos ? url.size() : hostEnd) > rest;
}

bool UrlOpener::Spawn(const std::vector<std::string>& argv,
                      std::function<void(bool succeeded)> exited) {
    if (argv.empty()) return false;
    std::vector<char*> args;
    for (const std::string& a : argv) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    pid_t pid = 0;
    if (posix_spawnp(&pid, args[0], nullptr, nullptr, args.data(), environ) != 0) return false;
    // Waiting reaps the child, and `exited` runs on this thread, not the caller's.
    std::thread([pid, exited = std::move(exited)] {
        int status = 0;
        const bool reaped = waitpid(pid, &status, 0) == pid;
        if (exited) exited(reaped && WIFEXITED(status) && WEXITSTATUS(status) == 0);
    }).detach();
    return true;
}

}  // namespace engine
