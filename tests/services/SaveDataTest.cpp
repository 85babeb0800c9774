/*
 * Checks how a running game goes into its mode's save slot and comes back out. A slot is an
 * encrypted file in the data folder plus a fingerprint entry in the preferences, and it counts as
 * a save when the two agree. The fixture runs a game in a temporary folder; its helpers place
 * grains, save, and look inside the file without using the save up, while loading consumes it. The
 * save operations work on one shared context that a newly made GameWorld takes over, so a test
 * that goes on with the fixture's game after that must point the context back. The cipher tests at
 * the end need no game.
 */
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <regex>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "app/GameWorld.h"
#include "build_settings.h"
#include "game/GameLogicMain.h"
#include "game/ItemSkillCtrl.h"
#include "game/SandBlock.h"
#include "game/SandGroupCtrl.h"
#include "online/TelemetryService.h"
#include "platform/engine/Log.h"
#include "platform/engine/TempDir.h"
#include "services/NotificationCenter.h"
#include "services/SaveData.h"
#include "services/StatisticsCtrl.h"

namespace {

using G = Config::GameType;
using C = Config::ColorTYPE;
using Json = nlohmann::ordered_json;

// The log text for a rejected slot, "save damaged or version does not match". It is the same for
// each kind of damage, so the tests that need the exact reason look for a second message.
constexpr const char* kDamaged = "存档损毁或版本不匹配";

// Binary mode keeps the bytes as they are, since the fingerprint covers the exact text. A file
// that cannot be opened reads as empty text, not as an error.
std::string ReadText(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// The stream is a temporary, so it is flushed and closed before the function returns and the next
// read sees the whole text.
void WriteText(const std::string& path, const std::string& text) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
}

// The same suffix ends both the file name ("sdZen") and the preferences entry ("saveKeyZen"). A
// mode other than Normal and Daily gives "Zen".
std::string Name(G mode) {
    return mode == G::Normal ? "Normal" : mode == G::Daily ? "Daily" : "Zen";
}

// The tests seal and open files with the build's own key and IV. A file made here therefore gets
// past the cipher and is judged by its content.
std::string SaveKey() {
    return build_settings::kSaveKey;
}
std::string SaveIv() {
    return build_settings::kSaveIv;
}

// Each test gets a fresh folder, game and preferences, so no slot is left over from another test.
class SaveDataTest : public ::testing::Test {
protected:
    // A failed assertion here skips the test body, so no test runs on a world that did not load.
    void SetUp() override {
        ASSERT_FALSE(dir.path().empty());
        ASSERT_TRUE(world.ok()) << world.error();
        world.Step(0);
    }

    std::string File(G mode) const { return dir.File("sd" + Name(mode)); }
    std::string Entry(G mode) const {
        return world.prefs.GetString("saveKey" + Name(mode), "<none>");
    }
    bool Exists(G mode) const { return std::filesystem::exists(File(mode)); }

    // A settled grain with the palette colour of (shade, colour).
    void Put(int32_t x, int32_t y, C c, int shade) {
        // PaletteColor takes the shade first and then the colour. Using an exact palette colour
        // matters, because a grain in another colour does not get into the level snapshot.
        const engine::Color col = world.group->PaletteColor(shade, c);
        logic.CreateNewSandBlock(x, y, c, col.r, col.g, col.b, col.a).SetInGroup(false);
    }
    // Starts a game of `mode` with `score` points and saves it.
    void SaveGame(G mode, int32_t score) {
        // The score is set after GameStart so that starting the game cannot reset it. The
        // assertion only leaves this helper: the calling test runs on after a failed save, though
        // it is marked as failed.
        logic.GameStart(mode, false);
        logic.score = score;
        ASSERT_TRUE(SaveData::SaveDataCreate(mode));
    }
    // The JSON text inside the mode's save file.
    Json SavedJson(G mode) const {
        // Reads and decrypts the file directly, so unlike LoadSaveData it leaves the slot as it
        // was and can be called repeatedly. Text that does not decrypt gives a null value.
        const auto plain = SaveData::Decrypt(ReadText(File(mode)), SaveKey(), SaveIv());
        return plain ? Json::parse(*plain) : Json();
    }

