/*
 * Checks that PlayerPrefs keeps its values in a JSON file and copes with a bad one. Setters write
 * at once and return whether that worked, so most tests write through one object and read through
 * a second one opened on the same path. Raw file access in the fixture lets tests plant damaged
 * content and see when it is replaced. Without a path the values live in memory alone.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <string>

#include "TempDir.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"

namespace engine {
namespace {

class PlayerPrefsTest : public testing::Test {
protected:
    enginetest::TempDir dir;
    // Initialised from dir, so it has to be declared after it.
    std::string path = dir.File("prefs.json");

    void WriteRaw(const std::string& text) { std::ofstream(path, std::ios::binary) << text; }
    std::string ReadRaw() const {
        const auto bytes = ReadFileBytes(path);
        // A missing file reads as this marker, which keeps it apart from a file that exists but is
        // empty.
        return bytes ? std::string(bytes->begin(), bytes->end()) : std::string("<missing>");
    }
};

TEST_F(PlayerPrefsTest, ValuesAreOnDiskWhenTheSetterReturns) {
    {
        PlayerPrefs prefs(path);
        EXPECT_TRUE(prefs.SetFloat("volume", 0.1f));
        EXPECT_TRUE(prefs.SetInt("best", -42));
        // Holds a two-byte UTF-8 letter and quotes, so both encoding and JSON escaping have to
        // survive the round trip.
        EXPECT_TRUE(prefs.SetString("name", "S\xC3\xA4nd \"well\""));
        EXPECT_TRUE(prefs.SetInt("gone", 1));
        EXPECT_TRUE(prefs.DeleteKey("gone"));
    }
    const PlayerPrefs again(path);
    // Exact equality: the number written to the file needs enough digits to give back the same
    // float.
    EXPECT_EQ(again.GetFloat("volume"), 0.1f);
    EXPECT_EQ(again.GetInt("best"), -42);
    EXPECT_EQ(again.GetString("name"), "S\xC3\xA4nd \"well\"");
    EXPECT_FALSE(again.HasKey("gone"));
    EXPECT_EQ(dir.Names(), (std::vector<std::string>{"prefs.json"}));  // no temp file left
}

TEST_F(PlayerPrefsTest, NumbersConvertBetweenKindsAndTextNeverReadsAsANumber) {
    PlayerPrefs prefs(path);
    prefs.SetInt("count", 7);
    prefs.SetFloat("up", 2.6f);
    prefs.SetFloat("down", -2.6f);
    prefs.SetString("text", "12");
    const PlayerPrefs loaded(path);  // the kinds survive the file
    // The same checks run on the live object and on the reloaded one, so a value may not change
    // its kind by passing through the file.
    for (const PlayerPrefs* p : {static_cast<const PlayerPrefs*>(&prefs), &loaded}) {
        EXPECT_EQ(p->GetFloat("count"), 7.0f);
        EXPECT_EQ(p->GetInt("up"), 3);
        // Rounds to the nearest whole number: 2.6 gives 3 and -2.6 gives -3, where truncation
        // would give 2 and -2.
        EXPECT_EQ(p->GetInt("down"), -3);
        // The text "12" looks like a number, yet the caller's default comes back.
        EXPECT_EQ(p->GetInt("text", -1), -1);
        EXPECT_EQ(p->GetFloat("text", 0.5f), 0.5f);
        EXPECT_EQ(p->GetString("count", "none"), "none");
        EXPECT_EQ(p->GetInt("missing", 9), 9);
        EXPECT_EQ(p->GetString("missing", "x"), "x");
    }
}

TEST_F(PlayerPrefsTest, DamagedFileIsLoggedReadAsEmptyAndReplacedByTheNextWrite) {
    // Covers a cut-off object, valid JSON of the wrong kind, an empty file and bytes that are not
    // text.
    for (const std::string damaged : {"{\"best\": 12,", "[1, 2]", "", "\xff\xfe garbage"}) {
        WriteRaw(damaged);
        Log::Capture log;
        PlayerPrefs prefs(path);
        EXPECT_TRUE(log.Contains("PlayerPrefs: cannot read " + path +
                                 " (it is not a JSON object), starting empty"))
            << damaged;
        EXPECT_FALSE(prefs.HasKey("best"));
        EXPECT_EQ(ReadRaw(), damaged);  // kept until something is written
        EXPECT_TRUE(prefs.SetInt("best", 3));
        EXPECT_EQ(PlayerPrefs(path).GetInt("best"), 3);
    }
}

TEST_F(PlayerPrefsTest, UnwritableFileIsReportedAndTheValueKeptInMemory) {
    const std::string bad = dir.File("no-such-folder/prefs.json");
    Log::Capture log;
    PlayerPrefs prefs(bad);
    EXPECT_FALSE(prefs.SetInt("best", 5));
    EXPECT_TRUE(log.Contains("PlayerPrefs: cannot write " + bad));
    // A failed write does not undo the change, so the running game still sees the new value.
    EXPECT_EQ(prefs.GetInt("best"), 5);
}

TEST_F(PlayerPrefsTest, TextThatIsNotUtf8IsStillWritten) {
    PlayerPrefs prefs(path);
    // The byte 0xFF cannot occur in UTF-8. Just the key is checked afterwards, so the exact text
    // that comes back is left open.
    EXPECT_TRUE(prefs.SetString("raw", std::string("a\xff", 2)));
    EXPECT_TRUE(PlayerPrefs(path).HasKey("raw"));
}

TEST(PlayerPrefsMemory, EmptyPathKeepsValuesInMemoryOnly) {
    PlayerPrefs prefs;
    EXPECT_TRUE(prefs.SetFloat("f", 1.5f));
    EXPECT_EQ(prefs.GetFloat("f"), 1.5f);
    EXPECT_TRUE(prefs.DeleteKey("f"));
    EXPECT_FALSE(prefs.HasKey("f"));
}

}  // namespace
}  // namespace engine
