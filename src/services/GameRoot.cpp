#include "services/GameRoot.h"

#include "game/Config.h"
#include "online/AccountSDK.h"
#include "online/ScreenRequests.h"
#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"
#include "platform/engine/Utf8.h"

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

    // The UI package: a screen that could not find its parts would be half drawn, so a
    // package that does not serve stops the start-up here.
    if (!resources || !screens || !screens->LoadScreens(*resources, &error)) {
        const std::string why = !resources ? "no resources" : !screens ? "no screens" : error;
        startupError = "cannot load the UI: " + why;
        engine::Log::Error(startupError);
        return false;
    }

    // The splash screen plays its intro and runs the login; everything else follows from it.
    engine::Log::Info("GameRoot: open UI_SplashView");
    if (!screens->OpenSplash()) {
        startupError = "cannot open the splash screen";
        engine::Log::Error(startupError);
        return false;
    }
    return true;
}

std::string GameRoot::NameFromNickname(const std::string& nickname) {
    // Whole UTF-8 characters other than control and format characters, as many as leave room
    // for the name's number.
    std::string name;
    size_t count = 0;
    for (size_t i = 0; i < nickname.size() && count < static_cast<size_t>(AccountSDK::kMaxTypedName);) {
        const size_t start = i;
        const long cp = engine::NextUtf8(nickname, i);
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0) || engine::IsFormatCharacter(cp)) continue;
        name.append(nickname, start, i - start);
        ++count;
    }
    if (count < 3) name += "_player";  // the backend takes 3 characters at least
    return name;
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
