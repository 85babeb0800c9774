/*
 * Checks how a JSON sound bank becomes playable events, and what is logged when it cannot. Small
 * banks written to a temporary folder cover the settings and the broken cases, while the last test
 * loads the bank shipped with the game. Log captures are created before Load, because the messages
 * are part of what is checked.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestBank.h"
#include "game/Config.h"
#include "platform/audio/Bank.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace audio {
namespace {

// Only lines at Error level count, so the same text logged at a lower level does not satisfy a
// test.
bool Logged(const engine::Log::Capture& log, const std::string& part) {
    for (const auto& line : log.lines())
        if (line.level == engine::Log::Level::Error && line.text.find(part) != std::string::npos)
            return true;
    return false;
}

TEST(Bank, LoadsEventsWithTheirSettings) {
    audiotest::TestBank files;
    Bank bank;
    ASSERT_TRUE(bank.Load(files.path()));
    const auto hum = bank.Find("event:/hum");
    ASSERT_NE(hum, nullptr);
    EXPECT_TRUE(hum->loop);
    EXPECT_EQ(hum->volume, 0.5f);
    EXPECT_EQ(hum->fadeOut, 0.5f);
    EXPECT_EQ(hum->parameters.at("level").affects, ParameterDescription::Affects::Volume);
    EXPECT_EQ(hum->sound->sampleRate, 1000);
    // 100 samples at 1,000 per second are the 0.1 s of the hum.
    EXPECT_EQ(hum->sound->samples.size(), 100u);
    // The file holds 8192, and 8192 / 32768 = 0.25. The event's volume of 0.5 is not multiplied
    // into the samples.
    EXPECT_FLOAT_EQ(hum->sound->samples[0], 0.25f);
    EXPECT_EQ(bank.Find("event:/nothing"), nullptr);
}

TEST(Bank, ProblemsAreLoggedAndDropOnlyWhatIsBroken) {
    // Load returns false as soon as something is dropped, yet keeps the rest: with missing.wav for
    // event:/a and beep.wav for event:/b, one event is left.
    const struct {
        const char* json;
        const char* logged;
        size_t eventsLeft;
    } cases[] = {
        {"not json", "is not a JSON object with \"events\"", 0},
        {R"({"sounds": {}})", "is not a JSON object with \"events\"", 0},
        {R"({"events": {"event:/a": {"file": "missing.wav"}, "event:/b": {"file": "beep.wav"}}})",
         "event:/a dropped: cannot read", 1},
        {R"({"events": {"event:/a": {"file": "bank.json"}}})", "is not a WAVE file", 0},
        {R"({"events": {"event:/a": {"loop": true}}})", "event:/a dropped: has no \"file\"", 0},
        {R"({"events": {"event:/a": {"file": "beep.wav", "volume": "loud"}}})", "\"volume\"", 0},
        {R"({"events": {"event:/a": {"file": "beep.wav", "fadeOut": -1}}})", "\"fadeOut\"", 0},
        {R"({"events": {"event:/a": {"file": "beep.wav",
             "parameters": {"p": {"min": 2, "max": 1}}}}})",
         "parameter \"p\" needs", 0},
        {R"({"events": {"event:/a": {"file": "beep.wav",
             "parameters": {"p": {"affects": "colour"}}}}})",
         "affects \"colour\"", 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        audiotest::TestBank files;
        // Replaces only bank.json. The WAV files stay, so rows can name beep.wav, and bank.json
        // itself serves as a file that is not a WAVE.
        files.Write(c.json);
        engine::Log::Capture log;
        Bank bank;
        EXPECT_FALSE(bank.Load(files.path()));
        EXPECT_TRUE(Logged(log, c.logged)) << (log.texts().empty() ? "" : log.texts()[0]);
        EXPECT_EQ(bank.events().size(), c.eventsLeft);
    }
}

TEST(Bank, MissingBankFileIsLogged) {
    engine::Log::Capture log;
    Bank bank;
    EXPECT_FALSE(bank.Load("/nonexistent/bank.json"));
    EXPECT_TRUE(Logged(log, "cannot read the sound bank /nonexistent/bank.json"));
    EXPECT_TRUE(bank.events().empty());
}

TEST(Bank, ShippedBankHasEveryEventTheGamePlays) {
    engine::Log::Capture log;
    Bank bank;
    ASSERT_TRUE(bank.Load(engine::Resources().FullPath("audio/bank.json")));
    EXPECT_TRUE(log.lines().empty());
    std::vector<std::string> paths = {"event:/mainMenuBGM", "event:/gameBGM",    "event:/da",
                                      "event:/ok",          "event:/done",       "event:/fall",
                                      "event:/pickskill",   "event:/skillApply", "event:/gameStart",
                                      "event:/commonGet",   "event:/buttonClick"};
    // The match sounds come from the game's configuration, so a path added there must also be in
    // the bank.
    paths.insert(paths.end(), Config::matchAudio.begin(), Config::matchAudio.end());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        const auto e = bank.Find(path);
        // Stops at the first missing event, since the checks below dereference it.
        ASSERT_NE(e, nullptr);
        EXPECT_FALSE(e->sound->samples.empty());
        // The name decides the expected loop flag: event:/gameBGM must loop and event:/da must
        // not.
        EXPECT_EQ(e->loop, path.ends_with("BGM"));
    }
}

}  // namespace
}  // namespace audio
