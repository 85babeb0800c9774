// A callback wrapped by a guard runs, with its arguments, only while the guard lives and has
// not ended; copies made before the end are silenced with it.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "platform/engine/LifeGuard.h"

TEST(LifeGuard, RunsWhileAliveAndNeverAfterEndOrDestruction) {
    std::string heard;
    std::function<void(const std::string&)> afterEnd, afterDeath;
    {
        engine::LifeGuard guard;
        std::function<void(const std::string&)> call = guard.Wrap([&](const std::string& s) { heard += s; });
        afterDeath = call;
        call("a");
        auto other = std::make_unique<engine::LifeGuard>();
        afterEnd = other->Wrap([&](const std::string& s) { heard += s; });
        afterEnd("b");
        other->End();
        afterEnd("c");
        guard.Wrap([&](const std::string& s) { heard += s; })("d");
    }
    afterDeath("e");
    afterEnd("f");
    EXPECT_EQ(heard, "abd");
}
