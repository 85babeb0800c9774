#include "app/JsonLogSink.h"

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "app/ToolArgs.h"
#include "platform/engine/Log.h"

namespace {

// The game's own log texts that are not in English, with what they say: the tool's lines
// keep the game's text as it stands and add the English beside it.
const char* EnglishOf(const std::string& text) {
    static const std::map<std::string, const char*> kTexts = {
        {"存档损毁或版本不匹配", "the save is damaged or from another version"},
        {"hold 失败失败大失败", "hold failed: no room for the held group"},
        {"重复了！", "a grain went back to the pool twice"},
        {"有问题！", "a grain in play was in no cell"},
    };
    const auto it = kTexts.find(text);
    return it == kTexts.end() ? nullptr : it->second;
}

}  // namespace

JsonLogSink::JsonLogSink(const long long& frame) {
    engine::Log::SetQuiet(true);
    engine::Log::SetSink([&frame](const engine::Log::Line& line) {
        nlohmann::ordered_json j;
        j["frame"] = frame;
        j["log"] = line.text;
        if (const char* en = EnglishOf(line.text)) j["en"] = en;
        PrintJsonLine(j);
    });
}

JsonLogSink::~JsonLogSink() {
    engine::Log::SetSink({});
}