    // The order of these members matters. The folder must exist before the world that uses its
    // path and must outlive it, and the references below bind to objects inside the world.
    enginetest::TempDir dir;
    GameWorld world{{1, dir.path(), {}}};
    onlinetest::TelemetryService telemetry{world.account};
    GameLogicMain& logic = *world.logic;
    SandGroupCtrl& group = *world.group;
    StatisticsCtrl& stats = *world.statistics;
};

// Sets each saved field to a recognisable value, saves, loads and compares, then checks that a
// second load finds nothing.
TEST_F(SaveDataTest, FullGameRoundTripsAndIsConsumedOnce) {
    logic.GameStart(G::Zen, false);
    for (int32_t x = 0; x < Config::width; ++x)
        for (int32_t y = 0; y < 10; ++y) Put(x, y, static_cast<C>((x / 3 + y) % 4), (x + y) % 4);
    // A grain whose colour is in no palette entry is not part of the snapshot.
    logic.CreateNewSandBlock(5, 10, C::Static, 0.5f, 0.5f, 0.5f, 1).SetInGroup(false);
    // The step comes before the fields are set below, so it cannot change them. No further step
    // runs before the save, so the values, the snapshot and the queue all describe one moment.
    world.Step(1.0f / 60.0f);  // builds the first group above the well
    ASSERT_TRUE(group.sandChild.has_value());
    ASSERT_TRUE(group.curGroup.has_value());

    logic.score = 12345;
    logic.comboTimes = 2;
    logic.canReBirth = false;
    logic.skillBag = {10001, 10004, 10001};
    stats.playTimeSec = 93.25f;
    stats.playtimeMin = 2;
    stats.matchTimes = 7;
    stats.matchComboTimes = {{"0", 3}, {"2", 1}};
    stats.matchComboBlockNum = {{"0", 300}, {"1", 80}};
    stats.useItemTimes = 2;
    stats.usedReborn = true;
    stats.dailyStartDay = 17;
    group.normalSpeed = 31.5;
    group.ColorNum = 4;
    group.holdGroup = BockGroupType{Config::GroupTYPE::t, C::Purple, 2};
    group.newHold = true;
    const std::vector<uint8_t> snapshot = logic.GetCurLevelData();
    // The save keeps the falling group at the head of the queue, so the expected list is the
    // current group followed by the waiting ones.
    std::vector<BockGroupType> queue = {*group.curGroup};
    queue.insert(queue.end(), group.groupQue.begin(), group.groupQue.end());

    ASSERT_TRUE(SaveData::SaveDataCreate(G::Zen));
    EXPECT_EQ(telemetry.Events("VORNE_GAME_SAVE").size(), 1u);
    // Checking validates without consuming: the load below still finds the save.
    EXPECT_TRUE(SaveData::CheckSaveData(G::Zen));
    EXPECT_FALSE(SaveData::CheckSaveData(G::Normal));
    EXPECT_FALSE(SaveData::CheckSaveData(G::Daily));

    const std::optional<SaveData> save = SaveData::LoadSaveData(G::Zen);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->levelData, snapshot);
    // 800 palette grains; neither the falling group nor the grey grain is in the snapshot.
    EXPECT_EQ(std::count_if(snapshot.begin(), snapshot.end(), [](uint8_t b) { return b != 16; }),
              800);
    // Cells are numbered column by column, 250 to a column, so x 4, y 3 is cell 1003. The byte is
    // colour * 4 + shade: the colour is (4 / 3 + 3) % 4 = 0 and the shade (4 + 3) % 4 = 3, which
    // makes 3. Sixteen such values run from 0 to 15, and 16 marks an empty cell.
    EXPECT_EQ(save->levelData[250 * 4 + 3], ((4 / 3 + 3) % 4) * 4 + (4 + 3) % 4);
    EXPECT_EQ(save->score, 12345);
    EXPECT_EQ(save->comboTimes, 2);
    EXPECT_FALSE(save->canReBirth);
    EXPECT_EQ(save->waitCreateNew, logic.waitCreateNew);
    EXPECT_EQ(save->skillList, (std::vector<int32_t>{10001, 10004, 10001}));
    // 93.25, like 31.5 for the speed, has an exact binary form, so plain equality holds after the
    // trip through JSON text.
    EXPECT_EQ(save->playTimeSec, 93.25f);
    EXPECT_EQ(save->playtimeMin, 2);
    EXPECT_EQ(save->matchTimes, 7);
    EXPECT_EQ(save->matchComboTimes, stats.matchComboTimes);
    EXPECT_EQ(save->matchComboBlockNum, stats.matchComboBlockNum);
    EXPECT_EQ(save->useItemTimes, 2);
    EXPECT_TRUE(save->usedReborn);
    EXPECT_EQ(save->gameGuid, stats.gameGuid);
    EXPECT_EQ(save->gameGuid.size(), 36u);
    EXPECT_EQ(save->dailyStartDay, 17);
    EXPECT_EQ(save->normalSpeed, 31.5);
    EXPECT_EQ(save->ColorNum, 4);
    EXPECT_EQ(save->groupQue, queue);  // the falling group first
    EXPECT_TRUE(save->newHold);
    EXPECT_EQ(save->curGroup, *group.curGroup);
    EXPECT_EQ(save->holdGroup, group.holdGroup);

    // Consumed: the file is gone and the fingerprint emptied.
    EXPECT_FALSE(Exists(G::Zen));
    EXPECT_EQ(Entry(G::Zen), "");
    EXPECT_FALSE(SaveData::CheckSaveData(G::Zen));
    EXPECT_FALSE(SaveData::LoadSaveData(G::Zen).has_value());
}

// Fixes the names and the order in which the record is written. Json is the ordered variant, which
// keeps members as they stand in the text; the default type would sort them by name and hide a
// change of order.
TEST_F(SaveDataTest, JsonHasTheRecordsMembersInOrder) {
    SaveGame(G::Normal, 5);  // no group built yet, nothing held
    const Json doc = SavedJson(G::Normal);
    std::vector<std::string> names;
    for (const auto& item : doc.items()) names.push_back(item.key());
    // staticCells is not in this list: a game without Static grains writes no such member, and a
    // reader takes its absence as an empty list.
    EXPECT_EQ(
        names,
        (std::vector<std::string>{
            "levelData",          "score",        "comboTimes",  "canReBirth", "waitCreateNew",
            "skillList",          "playTimeSec",  "playtimeMin", "matchTimes", "matchComboTimes",
            "matchComboBlockNum", "useItemTimes", "usedReborn",  "gameGuid",   "dailyStartDay",
            "normalSpeed",        "ColorNum",     "groupQue",    "newHold",    "curGroup",
            "holdGroup"}));
    EXPECT_EQ(doc["levelData"].size(), 20000u);
    EXPECT_EQ(doc["levelData"][0], 16);
    EXPECT_TRUE(doc["holdGroup"].is_null());
    EXPECT_EQ(doc["groupQue"].size(), 3u);  // only the queue: no group is falling
    EXPECT_TRUE(doc["matchComboTimes"].is_object());
    // With no group built, curGroup is written as a record of zeros, while an empty hold is
    // written as null. A reader can therefore tell "nothing held" from a held group of shape 0,
    // but not a missing current group from one of shape 0, colour 0.
    EXPECT_EQ(doc["curGroup"], Json::parse(R"({"groupType":0,"color":0,"rotateCount":0})"));

    const std::optional<SaveData> save = SaveData::LoadSaveData(G::Normal);
    ASSERT_TRUE(save.has_value());
    EXPECT_FALSE(save->holdGroup.has_value());
}

