/*
 * Checks the three ways to observe the log: captures, the log file and the sink. Captures collect
 * lines while they are in scope, and an inner one does not take lines away from an outer one. File
 * and sink are global settings, so the test that sets them also clears them.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "TempDir.h"
#include "platform/engine/Log.h"

namespace engine {
namespace {

TEST(Log, CapturesSeeEveryLineWhileAliveAndNestingIsAllowed) {
    Log::Capture outer;
    Log::Info("one");
    {
        Log::Capture inner;
        Log::Warning("two");
        Log::Error("three");
        EXPECT_EQ(inner.texts(), (std::vector<std::string>{"two", "three"}));
        EXPECT_EQ(inner.lines()[0].level, Log::Level::Warning);
        EXPECT_EQ(inner.lines()[1].level, Log::Level::Error);
    }
    Log::Info("four");
    EXPECT_EQ(outer.texts(), (std::vector<std::string>{"one", "two", "three", "four"}));
    EXPECT_TRUE(outer.Contains("three"));
    EXPECT_FALSE(outer.Contains("thr"));  // whole lines only
}

TEST(Log, LinesGoToTheFileAndTheSinkAsTheyStand) {
    enginetest::TempDir dir;
    std::vector<std::string> sunk;
    Log::SetFile(dir.File("game.log"));
    Log::SetSink([&](const Log::Line& l) { sunk.push_back(l.text); });
    Log::Warning("Coins: 12 \"gold\"");
    // The sink refers to the local sunk and has to be removed before that goes out of scope.
    // Clearing the file as well keeps the next line out of both.
    Log::SetSink({});
    Log::SetFile({});
    Log::Info("after");
    std::ifstream in(dir.File("game.log"));
    std::stringstream text;
    text << in.rdbuf();
    // The file gets the level as a prefix, whereas the sink receives the bare text.
    EXPECT_EQ(text.str(), "[warning] Coins: 12 \"gold\"\n");
    EXPECT_EQ(sunk, (std::vector<std::string>{"Coins: 12 \"gold\""}));
}

}  // namespace
}  // namespace engine
