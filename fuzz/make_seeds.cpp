// Writes the first corpus of every fuzz target from the shipped assets:
//   fuzz_seeds OUT   makes OUT/<target>/ with one file per seed.
// snapshot     the snapshots of the guide level and of the three built-in daily levels
// level_image  the shipped level, shape and palette pictures
// daily_value  the guide picture's full bottom rows as daily level data, raw and as a value
// save_file    a saved daily game (file text, its JSON record, and for the cipher alone)
// prefs        the preferences written with that save, and the settings
// item_table   the shipped item table
// service_request  a well-formed request of every backend operation (its first byte the operation)
#include <stdlib.h>

#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "app/GameWorld.h"
#include "build_settings.h"
#include "game/GameLogicMain.h"
#include "game/PaletteSearch.h"
#include "game/SandGroupCtrl.h"
#include "game/SandLevelCtrl.h"
#include "platform/backend/Operation.h"
#include "platform/backend/RecordJson.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "services/DailyLevelValue.h"
#include "services/SaveData.h"

namespace {

namespace fs = std::filesystem;

std::string out;
int written = 0;

void Seed(const std::string& target, const std::string& name, const std::string& bytes) {
    fs::create_directories(out + "/" + target);
    const std::string path = out + "/" + target + "/" + name;
    if (!engine::WriteFileAtomic(path, bytes.data(), bytes.size(), engine::kSharedFile)) {
        std::fprintf(stderr, "fuzz_seeds: cannot write %s\n", path.c_str());
        std::exit(1);
    }
    ++written;
}

std::string Text(const std::vector<uint8_t>& bytes) { return std::string(bytes.begin(), bytes.end()); }

std::string FileText(const std::string& path) {
    const auto bytes = engine::ReadFileBytes(path);
    if (!bytes) {
        std::fprintf(stderr, "fuzz_seeds: cannot read %s\n", path.c_str());
        std::exit(1);
    }
    return Text(*bytes);
}

// The daily level data of the guide picture's bottom rows that are sand all across.
std::vector<uint8_t> GuideRows(GameWorld& w) {
    const auto& grid = w.levels->pixelColorsDataGuide;
    const auto& palette = w.group->pixelPalette;
    const int h = grid.empty() ? 0 : static_cast<int>(grid[0].size());
    int top = h;  // the first full row from the bottom up that is not full ends the level
    for (int r = h - 1; r >= 0; --r) {
        bool full = grid.size() == static_cast<size_t>(Config::width);
        for (size_t x = 0; full && x < grid.size(); ++x) full = PaletteSearch(palette, grid[x][r]).has_value();
        if (!full) break;
        top = r;
    }
    const int rows = h - top;
    std::vector<uint8_t> level;
    for (int p = 0; p < Config::width / 2; ++p)
        for (int r = top; r < h; ++r)
            level.push_back(static_cast<uint8_t>(PaletteSearch(palette, grid[2 * p][r])->code() * 16 +
                                                 PaletteSearch(palette, grid[2 * p + 1][r])->code()));
    if (rows == 0) std::fprintf(stderr, "fuzz_seeds: the guide picture has no full row\n");
    return level;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: fuzz_seeds OUT\n");
        return 2;
    }
    out = argv[1];
    engine::Log::SetQuiet(true);
    const engine::Resources assets;

    std::string folder = (fs::temp_directory_path() / "sandwell-seeds-XXXXXX").string();
    if (!::mkdtemp(folder.data())) return 1;
    {
        GameWorld w({1, folder, {}});
        if (!w.ok()) {
            std::fprintf(stderr, "fuzz_seeds: %s\n", w.error().c_str());
            return 1;
        }
        w.Step(0);

        w.levels->CreateGuideLevel();
        Seed("snapshot", "guide", Text(w.logic->GetCurLevelData()));
        for (const int day : {1, 2, 3}) {
            w.logic->ClearStage();
            w.account.curDataTime = {2026, 1, day};
            w.levels->CreateNewLevel();
            Seed("snapshot", "daily-" + std::to_string(day), Text(w.logic->GetCurLevelData()));
        }
        w.logic->ClearStage();

        const std::vector<uint8_t> level = GuideRows(w);
        Seed("daily_value", "guide-rows", "L" + Text(level));
        Seed("daily_value", "guide-value", "V" + DailyLevelValue::Encode(level));

        // A daily game a few seconds in, with a skill in its bag, saved (its built-in level
        // gives the record Static cells beside the snapshot).
        w.account.curDataTime = {2026, 3, 3};
        w.logic->GameStart(Config::GameType::Daily, false);
        w.logic->AddSkill(10001);
        for (int k = 0; k < 300; ++k) w.Step(1.0f / 60.0f);
        if (!SaveData::SaveDataCreate(Config::GameType::Daily)) return 1;
        const std::string save = FileText(folder + "/sdDaily");
        Seed("save_file", "file", "F" + save);
        Seed("save_file", "cipher", "C" + save);
        Seed("save_file", "record",
             "J" + SaveData::Decrypt(save, build_settings::kSaveKey, build_settings::kSaveIv).value_or(""));
        w.prefs.SetFloat("bgmVolume", 0.5f);
        w.prefs.SetInt("hapticsOpen", 1);
        w.prefs.SetString("isFirstLogin", "no");
        Seed("prefs", "prefs", FileText(folder + "/prefs.json"));
    }
    fs::remove_all(folder);

    for (const char* image : {"levels/guide.png", "levels/daily_0.png", "levels/daily_1.png",
                              "levels/daily_2.png", "levels/digits.png", "images/palette.png",
                              "images/shape_t.png"})
        Seed("level_image", fs::path(image).filename().string(), FileText(assets.FullPath(image)));
    Seed("item_table", "item_tbitem", FileText(assets.FullPath("DataTable/item_tbitem.json")));
    const std::pair<backend::Operation, backend::Json> requests[] = {
        {backend::Operation::UpdateUserTitleDisplayName, backend::ToJson(backend::UpdateUserTitleDisplayNameRequest{"Sandy"})},
        {backend::Operation::GetTitleData, backend::ToJson(backend::GetTitleDataRequest{{"VersionCode"}})},
        {backend::Operation::UpdateUserData, backend::ToJson(backend::UpdateUserDataRequest{{{"PlayerData", "{}"}}, {}})},
        {backend::Operation::UpdatePlayerStatistics,
         backend::ToJson(backend::UpdatePlayerStatisticsRequest{{{"high_score_all_time", 880}}})},
        {backend::Operation::GetLeaderboard, backend::ToJson(backend::GetLeaderboardRequest{"high_score_all_time", 0, 10})},
        {backend::Operation::ConsumeItems, backend::ToJson(backend::ConsumeItemsRequest{{{"i-1", 1}}, {}})},
        {backend::Operation::UnlockContainerItem, backend::ToJson(backend::UnlockContainerItemRequest{"20001"})},
        {backend::Operation::ReportAdActivity,
         backend::ToJson(backend::ReportAdActivityRequest{"p", "r", backend::AdActivity::Start})},
        {backend::Operation::WritePlayerEvent,
         backend::ToJson(backend::WritePlayerEventRequest{"VORNE_STEP", {{"VORNE_STEP_Step", "MainMenu"}}})},
    };
    for (const auto& [op, request] : requests)
        Seed("service_request", backend::OperationName(op), std::string(1, static_cast<char>(op)) + backend::DumpJson(request));
    std::printf("fuzz_seeds: %d seeds in %s\n", written, out.c_str());
    return 0;
}