// Parses plain JSON directly, without file, cipher or fingerprint. A missing member is no error,
// but a member that is present must be valid: no levelData at all is accepted here, while a list
// one entry short is refused in the damage cases.
TEST_F(SaveDataTest, AbsentMembersKeepTheirDefaults) {
    std::string why;
    const std::optional<SaveData> save = SaveData::FromJson(R"({"score": 3})", why);
    ASSERT_TRUE(save.has_value()) << why;
    EXPECT_EQ(save->score, 3);
    EXPECT_EQ(save->normalSpeed, 27);
    EXPECT_EQ(save->ColorNum, 4);
    EXPECT_EQ(save->gameGuid, "");
    EXPECT_TRUE(save->levelData.empty());
    EXPECT_FALSE(save->holdGroup.has_value());
    EXPECT_TRUE(save->staticCells.empty());
}

// Static grains are kept beside the snapshot: each colour once, then runs of consecutive
// cells of one colour (first cell, count, colour), read back to the same cells and colours.
TEST_F(SaveDataTest, StaticCellsAreWrittenAsColoursAndRuns) {
    // Starting the game first gives a running game to save; the grains are then placed by hand and
    // no step runs, so they stay in the cells given.
    logic.GameStart(G::Normal, false);
    const engine::Color grey{0.5019608f, 0.5019608f, 0.53333336f, 1}, ink{0.1f, 0.2f, 0.3f, 0.4f};
    for (const auto& [x, y, c] : {std::tuple{0, 3, grey}, {0, 4, grey}, {0, 5, ink}, {2, 0, grey}})
        logic.CreateNewSandBlock(x, y, C::Static, c.r, c.g, c.b, c.a).SetInGroup(false);
    Put(0, 0, C::Red, 1);
    ASSERT_TRUE(SaveData::SaveDataCreate(G::Normal));
    const Json cells = SavedJson(G::Normal)["staticCells"];
    // Read in threes: cells 3 and 4 in colour 0, cell 5 in colour 1, cell 500 in colour 0. Cell 5
    // follows directly but starts a new run because its colour differs. Cell 500 is x 2, y 0 (2 *
    // 250) and reuses the grey already listed, so there are two colours for four grains.
    EXPECT_EQ(cells["runs"], Json::parse("[3, 2, 0, 5, 1, 1, 500, 1, 0]"));
    ASSERT_EQ(cells["colors"].size(), 2u);
    EXPECT_EQ(cells["colors"][1].get<std::vector<float>>(), (std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
    // The red grain stays in the ordinary snapshot: colour 2, shade 1 gives 9. The Static grains
    // are held in staticCells alone, so no cell is described twice.
    EXPECT_EQ(SavedJson(G::Normal)["levelData"][0], 2 * 4 + 1);
    const std::optional<SaveData> save = SaveData::LoadSaveData(G::Normal);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->staticCells, (std::vector<StaticCell>{{3, grey}, {4, grey}, {5, ink}, {500, grey}}));
}

// Works the fingerprint out separately with OpenSSL and compares it with both the stored entry and
// Fingerprint(): MD5 over the file text followed by the salt, written as upper-case hex pairs
// joined by hyphens.
TEST_F(SaveDataTest, FingerprintIsSaltedMd5OfTheFileText) {
    SaveGame(G::Daily, 9);
    const std::string text = ReadText(File(G::Daily));
    // One line of Base64 (std::regex would recurse over the whole text).
    const std::string body = text.substr(0, text.find_last_not_of('=') + 1);
    // Base64 turns three bytes into four characters and fills up the last group with at most two
    // '=', so the length is a multiple of 4.
    EXPECT_EQ(text.size() % 4, 0u);
    EXPECT_LE(text.size() - body.size(), 2u);
    EXPECT_EQ(
        body.find_first_not_of("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/"),
        std::string::npos);
    const std::string entry = Entry(G::Daily);
    EXPECT_TRUE(std::regex_match(entry, std::regex("([0-9A-F]{2}-){15}[0-9A-F]{2}"))) << entry;
    // Sixteen digest bytes give 32 hex digits, and 15 hyphens between the pairs make 47.
    EXPECT_EQ(entry.size(), 47u);

    const std::string salted = text + build_settings::kSaveSalt;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int size = 0;
    ASSERT_EQ(EVP_Digest(salted.data(), salted.size(), md, &size, EVP_md5(), nullptr), 1);
    std::string expected;
    for (unsigned int k = 0; k < size; ++k) {
        char pair[4];
        // The hyphen follows every pair but the last. Four chars hold the two digits, the hyphen
        // and the terminating zero.
        std::snprintf(pair, sizeof pair, k + 1 < size ? "%02X-" : "%02X", md[k]);
        expected += pair;
    }
    EXPECT_EQ(entry, expected);
    EXPECT_EQ(SaveData::Fingerprint(text), expected);
}

TEST_F(SaveDataTest, ModesHaveTheirOwnSlots) {
    SaveGame(G::Normal, 1);
    SaveGame(G::Zen, 2);
    const std::string zenText = ReadText(File(G::Zen));
    EXPECT_TRUE(SaveData::CheckSaveData(G::Normal));
    EXPECT_TRUE(SaveData::CheckSaveData(G::Zen));
    EXPECT_FALSE(SaveData::CheckSaveData(G::Daily));

    SaveGame(G::Normal, 3);  // replaces the Normal save only
    // Deleting a slot that holds no save must leave the other two alone.
    SaveData::DelSaveData(G::Daily);
    EXPECT_EQ(ReadText(File(G::Zen)), zenText);
    const std::optional<SaveData> normal = SaveData::LoadSaveData(G::Normal);
    ASSERT_TRUE(normal.has_value());
    EXPECT_EQ(normal->score, 3);
    EXPECT_TRUE(SaveData::CheckSaveData(G::Zen));

    // Deleting leaves the fingerprint entry; the other slot keeps its save.
    SaveGame(G::Normal, 4);
    const std::string entry = Entry(G::Normal);
    SaveData::DelSaveData(G::Normal);
    EXPECT_FALSE(Exists(G::Normal));
    // The entry ends differently in each case: a plain delete leaves it unchanged, a load empties
    // it, and a rejected file whose fingerprint matched has it removed. A leftover entry alone is
    // not a save, because the file is missing.
    EXPECT_EQ(Entry(G::Normal), entry);
    EXPECT_FALSE(SaveData::CheckSaveData(G::Normal));
    EXPECT_EQ(ReadText(File(G::Zen)), zenText);
    EXPECT_EQ(SaveData::LoadSaveData(G::Zen)->score, 2);
}

// Ways the Zen slot can be damaged. `matched` cases put garbage behind a fingerprint that
// matches it: the file must still be rejected, and its fingerprint entry goes with it.
struct Damage {
    const char* name;
    bool matched;
    // Builds the damaged file text from three valid inputs: the Zen file, the Normal file and the
    // decrypted Zen record. Each case uses the ones it needs.
    std::function<std::string(const std::string& zenText, const std::string& normalText,
                              const Json& zenJson)>
        text;
};

// The document is taken by value, so a change never reaches the caller's copy.
Json Changed(Json doc, const std::function<void(Json&)>& change) {
    change(doc);
    return doc;
}

// Encrypts correctly with the real key, so a changed record can be refused only for what it
// contains.
std::string Sealed(const Json& doc) {
    return *SaveData::Encrypt(doc.dump(), SaveKey(), SaveIv());
}

// A staticCells member of one colour (grey unless given) and these runs.
Json StaticCells(std::vector<int> runs, Json color = Json::array({0.5, 0.5, 0.5, 1})) {
    // The runs are flat triples of first cell, count and colour index. The single colour has index
    // 0, so a run naming 1 points at nothing. Cells end at 19999, so {19999, 2, 0} goes one cell
    // too far; {10, 5, 0} covers 10 to 14, so a run starting at 12 overlaps it.
    return Json{{"colors", Json::array({std::move(color)})}, {"runs", std::move(runs)}};
}

const std::vector<Damage>& Damages() {
    using J = const Json&;
    using S = const std::string&;
    // Wraps a change to the record into a complete damage case. The change is captured by value
    // because the static list below keeps the function long after this call has returned.
    auto json = [](std::function<void(Json&)> change) {
        return [change](S, S, J doc) { return Sealed(Changed(doc, change)); };
    };
    // Cases marked false keep the old fingerprint and must fail on that comparison; the Normal
    // file fails too, since the Zen entry was made from other text. Cases marked true pass it, so
    // the decoding, the JSON parsing or the range checks have to catch them. Number cases sit just
    // outside a limit where there is one: 2147483648 is one more than a signed 32-bit score can
    // hold, and rotateCount 4 is one past the last of four turns.
    static const std::vector<Damage> damages = {
        {"one character appended", false, [](S zen, S, J) { return zen + "A"; }},
        {"one character changed", false,
         [](S zen, S, J) {
             std::string t = zen;
             // Swapping between two letters makes sure the character really changes whatever stood
             // there, while the length and the Base64 alphabet stay valid.
             t[20] = t[20] == 'A' ? 'B' : 'A';
             return t;
         }},
        {"truncated", false, [](S zen, S, J) { return zen.substr(0, zen.size() / 2); }},
        {"empty", false, [](S, S, J) { return std::string(); }},
        {"the Normal save copied over it", false, [](S, S normal, J) { return normal; }},
        {"a foreign file", false, [](S, S, J) { return std::string("hello, world\n"); }},
        {"not Base64", true, [](S, S, J) { return std::string("%%%%not*base64"); }},
        {"Base64 with a line break", true,
         [](S zen, S, J) { return zen.substr(0, 64) + "\n" + zen.substr(64); }},
        {"another key", true,
         [](S, S, J doc) {
             // The key has the right length of 32 bytes, so encryption succeeds and it is the
             // reading side that has to refuse the result.
             return *SaveData::Encrypt(doc.dump(), "another-key-of-thirty-two-bytes!", SaveIv());
         }},
        {"not JSON", true,
         [](S, S, J) { return *SaveData::Encrypt("not json {", SaveKey(), SaveIv()); }},
        {"not an object", true,
         [](S, S, J) { return *SaveData::Encrypt("[1,2,3]", SaveKey(), SaveIv()); }},
        {"not UTF-8", true,
         [](S, S, J) {
             // The bytes FF and FE never occur in UTF-8. The text is written by hand because
             // dump() throws on such a string.
             return *SaveData::Encrypt("{\"gameGuid\":\"\xff\xfe\"}", SaveKey(), SaveIv());
         }},
        {"levelData one byte short", true, json([](Json& d) { d["levelData"].erase(0); })},
        {"levelData byte above 16", true, json([](Json& d) { d["levelData"][7] = 17; })},
        {"levelData not a list", true, json([](Json& d) { d["levelData"] = "16"; })},
        {"queue shape 7", true, json([](Json& d) { d["groupQue"][1]["groupType"] = 7; })},
        {"queue entry not an object", true, json([](Json& d) { d["groupQue"][0] = 3; })},
        {"current colour 4", true, json([](Json& d) { d["curGroup"]["color"] = 4; })},
        {"held colour -1", true, json([](Json& d) {
             // Nothing is held in this save, so the whole record is supplied, with the colour as
             // its only bad value.
             d["holdGroup"] = {{"groupType", 1}, {"color", -1}, {"rotateCount", 0}};
         })},
        {"rotateCount 4", true, json([](Json& d) { d["curGroup"]["rotateCount"] = 4; })},
        {"ColorNum 0", true, json([](Json& d) { d["ColorNum"] = 0; })},
        {"ColorNum 5", true, json([](Json& d) { d["ColorNum"] = 5; })},
        {"score as text", true, json([](Json& d) { d["score"] = "12"; })},
        {"score beyond 32 bits", true, json([](Json& d) { d["score"] = 2147483648LL; })},
        {"comboTimes negative", true, json([](Json& d) { d["comboTimes"] = -1; })},
        {"playTimeSec beyond a float", true, json([](Json& d) { d["playTimeSec"] = 1e300; })},
        {"normalSpeed as text", true, json([](Json& d) { d["normalSpeed"] = "fast"; })},
        {"normalSpeed absurd", true, json([](Json& d) { d["normalSpeed"] = 1e12; })},
        {"canReBirth as a number", true, json([](Json& d) { d["canReBirth"] = 1; })},
        {"gameGuid as a number", true, json([](Json& d) { d["gameGuid"] = 5; })},
        {"combo map value not whole", true, json([](Json& d) { d["matchComboTimes"]["0"] = 1.5; })},
        {"skill id as text", true, json([](Json& d) { d["skillList"] = Json::array({"10001"}); })},
        {"staticCells not an object", true, json([](Json& d) { d["staticCells"] = Json::array(); })},
        {"static runs not in triples", true, json([](Json& d) { d["staticCells"] = StaticCells({10, 1}); })},
        {"static run past the well", true, json([](Json& d) { d["staticCells"] = StaticCells({19999, 2, 0}); })},
        {"static run of no cells", true, json([](Json& d) { d["staticCells"] = StaticCells({10, 0, 0}); })},
        {"static runs overlapping", true,
         json([](Json& d) { d["staticCells"] = StaticCells({10, 5, 0, 12, 1, 0}); })},
        {"static colour not listed", true, json([](Json& d) { d["staticCells"] = StaticCells({10, 1, 1}); })},
        {"static colour above 1", true,
         json([](Json& d) { d["staticCells"] = StaticCells({10, 1, 0}, Json::array({1.5, 0, 0, 1})); })},
        {"static cell over a snapshot grain", true,
         json([](Json& d) {
             // Byte 4 is an ordinary grain, colour 1 in shade 0, and the run puts a Static grain
             // in the same cell. Each member is valid by itself; only comparing the two shows the
             // conflict.
             d["levelData"][10] = 4;
             d["staticCells"] = StaticCells({10, 1, 0});
         })},
    };
    return damages;
}

TEST_F(SaveDataTest, DamagedSaveIsDiscardedAndOtherModesAreUntouched) {
    for (const Damage& damage : Damages()) {
        SCOPED_TRACE(damage.name);
        // All three slots are written anew for each case, because the case before it has destroyed
        // the Zen save.
        SaveGame(G::Normal, 1);
        SaveGame(G::Daily, 2);
        SaveGame(G::Zen, 3);
        const std::string normal = ReadText(File(G::Normal));
        const std::string daily = ReadText(File(G::Daily));
        const std::string damaged = damage.text(ReadText(File(G::Zen)), normal, SavedJson(G::Zen));
        WriteText(File(G::Zen), damaged);
        // Without this the entry still belongs to the undamaged text, which is what the other
        // cases need.
        if (damage.matched) world.prefs.SetString("saveKeyZen", SaveData::Fingerprint(damaged));

        engine::Log::Capture log;
        // The check itself throws the bad save away: it logs, deletes the file and, for a matching
        // fingerprint, removes the entry, so the load below has nothing left to find.
        EXPECT_FALSE(SaveData::CheckSaveData(G::Zen));
        EXPECT_TRUE(log.Contains(kDamaged));
        EXPECT_FALSE(Exists(G::Zen));
        if (damage.matched) {
            EXPECT_FALSE(world.prefs.HasKey("saveKeyZen"));
        }
        EXPECT_FALSE(SaveData::LoadSaveData(G::Zen).has_value());

        EXPECT_EQ(ReadText(File(G::Normal)), normal);
        EXPECT_EQ(ReadText(File(G::Daily)), daily);
        EXPECT_TRUE(SaveData::CheckSaveData(G::Normal));
        EXPECT_TRUE(SaveData::CheckSaveData(G::Daily));
    }
}

// Loads without checking first, which shows that loading does its own validation and also discards
// the file. ColorNum 9 is out of range, as 0 and 5 are in the damage cases.
TEST_F(SaveDataTest, LoadOfADamagedSaveGivesNothing) {
    SaveGame(G::Zen, 3);
    const std::string damaged = *SaveData::Encrypt("{\"ColorNum\":9}", SaveKey(), SaveIv());
    WriteText(File(G::Zen), damaged);
    world.prefs.SetString("saveKeyZen", SaveData::Fingerprint(damaged));
    EXPECT_FALSE(SaveData::LoadSaveData(G::Zen).has_value());
    EXPECT_FALSE(Exists(G::Zen));
}

TEST_F(SaveDataTest, FailedWriteIsReportedAndKeepsTheOldSave) {
    SaveGame(G::Normal, 10);
    const std::string old = ReadText(File(G::Normal));
    const std::string entry = Entry(G::Normal);
    const std::string notAFolder = dir.File("plain");
    WriteText(notAFolder, "x");
    // Points the save folder at an ordinary file, so creating anything below it fails with "Not a
    // directory". Game and preferences stay the same, which would expose a fingerprint stored in
    // spite of the failed write.
    SaveData::SetContext({&logic, &world.prefs, notAFolder, &world.account});
    const size_t saveEvents = telemetry.Events("VORNE_GAME_SAVE").size();
    logic.score = 20;
    {
        engine::Log::Capture log;
        EXPECT_FALSE(SaveData::SaveDataCreate(G::Normal));
        EXPECT_TRUE(log.Contains("SaveData: cannot write " + notAFolder + "/sdNormal: Not a directory"));
    }
    EXPECT_EQ(telemetry.Events("VORNE_GAME_SAVE").size(), saveEvents);  // none for a save that did not happen

    // Back to the real folder before anything is read: File() uses the fixture's folder, while the
    // save operations use the context.
    SaveData::SetContext({&logic, &world.prefs, dir.path(), &world.account});
    EXPECT_EQ(ReadText(File(G::Normal)), old);
    EXPECT_EQ(Entry(G::Normal), entry);
    const std::optional<SaveData> save = SaveData::LoadSaveData(G::Normal);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->score, 10);
    // Nothing but the save itself was left behind in the folder.
    for (const std::string& name : dir.Names())
        EXPECT_EQ(name.find(".tmp"), std::string::npos) << name;
}

