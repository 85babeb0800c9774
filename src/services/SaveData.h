// The saved-game record: what a running game needs to resume in the same state, and the
// static operations on the save files (one per mode, encrypted, with a fingerprint in the
// preferences so that an altered or foreign file is recognised and discarded).
#pragma once

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/Config.h"
#include "services/BockGroupType.h"
#include "services/StaticCell.h"

namespace engine {
class PlayerPrefs;
}
class AccountSDK;
class StatisticsCtrl;

struct SaveData {
    std::vector<uint8_t> levelData;  // the level snapshot of the settled sand
    int32_t score = 0;
    int32_t comboTimes = 0;
    bool canReBirth = false;
    bool waitCreateNew = false;
    std::vector<int32_t> skillList;  // item ids in the skill bag
    float playTimeSec = 0;
    int32_t playtimeMin = 0;
    int32_t matchTimes = 0;
    std::map<std::string, int32_t> matchComboTimes;
    std::map<std::string, int32_t> matchComboBlockNum;
    int32_t useItemTimes = 0;
    bool usedReborn = false;
    std::string gameGuid;
    int32_t dailyStartDay = 0;
    double normalSpeed = 27;
    int32_t ColorNum = 4;
    std::vector<BockGroupType> groupQue;  // the falling group first, when one is falling
    bool newHold = false;
    BockGroupType curGroup;
    std::optional<BockGroupType> holdGroup;
    // The settled Static grains, which levelData cannot hold (daily levels have them), in
    // cell order. Written only when there are some; a save without it has none.
    std::vector<StaticCell> staticCells;

    // A save file larger than this is damaged (a full well saves in about 80 KB).
    static constexpr size_t kMaxFileBytes = size_t{1} << 20;

    // The game a save is made of (the game loop): it fills the record that is saved.
    class Source {
    public:
        virtual ~Source() = default;
        // The game's statistics, which the save event reports; null when the game lacks
        // the parts its record is read from, and so cannot be saved.
        virtual const StatisticsCtrl* SaveStatistics() const = 0;
        // A game was started or resumed and not yet saved, abandoned or lost.
        virtual bool SaveInProgress() const = 0;
        // The running game as a record.
        virtual SaveData SaveRecord() const = 0;
    };

    // What the save operations work on, set by whoever builds the scene. An empty data
    // folder means there is nowhere to save.
    struct Context {
        const Source* game = nullptr;
        engine::PlayerPrefs* prefs = nullptr;
        std::string dataDir;
        AccountSDK* account = nullptr;
    };
    // Setting a context with a data folder finishes or undoes the saves that a kill
    // interrupted (see SaveDataCreate).
    static void SetContext(Context context);
    // Forgets the context if it belongs to `game` (its scene is going away).
    static void ClearContext(const Source* game);

    // Saves the running game into the mode's slot. False (and logged) when nothing was saved:
    // no game is in progress, or a file could not be written; the slot then keeps the save it
    // held before. A kill at any moment leaves the slot with the previous save or the new one.
    static bool SaveDataCreate(Config::GameType gameType);
    // True when the mode's slot holds a valid save. A file that fails its fingerprint or
    // cannot be read back as a record is logged and deleted.
    static bool CheckSaveData(Config::GameType gameType);
    // Reads the save and consumes it; nullopt when CheckSaveData would be false.
    static std::optional<SaveData> LoadSaveData(Config::GameType gameType);
    // Deletes the mode's save file; its fingerprint entry stays.
    static void DelSaveData(Config::GameType gameType);

    // AES-256-CBC with PKCS#7 padding; the cipher text as padded standard Base64 without line
    // breaks. nullopt for a key that is not 32 bytes, an IV that is not 16 bytes, or (when
    // decrypting) text that is not Base64 of a whole cipher text under that key.
    static std::optional<std::string> Encrypt(std::string_view plainText, std::string_view key,
                                              std::string_view iv);
    static std::optional<std::string> Decrypt(std::string_view encryptedText, std::string_view key,
                                              std::string_view iv);

    // The fingerprint of a save file's text: MD5 of the text and the salt, as 16 upper-case
    // hex pairs joined by "-".
    static std::string Fingerprint(std::string_view fileText);
    // The record as JSON text, members in the record's order.
    static std::string ToJson(const SaveData& record);
    // The record from JSON text; absent members keep their defaults. nullopt, with the
    // reason in `why`, for text that is not such a record.
    static std::optional<SaveData> FromJson(std::string_view text, std::string& why);
};
