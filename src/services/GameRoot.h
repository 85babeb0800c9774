// The bootstrap component of the scene and the game's static root: through GameRoot::inst the
// rest of the game reaches the game logic, the audio and online facades and the item table.
// Its start-up fixes the frame rate, loads the item table and hands over to the first screen.
#pragma once

#include <cstdint>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "config/Tables.h"
#include "platform/engine/Component.h"

namespace engine {
class Resources;
}
class GameLogicMain;
class AudioComponent;
class AccountSDK;
class ScreenRequests;

class GameRoot : public engine::Component {
public:
    // The running root, set in Awake and cleared in OnDestroy; not owning.
    static inline GameRoot* inst = nullptr;

    // Reported with the telemetry events.
    std::string version = "1000";
    std::string channel = "pc_debug";

    // Siblings and assets, set by whoever builds the scene.
    GameLogicMain* logicIns = nullptr;
    AudioComponent* audioIns = nullptr;
    AccountSDK* accountSdkIns = nullptr;
    const engine::Resources* resources = nullptr;
    ScreenRequests* screens = nullptr;  // start-up loads them and opens the splash

    Tables gameDataTable;

    // Frames per second the desktop loop aims at; 0 until start-up fixes it.
    int32_t targetFrameRate = 0;
    // Why start-up stopped; empty when it went through.
    std::string startupError;

    void Awake() override;
    void OnDestroy() override;

    // The start-up sequence, run once after every component has started: frame rate 60, the
    // item table, the UI and the splash screen, which runs the login and opens the first
    // screen the player meets. When the item table or the UI package cannot be loaded it
    // logs why, stops there and returns false with startupError set.
    bool StartUp();

    // The JSON of the packed table file "DataTable/<file>.json", or none: a missing file logs
    // "File not found: <file>", a file that is not valid JSON logs what is wrong with it.
    std::optional<nlohmann::json> LoadByteBuf(const std::string& file) const;
    std::optional<nlohmann::json> LoadByteBuf(const std::string& file, std::string& error) const;

    // A name the backend takes once its number is added, made from the store nickname:
    // control and format characters and broken UTF-8 left out, at most 21 characters,
    // "_player" added to a shorter one than 3.
    static std::string NameFromNickname(const std::string& nickname);
};