// A kill can stop a save after any of its steps. Whatever is on the disk then, the slot
// reads back as the previous save or the new one, and no unfinished file stays.
TEST_F(SaveDataTest, SaveInterruptedByAKillLeavesThePreviousOrTheNewSave) {
    // A save writes the new file under a second name, then stores its fingerprint, then puts the
    // file in place. At the next start the stored fingerprint decides which text counts. In the
    // first two cases it still matches the old file, so score 10 comes back; in the third it
    // matches only the ".new" file, so 20 does.
    struct Interrupted {
        const char* after;
        bool newFile;         // the new file is complete under its second name
        bool fingerprint;     // its fingerprint is stored (the commit)
        bool partial;         // the new file is cut short
        int32_t expectScore;  // 10: the previous save, 20: the new one
    };
    const Interrupted cases[] = {
        {"a partial new file", false, false, true, 10},
        {"the new file", true, false, false, 10},
        {"the fingerprint", true, true, false, 20},
    };
    for (const Interrupted& c : cases) {
        SCOPED_TRACE(c.after);
        // The save with 20 is made first only to obtain a valid file text. The one with 10 then
        // replaces it and plays the previous save.
        SaveGame(G::Normal, 20);
        const std::string newText = ReadText(File(G::Normal));
        SaveGame(G::Normal, 10);
        const std::string pending = File(G::Normal) + ".new";
        if (c.newFile) WriteText(pending, newText);
        if (c.partial) WriteText(pending, newText.substr(0, newText.size() / 3));
        if (c.fingerprint) world.prefs.SetString("saveKeyNormal", SaveData::Fingerprint(newText));
        // The next start of the program: its preferences come from the disk.
        GameWorld next{{1, dir.path(), {}}};
        // The pending file must be gone by now either way, dropped or moved into the slot.
        next.Step(0);
        EXPECT_FALSE(std::filesystem::exists(pending));
        const std::optional<SaveData> save = SaveData::LoadSaveData(G::Normal);
        ASSERT_TRUE(save.has_value());
        EXPECT_EQ(save->score, c.expectScore);
        // The second world has taken over the shared context and dies at the end of this pass, so
        // the context goes back to the fixture's game. The preferences are reloaded as well,
        // because the copy in memory does not know what the second world wrote to the file.
        SaveData::SetContext({&logic, &world.prefs, dir.path(), &world.account});
        world.prefs = engine::PlayerPrefs(dir.File("prefs.json"));
    }
}

