/*
 * Checks that six- and eight-digit hex strings become colours with channels from 0 to 1, that the
 * colour table agrees with its strings, and that malformed text gives white and one logged error.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/Config.h"
#include "platform/engine/Log.h"

namespace {

void ExpectColor(const engine::Color& c, float r, float g, float b, float a) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
    EXPECT_FLOAT_EQ(c.a, a);
}

TEST(ConfigTest, HexToColorParsesHtmlColours) {
    engine::Log::Capture capture;
    ExpectColor(Config::HexToColor("#fcd91e"), 252 / 255.0f, 217 / 255.0f, 30 / 255.0f, 1);
    ExpectColor(Config::HexToColor("#FC6C8A"), 252 / 255.0f, 108 / 255.0f, 138 / 255.0f, 1);
    // The last two digits are alpha, 0x80 being 128; six-digit strings get alpha 1.
    ExpectColor(Config::HexToColor("#00000080"), 0, 0, 0, 128 / 255.0f);
    ExpectColor(Config::HexToColor(""), 1, 1, 1, 1);
    EXPECT_TRUE(capture.lines().empty());
}

TEST(ConfigTest, ColorNextFollowsColorStr) {
    // Literal numbers pin one entry, because the loop below compares two results that could be
    // wrong in the same way.
    ExpectColor(Config::ColorNext[2], 252 / 255.0f, 108 / 255.0f, 138 / 255.0f, 1);
    for (size_t i = 0; i < Config::colorStr.size(); ++i) {
        const engine::Color c = Config::HexToColor(Config::colorStr[i]);
        ExpectColor(Config::ColorNext[i], c.r, c.g, c.b, c.a);
    }
}

TEST(ConfigTest, InvalidHexColorIsLoggedAndGoesOn) {
    for (const std::string bad : {"fcd91e", "#fcd91", "#fcd91e0", "#gg0000", "#", "red"}) {
        // A fresh capture per string keeps the count at one.
        engine::Log::Capture capture;
        ExpectColor(Config::HexToColor(bad), 1, 1, 1, 1);
        ASSERT_EQ(capture.lines().size(), 1u) << bad;
        EXPECT_EQ(capture.lines()[0].level, engine::Log::Level::Error);
        EXPECT_EQ(capture.lines()[0].text, "Invalid hex color format: " + bad);
    }
}

}  // namespace
