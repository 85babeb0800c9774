#include "services/GameRoot.h"

#include "game/Config.h"
#include "game/GameLogicMain.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

void GameRoot::Awake() {
    inst = this;
}

void GameRoot::OnDestroy() {
    if (inst == this) inst = nullptr;
}

bool GameRoot::StartUp() {
    inst = this;
    targetFrameRate = 60;

    std::string error;
    const Tables::Loader loader = [this](const std::string& file, std::string& loadError) {
        return LoadByteBuf(file, loadError);
    };
    if (!gameDataTable.Load(loader, error)) {
        // Without the item table no screen can show the player's items: stop here.
        startupError = "cannot load the item table: " + error;
        engine::Log::Error(startupError);
        return false;
    }

    // The UI package and the splash screen come with the screens; until then the request is
    // recorded and the first game starts straight away.
    splashRequested = true;
    engine::Log::Info("GameRoot: open UI_SplashView");
    logicIns->GameStart(Config::GameType::Normal, false);
    return true;
}

std::optional<nlohmann::json> GameRoot::LoadByteBuf(const std::string& file) const {
    std::string error;
    return LoadByteBuf(file, error);
}

std::optional<nlohmann::json> GameRoot::LoadByteBuf(const std::string& file,
                                                    std::string& error) const {
    const std::string path = "DataTable/" + file + ".json";
    const std::optional<std::string> text = resources ? resources->LoadText(path) : std::nullopt;
    if (!text) {
        error = "File not found: " + file;
        engine::Log::Error(error);
        return std::nullopt;
    }
    // The parser reports its errors by exception; it is caught here and never leaves.
    try {
        return nlohmann::json::parse(*text);
    } catch (const nlohmann::json::parse_error& e) {
        error = path + " is not valid JSON: " + e.what();
        engine::Log::Error(error);
        return std::nullopt;
    }
}