TEST_F(SaveDataTest, SavingWithoutARunningGameChangesNothing) {
    using Enter = std::function<void(GameLogicMain&)>;
    // Losing is announced through the notification centre and not called on a game, so this needs
    // no argument. The two lost states below differ in canReBirth at the moment of the loss.
    const auto lose = [] { NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGameOver); };
    const struct {
        const char* name;
        Enter enter;
    } states[] = {
        {"no game started yet", [](GameLogicMain&) {}},
        {"after the save", [](GameLogicMain& l) { l.GameStart(G::Normal, false), l.GameSave(); }},
        {"after abandoning",
         [](GameLogicMain& l) { l.GameStart(G::Normal, false), l.GameAbanden(); }},
        {"lost, waiting for the rebirth offer",
         [&](GameLogicMain& l) { l.GameStart(G::Normal, false), lose(); }},
        {"lost for good",
         [&](GameLogicMain& l) { l.GameStart(G::Normal, false), l.canReBirth = false, lose(); }},
    };
    SaveGame(G::Normal, 77);
    const std::string text = ReadText(File(G::Normal));
    const std::string entry = Entry(G::Normal);
    for (const auto& state : states) {
        SCOPED_TRACE(state.name);
        GameWorld other{{1, dir.path(), {}}};  // the save operations now work on this game
        // This world shares the folder, so it sees the slot with score 77. A refused save must
        // leave both the file and the entry as they were.
        other.Step(0);
        state.enter(*other.logic);
        engine::Log::Capture log;
        EXPECT_FALSE(SaveData::SaveDataCreate(G::Normal));
        EXPECT_TRUE(log.Contains("SaveData: no game is running, the Normal slot is left as it is"));
        EXPECT_EQ(ReadText(File(G::Normal)), text);
        EXPECT_EQ(other.prefs.GetString("saveKeyNormal"), entry);
    }
    {
        // A rebirth takes the lost game up again: it can be saved.
        GameWorld other{{1, dir.path(), {}}};
        other.Step(0);
        other.logic->GameStart(G::Normal, false);
        lose();
        other.logic->GameRebirth();
        EXPECT_TRUE(SaveData::SaveDataCreate(G::Normal));
    }
}

