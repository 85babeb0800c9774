// The save files: one per mode in the data folder, its fingerprint in the preferences, written
// so that a kill at any moment leaves the previous save or the new one. What a file holds is
// the record's JSON text (SaveRecordJson), encrypted (SaveCipher).

#include "services/SaveData.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "build_settings.h"
#include "online/AccountSDK.h"
#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"
#include "platform/engine/Resources.h"
#include "services/SaveCipher.h"
#include "services/SaveRecordJson.h"
#include "services/StatisticsCtrl.h"

namespace {

constexpr const char* kDamaged = "存档损毁或版本不匹配";

// A function-local static is built on first use, so it is ready whatever order the program's
// globals start in. Its pointers are plain ones that own nothing: the objects have to live until
// the context is cleared or replaced.
SaveData::Context& TheContext() {
    static SaveData::Context context;
    return context;
}

// The name goes into both the file name and the preferences key, so changing one cuts existing
// saves off from their slot. A value outside the three gives an empty string, which the slot
// operations take as "no such slot".
std::string ModeName(Config::GameType gameType) {
    switch (gameType) {
        case Config::GameType::Normal:
            return "Normal";
        case Config::GameType::Daily:
            return "Daily";
        case Config::GameType::Zen:
            return "Zen";
    }
    return {};
}

std::string FilePath(const std::string& dataDir, const std::string& mode) {
    return dataDir + "/sd" + mode;
}

// A new save is written here first; it replaces the save once its fingerprint is stored.
std::string PendingPath(const std::string& savePath) {
    // Stays in the save's own folder, because rename cannot move a file across file systems.
    return savePath + ".new";
}

std::string PrefsKey(const std::string& mode) {
    return "saveKey" + mode;
}

void RemoveFile(const std::string& path) {
    // With an error_code a failed deletion is logged and not thrown. A file that is already gone
    // is no error, so nothing is logged for it.
    std::error_code ec;
    std::filesystem::remove(path, ec);
    if (ec) engine::Log::Error("SaveData: cannot delete " + path + ": " + ec.message());
}

bool Exists(const std::string& path) {
    // The status is that of the entry itself, so a dangling link still counts as present. An entry
    // whose status cannot be read counts as absent.
    std::error_code ec;
    return std::filesystem::symlink_status(path, ec).type() != std::filesystem::file_type::not_found &&
           !ec;
}

std::optional<std::string> ReadSaveText(const std::string& path, std::string& why) {
    const auto bytes = engine::ReadFileBytes(path, SaveData::kMaxFileBytes, &why);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

// A save that a kill interrupted between writing the new file and putting it in place: once
// its fingerprint is stored it is the save and is put in place, otherwise the previous save
// still holds and the unfinished file goes.
void FinishPendingSave(const SaveData::Context& ctx, const std::string& mode) {
    const std::string path = FilePath(ctx.dataDir, mode);
    const std::string pending = PendingPath(path);
    if (!Exists(pending)) return;
    std::string why;
    const auto text = ReadSaveText(pending, why);
    // The stored fingerprint is the commit mark. If it matches the pending text, the kill fell
    // between storing it and the rename, so only the rename is left to do. If not, the entry does
    // not belong to this file. The fallback "default" does not have the form of a fingerprint, so
    // a slot without an entry matches nothing.
    if (text && SaveData::Fingerprint(*text) == ctx.prefs->GetString(PrefsKey(mode), "default")) {
        if (::rename(pending.c_str(), path.c_str()) == 0) {
            engine::Log::Info("SaveData: finished the interrupted save of the " + mode + " game");
            return;
        }
        engine::Log::Error("SaveData: cannot put " + pending + " in place: " + std::strerror(errno));
        // The pending file is kept, since by its fingerprint it is the committed save; the next
        // call tries the rename again.
        return;
    }
    engine::Log::Info("SaveData: removed an unfinished save of the " + mode + " game");
    RemoveFile(pending);
}

// The mode's save, when the slot holds a valid one. A file that fails its fingerprint is
// deleted; one that passes it but does not read back as a record is deleted with its
// fingerprint.
std::optional<SaveData> ReadValidSave(Config::GameType gameType) {
    const SaveData::Context& ctx = TheContext();
    const std::string mode = ModeName(gameType);
    if (mode.empty() || !ctx.prefs || ctx.dataDir.empty()) return std::nullopt;
    // Has to come before the look at the slot: after a kill just before the rename, a first save
    // exists only under the second name.
    FinishPendingSave(ctx, mode);
    const std::string path = FilePath(ctx.dataDir, mode);
    if (!Exists(path)) return std::nullopt;

    std::string why;
    const auto text = ReadSaveText(path, why);
    // Compared before any decryption, so a text that does not match its entry does not reach the
    // cipher or the JSON parser.
    if (!text || SaveData::Fingerprint(*text) != ctx.prefs->GetString(PrefsKey(mode), "default")) {
        engine::Log::Warning(kDamaged);
        if (!text) engine::Log::Warning("SaveData: cannot read " + path + ": " + why);
        RemoveFile(path);
        return std::nullopt;
    }
    // Set in advance for a failed decryption; if the text decrypts but is refused as a record,
    // FromJson puts its own reason here.
    why = "it cannot be decrypted";
    std::optional<SaveData> record;
    if (const auto plain =
            SaveData::Decrypt(*text, build_settings::kSaveKey, build_settings::kSaveIv))
        record = SaveData::FromJson(*plain, why);
    if (!record) {
        engine::Log::Warning(kDamaged);
        engine::Log::Warning("SaveData: the " + mode + " save is discarded: " + why);
        RemoveFile(path);
        ctx.prefs->DeleteKey(PrefsKey(mode));
    }
    return record;
}

}  // namespace

void SaveData::SetContext(Context context) {
    TheContext() = std::move(context);
    const Context& ctx = TheContext();
    // Without preferences there is no fingerprint to judge a pending file by, and without a folder
    // there is no file to look for.
    if (!ctx.prefs || ctx.dataDir.empty()) return;
    for (const auto mode : {Config::GameType::Normal, Config::GameType::Daily, Config::GameType::Zen})
        FinishPendingSave(ctx, ModeName(mode));
}

void SaveData::ClearContext(const Source* game) {
    if (TheContext().game == game) TheContext() = {};
}

bool SaveData::SaveDataCreate(Config::GameType gameType) {
    const Context& ctx = TheContext();
    const std::string mode = ModeName(gameType);
    const StatisticsCtrl* statistics = ctx.game ? ctx.game->SaveStatistics() : nullptr;
    if (mode.empty() || !statistics || !ctx.prefs) {
        engine::Log::Error("SaveData: no game to save");
        return false;
    }
    if (!ctx.game->SaveInProgress()) {
        // Saving now would replace the slot's save with an empty well.
        engine::Log::Error("SaveData: no game is running, the " + mode + " slot is left as it is");
        return false;
    }
    if (ctx.dataDir.empty()) {
        engine::Log::Error("SaveData: no data folder, nowhere to save the " + mode + " game");
        return false;
    }
    const auto text = Encrypt(ToJson(ctx.game->SaveRecord()), build_settings::kSaveKey,
                              build_settings::kSaveIv);
    if (!text) {
        engine::Log::Error("SaveData: the save key or IV has the wrong length");
        return false;
    }
    if (text->size() > kMaxFileBytes) {
        engine::Log::Error("SaveData: the " + mode + " game is too large to save");
        return false;
    }
    // One commit in three steps, so that a kill at any moment leaves the previous save or the
    // new one: the new file goes under a second name, then its fingerprint is stored (the
    // commit), then it replaces the old file. A kill between the steps is finished or undone
    // by FinishPendingSave when the slot is next read.
    const std::string path = FilePath(ctx.dataDir, mode);
    const std::string pending = PendingPath(path);
    FinishPendingSave(ctx, mode);  // whatever stands under the second name goes first
    if (!engine::WriteFileSynced(pending, text->data(), text->size())) {
        const std::string why = std::strerror(errno);
        RemoveFile(pending);
        engine::Log::Error("SaveData: cannot write " + path + ": " + why);
        return false;
    }
    const std::string key = PrefsKey(mode);
    const std::optional<std::string> oldEntry =
        ctx.prefs->HasKey(key) ? std::optional(ctx.prefs->GetString(key)) : std::nullopt;
    if (!ctx.prefs->SetString(key, Fingerprint(*text))) {
        engine::Log::Error("SaveData: cannot store the fingerprint of " + path);
        // The previous save keeps its fingerprint, in memory as on the disk.
        if (oldEntry) ctx.prefs->SetString(key, *oldEntry);
        else ctx.prefs->DeleteKey(key);
        RemoveFile(pending);
        return false;
    }
    if (::rename(pending.c_str(), path.c_str()) != 0) {
        engine::Log::Error("SaveData: cannot put " + pending + " in place: " + std::strerror(errno));
        return false;
    }
    if (ctx.account) ctx.account->GameSaveEvent(*statistics);
    return true;
}

bool SaveData::CheckSaveData(Config::GameType gameType) {
    // More than a query: this read can put a pending save in place and delete a bad one. A valid
    // save stays in its slot, and the record read from it is dropped.
    return ReadValidSave(gameType).has_value();
}

std::optional<SaveData> SaveData::LoadSaveData(Config::GameType gameType) {
    std::optional<SaveData> record = ReadValidSave(gameType);
    if (!record) return std::nullopt;
    // A save is resumed once: the fingerprint goes first, so the file is stale even if it
    // cannot be deleted.
    const Context& ctx = TheContext();
    // A record comes back only when the mode has a name and the preferences and folder are set, so
    // they are used here without another test.
    const std::string mode = ModeName(gameType);
    ctx.prefs->SetString(PrefsKey(mode), "");
    RemoveFile(FilePath(ctx.dataDir, mode));
    return record;
}

void SaveData::DelSaveData(Config::GameType gameType) {
    const Context& ctx = TheContext();
    const std::string mode = ModeName(gameType);
    if (mode.empty() || ctx.dataDir.empty()) return;
    const std::string path = FilePath(ctx.dataDir, mode);
    // The pending file has to go as well. Since the fingerprint entry stays, a committed one left
    // behind would be put in place as the save at the next read.
    for (const std::string& file : {path, PendingPath(path)})
        if (Exists(file)) RemoveFile(file);
}

std::optional<std::string> SaveData::Encrypt(std::string_view plainText, std::string_view key,
                                             std::string_view iv) {
    return SaveCipher::Encrypt(plainText, key, iv);
}

std::optional<std::string> SaveData::Decrypt(std::string_view encryptedText, std::string_view key,
                                             std::string_view iv) {
    return SaveCipher::Decrypt(encryptedText, key, iv);
}

std::string SaveData::Fingerprint(std::string_view fileText) {
    return SaveCipher::Fingerprint(fileText);
}

std::string SaveData::ToJson(const SaveData& record) {
    return SaveRecordJson::Write(record);
}

std::optional<SaveData> SaveData::FromJson(std::string_view text, std::string& why) {
    return SaveRecordJson::Read(text, why);
}
