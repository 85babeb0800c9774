// The saved game. The first byte picks what the rest is:
//   'F': the text of a save file, put in the Normal slot with its fingerprint and read back as
//        the main menu does (check, load), then resumed;
//   'J': the JSON record inside a save file: read, written and read again (the same record),
//        then resumed;
//   any other: the text of a save file given to the cipher layer alone.
// A resumed game plays a second and is abandoned, which checks its score against its record.
#include <stdlib.h>

#include <cstdio>
#include <system_error>
#include <filesystem>

#include "FuzzWorld.h"
#include "build_settings.h"
#include "platform/engine/PlayerPrefs.h"
#include "services/SaveData.h"

namespace {

// A data folder of the run's own, removed when the run ends.
struct TempFolder {
    TempFolder() {
        path = (std::filesystem::temp_directory_path() / "sandwell-fuzz-XXXXXX").string();
        if (!::mkdtemp(path.data())) std::abort();
    }
    ~TempFolder() {
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    std::string path;
};

const std::string& DataFolder() {
    static const TempFolder folder;
    return folder.path;
}

void Resume(GameWorld& w, const SaveData& save) {
    w.logic->SetSkillBagSave(save.skillList);
    w.logic->GameStartWithSave(save, Config::GameType::Normal);
    for (int k = 0; k < 60; ++k) w.Step(1.0f / 60.0f);
    w.logic->GameAbanden();
    fuzz::Reset(w);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    GameWorld& w = fuzz::World();
    const std::string text(reinterpret_cast<const char*>(data) + 1, size - 1);
    fuzz::Reset(w);
    if (data[0] == 'F') {
        engine::PlayerPrefs prefs;  // in memory: no disk write for every input
        SaveData::SetContext({w.logic, &prefs, DataFolder(), nullptr});
        const std::string path = DataFolder() + "/sdNormal";
        std::FILE* f = std::fopen(path.c_str(), "wb");
        if (!f) std::abort();
        std::fwrite(text.data(), 1, text.size(), f);
        std::fclose(f);
        prefs.SetString("saveKeyNormal", SaveData::Fingerprint(text));
        const bool valid = SaveData::CheckSaveData(Config::GameType::Normal);
        const std::optional<SaveData> save = SaveData::LoadSaveData(Config::GameType::Normal);
        if (valid != save.has_value()) fuzz::Broken("check and load disagree");
        if (std::filesystem::exists(path)) fuzz::Broken("a read save file stays behind");
        SaveData::SetContext({w.logic, &w.prefs, {}, nullptr});
        if (save) Resume(w, *save);
    } else if (data[0] == 'J') {
        std::string why;
        const std::optional<SaveData> save = SaveData::FromJson(text, why);
        if (!save) return 0;
        const std::string json = SaveData::ToJson(*save);
        const std::optional<SaveData> again = SaveData::FromJson(json, why);
        if (!again || SaveData::ToJson(*again) != json) fuzz::Broken("a record does not read back as itself");
        Resume(w, *save);
    } else {
        const auto plain = SaveData::Decrypt(text, build_settings::kSaveKey, build_settings::kSaveIv);
        if (plain && SaveData::Encrypt(*plain, build_settings::kSaveKey, build_settings::kSaveIv) != text)
            fuzz::Broken("decrypting and encrypting again changes the text");
    }
    return 0;
}