TEST_F(SaveDataTest, FingerprintThatCannotBeStoredKeepsThePreviousSave) {
    SaveGame(G::Normal, 10);
    const std::string entry = Entry(G::Normal);
    // The preferences file cannot be replaced any more: a folder stands in its place.
    std::filesystem::remove(dir.File("prefs.json"));
    // A file cannot be renamed over a folder, so storing the preferences fails while the folder
    // for the save files still accepts writes.
    std::filesystem::create_directory(dir.File("prefs.json"));
    // Starts the game by hand because SaveGame would assert that the save succeeds.
    logic.GameStart(G::Normal, false);
    logic.score = 20;
    {
        engine::Log::Capture log;
        EXPECT_FALSE(SaveData::SaveDataCreate(G::Normal));
        EXPECT_TRUE(log.Contains("SaveData: cannot store the fingerprint of " + File(G::Normal)));
    }
    EXPECT_EQ(Entry(G::Normal), entry);  // in memory too, not only on the disk
    // The new file had been written by then, so the failure has to remove it again. The old file
    // and its old fingerprint still match and load as before.
    EXPECT_FALSE(std::filesystem::exists(File(G::Normal) + ".new"));
    const std::optional<SaveData> save = SaveData::LoadSaveData(G::Normal);
    ASSERT_TRUE(save.has_value());
    EXPECT_EQ(save->score, 10);
}

