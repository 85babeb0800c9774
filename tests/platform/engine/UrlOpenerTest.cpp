/*
 * Checks which addresses Application::OpenURL passes on and how UrlOpener::Spawn runs a program.
 * The first test swaps in a launcher that records its arguments, so no browser starts; the others
 * launch small system programs for real. A refused address must leave one warning in the log and
 * never reach the launcher.
 */
#include <gtest/gtest.h>

#include <future>

#include "platform/engine/Application.h"
#include "platform/engine/Log.h"
#include "platform/engine/UrlOpener.h"

namespace engine {
namespace {

TEST(UrlOpener, OnlyWebAddressesReachTheOpenerAsOneArgument) {
    std::vector<std::vector<std::string>> launched;
    Application::SetUrlLauncher([&](const std::vector<std::string>& argv) {
        launched.push_back(argv);
        return true;
    });
    // The scheme may be in capitals, but a host must follow it. Spaces, line breaks and an address
    // of 2108 characters are refused.
    struct Case {
        std::string url;
        bool opened;
    } cases[] = {
        {"https://example.invalid/sandwell", true},
        {"HTTP://example.invalid", true},
        {"https://example.invalid/a?b=c&d=$(touch${IFS}x);`id`", true},  // no shell ever sees it
        {"file:///etc/passwd", false},
        {"javascript:alert(1)", false},
        {"--help", false},
        {"https://", false},
        {"https:///path", false},
        {"https://exa mple.invalid", false},
        {"https://example.invalid/\nnext", false},
        {"", false},
        {"https://" + std::string(2100, 'a'), false},
    };
    for (const Case& c : cases) {
        Log::Capture log;
        launched.clear();
        EXPECT_EQ(Application::OpenURL(c.url), c.opened) << c.url;
        if (c.opened) {
            ASSERT_EQ(launched.size(), 1u);
            // The address stays one argument, unchanged, even with shell characters in it.
            EXPECT_EQ(launched[0], (std::vector<std::string>{"xdg-open", c.url}));
        } else {
            EXPECT_TRUE(launched.empty()) << c.url;
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_EQ(log.lines()[0].level, Log::Level::Warning);
        }
    }
    // Removes the launcher, which refers to a local list of this test.
    Application::SetUrlLauncher({});
}

TEST(UrlOpener, TheRealLauncherStartsAProgramWithoutAShell) {
    EXPECT_TRUE(UrlOpener::Spawn({"true", "https://example.invalid"}));
    // A program that cannot be started is reported by the return value itself.
    EXPECT_FALSE(UrlOpener::Spawn({"/no/such/opener", "https://example.invalid"}));
    EXPECT_FALSE(UrlOpener::Spawn({}));
}

// An opener that starts but finds no browser ends with an error; that comes back.
TEST(UrlOpener, TheRealLauncherReportsHowTheOpenerEnded) {
    std::promise<bool> ok, failed;
    ASSERT_TRUE(UrlOpener::Spawn({"true"}, [&](bool succeeded) { ok.set_value(succeeded); }));
    ASSERT_TRUE(UrlOpener::Spawn({"false"}, [&](bool succeeded) { failed.set_value(succeeded); }));
    // Waits until the callback has delivered the exit result, so the promises it refers to are
    // still alive when it runs.
    EXPECT_TRUE(ok.get_future().get());
    EXPECT_FALSE(failed.get_future().get());
}

}  // namespace
}  // namespace engine
