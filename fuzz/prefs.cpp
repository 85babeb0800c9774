// The preferences file: read, written and read again to the same text; the settings the
// game reads at start-up read as numbers whatever the file holds.
#include <string_view>

#include "platform/engine/Log.h"
#include "platform/engine/PlayerPrefs.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = (engine::Log::SetQuiet(true), true);
    (void)quiet;
    engine::PlayerPrefs prefs;
    if (!prefs.LoadText(std::string_view(reinterpret_cast<const char*>(data), size))) return 0;
    for (const char* key : {"bgmVolume", "soundVolume", "hapticsOpen", "virtualKey", "isFirstLogin",
                            "dailyTips", "saveKeyNormal"}) {
        (void)prefs.GetFloat(key, 1);
        (void)prefs.GetInt(key, 1);
        (void)prefs.GetString(key, "default");
    }
    const std::string text = prefs.ToText();
    engine::PlayerPrefs again;
    if (!again.LoadText(text) || again.ToText() != text) std::abort();
    return 0;
}