// What can stand in a save slot besides a save: each is refused at once with its reason,
// without waiting on it or reading it whole.
TEST_F(SaveDataTest, SlotThatIsNotASaveFileIsRefusedWithoutWaiting) {
    // Opening a FIFO for reading normally blocks until someone writes to it, so the kind of file
    // must be known before it is opened.
    struct Stand {
        const char* name;
        std::function<void(const std::string&)> make;
        const char* why;
    };
    // 2 << 20 is 2097152 bytes, twice the limit of 1048576, so the size alone has to be enough for
    // a refusal.
    const Stand stands[] = {
        {"a FIFO", [](const std::string& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0600), 0); },
         "is not a regular file"},
        {"a folder", [](const std::string& p) { std::filesystem::create_directory(p); },
         "is a folder"},
        {"2 MB of text", [](const std::string& p) { WriteText(p, std::string(2 << 20, 'A')); },
         "is larger than 1048576 bytes"},
    };
    for (const Stand& stand : stands) {
        SCOPED_TRACE(stand.name);
        // A real save comes first so that a fingerprint is stored; its file is then removed,
        // because mkfifo fails on a path that exists.
        SaveGame(G::Normal, 5);
        std::filesystem::remove(File(G::Normal));
        stand.make(File(G::Normal));
        engine::Log::Capture log;
        EXPECT_FALSE(SaveData::CheckSaveData(G::Normal));
        EXPECT_TRUE(log.Contains(kDamaged));
        EXPECT_TRUE(log.Contains("SaveData: cannot read " + File(G::Normal) + ": " + stand.why));
        // Whatever stood in the slot is removed, the folder too, so the next pass can save there
        // again.
        EXPECT_FALSE(Exists(G::Normal));
    }
    // Under the new save's second name a FIFO is removed, not written to and waited on.
    ASSERT_EQ(::mkfifo((File(G::Normal) + ".new").c_str(), 0600), 0);
    SaveGame(G::Normal, 6);
    EXPECT_EQ(SaveData::LoadSaveData(G::Normal)->score, 6);
}

// Sand that is being cleared or blown up is gone as far as the game is concerned: a save
// made while it bursts holds it as empty cells, so a resumed game never scores it again.
TEST_F(SaveDataTest, BurstingSandIsSavedAsEmptyAndNeverScoredTwice) {
    // Red and green columns: sand that spans nothing.
    const auto stripes = [&](int32_t y) {
        // Odd columns are red and even ones green, so no colour reaches sideways beyond its own
        // column.
        for (int32_t x = 0; x < Config::width; ++x) Put(x, y, x % 2 ? C::Red : C::Green, 0);
    };
    // Each moment fills rows of 80 grains, starts a burst and names what must survive. The clear
    // takes only the yellow row 0, which leaves rows 1 to 3 (240). The bomb takes rows 0 to 9,
    // which leaves row 12 (80). The rebirth takes rows 32 and up, which leaves rows 0 to 2 (240).
    const struct {
        const char* name;
        std::vector<int32_t> stripeRows;
        std::function<void()> act;  // starts the burst
        int32_t left;               // grains that are still sand
    } moments[] = {
        {"during a clear", {1, 2, 3},
         [&] {
             for (int32_t x = 0; x < Config::width; ++x) Put(x, 0, C::Yellow, 0);
             logic.SandTick();  // the yellow floor row spans the well
         },
         3 * 80},
        {"right after a bomb", {0, 1, 2, 12},
         [&] {
             world.skills->PickSkill(Config::SkillType::HorizontalBoom);
             world.skills->ApplyItem(40, 0);  // rows 0 to 9
             world.skills->ApplySkill(0);
         },
         80},
        {"during the rebirth", {0, 1, 2, 40, 41},
         [&] {
             NotificationCenter::Get().PostDispatchEvent(ENotificationMsgType::EGameOver);
             logic.GameRebirth();  // rows 32 and up
         },
         3 * 80},
    };
    for (const auto& moment : moments) {
        SCOPED_TRACE(moment.name);
        logic.GameStart(G::Normal, false);
        logic.skillBag = {10001};
        for (const int32_t y : moment.stripeRows) stripes(y);
        moment.act();
        // Read after the burst has started, so points already given for it are included. No step
        // runs before the save, which therefore happens while the sand is still bursting.
        const int32_t score = logic.score;
        ASSERT_TRUE(SaveData::SaveDataCreate(G::Normal));
        logic.GameSave();

        const std::optional<SaveData> save = SaveData::LoadSaveData(G::Normal);
        ASSERT_TRUE(save.has_value());
        EXPECT_EQ(std::count_if(save->levelData.begin(), save->levelData.end(),
                                [](uint8_t b) { return b != 16; }),
                  moment.left);
        logic.GameStartWithSave(*save, G::Normal);
        // 180 steps of 1/60 second are three seconds of play. If burst sand had been saved as
        // grains, it could clear again in that time and raise the score.
        for (int k = 0; k < 180; ++k) world.Step(1.0f / 60.0f);
        EXPECT_EQ(logic.score, score);
        logic.GameAbanden();
    }
}

TEST(SaveDataNoFolderTest, SavingWithoutADataFolderFails) {
    GameWorld world;  // preferences in memory, no data folder
    ASSERT_TRUE(world.ok()) << world.error();
    world.Step(0);
    world.logic->GameStart(G::Normal, false);
    engine::Log::Capture log;
    EXPECT_FALSE(SaveData::SaveDataCreate(G::Normal));
    EXPECT_TRUE(log.Contains("SaveData: no data folder, nowhere to save the Normal game"));
    EXPECT_FALSE(SaveData::CheckSaveData(G::Normal));
    // The save fails before any fingerprint is stored, so no entry is left pointing at a file that
    // does not exist.
    EXPECT_FALSE(world.prefs.HasKey("saveKeyNormal"));
}

// AES-256-CBC, PKCS#7, Base64: answers of an independent implementation.
TEST(SaveDataCipherTest, KnownAnswersRoundTrip) {
    // AES-256 needs a key of 32 bytes and CBC an IV of 16, one block.
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string iv = "fedcba9876543210";
    struct Answer {
        std::string plain, cipher;
    };
    // PKCS#7 always adds padding, so the empty text still becomes one block of 16 bytes, or 24
    // Base64 characters. The third text pads to 48 bytes, which is exactly 64 characters with no
    // '='.
    const std::vector<Answer> answers = {
        {"", "BJiXSBVu/WANms7iJn3Mww=="},
        {"sandwell", "4lM9LG98bbBog8PuqT/LYw=="},
        {"沙井 falling sand, 32 bytes long!",
         "Aw9N5Wte5L478FvXkAMrmh6lH1cV6Oxsz6ImTBiqNX304aq1mvOcThrng7uWL0a7"},
    };
    for (const Answer& a : answers) {
        SCOPED_TRACE(a.plain);
        EXPECT_EQ(SaveData::Encrypt(a.plain, key, iv), a.cipher);
        EXPECT_EQ(SaveData::Decrypt(a.cipher, key, iv), a.plain);
    }
    // Long text stays on one line.
    const std::string longText(10000, 'x');
    // 10000 bytes are 625 whole blocks, so padding adds one more. The result must not be wrapped,
    // because Decrypt refuses text with a line break in it.
    const auto sealed = SaveData::Encrypt(longText, key, iv);
    ASSERT_TRUE(sealed.has_value());
    EXPECT_EQ(sealed->find('\n'), std::string::npos);
    EXPECT_EQ(SaveData::Decrypt(*sealed, key, iv), longText);
}

TEST(SaveDataCipherTest, BadInputGivesNothing) {
    const std::string key = "0123456789abcdef0123456789abcdef";
    const std::string iv = "fedcba9876543210";
    EXPECT_FALSE(SaveData::Encrypt("x", "short key", iv).has_value());
    EXPECT_FALSE(SaveData::Encrypt("x", key, "short iv").has_value());
    // In turn: no text at all; three bytes, less than a block; one '=' short, so not a multiple of
    // 4; a trailing line break; a leading space; '=' in the middle of a group; and more data after
    // the padding. A lenient decoder would accept some of these, and then several texts would
    // stand for the same save.
    for (const char* text : {"", "BJiX", "BJiXSBVu/WANms7iJn3Mww=", "BJiXSBVu/WANms7iJn3Mww==\n",
                             " BJiXSBVu/WANms7iJn3Mww==", "BJiXSBVu/WANms7iJn3M=ww=",
                             "4lM9LG98bbBog8PuqT/LYw==4lM9"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(SaveData::Decrypt(text, key, iv).has_value());
    }
    // Under another key the padding of the last block is wrong.
    EXPECT_FALSE(
        SaveData::Decrypt("4lM9LG98bbBog8PuqT/LYw==", "another-key-of-thirty-two-bytes!", iv)
            .has_value());
}

}  // namespace
