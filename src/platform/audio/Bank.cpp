/*
 * Loads a JSON sound bank into a map from event path to description, reading each event's WAV file
 * on the way. Load checks the document, ReadEvent one event and ReadParameter one parameter; the
 * two readers return a problem as a phrase that their caller puts after the name it belongs to.
 * Find hands out shared pointers, so a description that a caller holds survives a later Load.
 */
#include "platform/audio/Bank.h"

#include <cmath>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <optional>

#include "platform/engine/Log.h"
#include "platform/engine/Resources.h"

namespace audio {

namespace {

using nlohmann::json;

std::optional<float> Number(const json& entry, const char* key, float fallback) {
    // A missing key gives the fallback, while a key with a wrong value, null included, gives
    // nullopt, so callers can tell an omission from a mistake.
    if (!entry.contains(key)) return fallback;
    const json& v = entry[key];
    if (!v.is_number() || !std::isfinite(v.get<double>())) return std::nullopt;
    return v.get<float>();
}

// Reads one parameter; an empty string on success, else what is wrong.
std::string ReadParameter(const json& p, ParameterDescription& out) {
    if (!p.is_object()) return "is not an object";
    const auto min = Number(p, "min", 0), max = Number(p, "max", 1);
    // The fallbacks take part in this test: an entry with only a "min" of 2 is refused, because
    // its max is then 1.
    if (!min || !max || *min > *max) return "needs numbers min <= max";
    const auto def = Number(p, "default", *min);
    if (!def) return "has a default that is not a number";
    out.min = *min;
    out.max = *max;
    // A default outside the range is pulled in, not refused: 5 in a range of 0 to 1 becomes 1.
    out.defaultValue = std::fmin(std::fmax(*def, *min), *max);
    const std::string affects = p.value("affects", std::string("none"));
    if (affects == "volume") {
        out.affects = ParameterDescription::Affects::Volume;
    } else if (affects == "pitch") {
        out.affects = ParameterDescription::Affects::Pitch;
    } else if (affects != "none") {
        return "affects \"" + affects + "\" (volume, pitch or none)";
    }
    return {};
}

// Reads one event; an empty string on success, else what is wrong.
std::string ReadEvent(const json& e, const std::filesystem::path& folder, EventDescription& out) {
    if (!e.is_object()) return "is not an object";
    if (!e.contains("file") || !e["file"].is_string()) return "has no \"file\"";
    out.file = e["file"].get<std::string>();
    // The type is checked first because value() throws when the key holds something other than a
    // boolean.
    if (e.contains("loop") && !e["loop"].is_boolean())
        return "has a \"loop\" that is not true/false";
    out.loop = e.value("loop", false);
    const auto volume = Number(e, "volume", 1), fade = Number(e, "fadeOut", 0);
    if (!volume || *volume < 0) return "needs a \"volume\" of 0 or more";
    if (!fade || *fade < 0) return "needs a \"fadeOut\" of 0 or more seconds";
    out.volume = *volume;
    out.fadeOut = *fade;
    if (e.contains("parameters")) {
        if (!e["parameters"].is_object()) return "has \"parameters\" that are not an object";
        for (const auto& [name, p] : e["parameters"].items()) {
            ParameterDescription desc;
            const std::string why = ReadParameter(p, desc);
            if (!why.empty()) return "parameter \"" + name + "\" " + why;
            out.parameters[name] = desc;
        }
    }
    std::string error;
    // The file name is taken relative to the bank's own folder. Loading comes last, so an entry
    // with a bad field is refused before its sound is read.
    auto sound = Sound::LoadWav((folder / out.file).string(), error);
    if (!sound) return error;
    out.sound = std::make_shared<const Sound>(std::move(*sound));
    return {};
}

}  // namespace

bool Bank::Load(const std::string& path) {
    // Cleared before anything can fail, so a failed load leaves the bank empty instead of holding
    // the old events.
    events_.clear();
    const auto bytes = engine::ReadFileBytes(path);
    if (!bytes) {
        engine::Log::Error("audio: cannot read the sound bank " + path);
        return false;
    }
    // The last argument turns exceptions off; a syntax error gives a discarded value, which the
    // next test catches.
    const json doc = json::parse(bytes->begin(), bytes->end(), nullptr, false);
    if (doc.is_discarded() || !doc.is_object() || !doc.contains("events") ||
        !doc["events"].is_object()) {
        engine::Log::Error("audio: the sound bank " + path +
                           " is not a JSON object with \"events\"");
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    bool ok = true;
    for (const auto& [eventPath, entry] : doc["events"].items()) {
        auto desc = std::make_shared<EventDescription>();
        desc->path = eventPath;
        const std::string why = ReadEvent(entry, folder, *desc);
        if (!why.empty()) {
            engine::Log::Error("audio: bank event " + eventPath + " dropped: " + why);
            // One bad event makes the result false but does not stop the loop: with one bad entry
            // in three, the other two can still be found.
            ok = false;
            continue;
        }
        events_[eventPath] = std::move(desc);
    }
    return ok;
}

std::shared_ptr<const EventDescription> Bank::Find(const std::string& path) const {
    const auto it = events_.find(path);
    // An unknown path gives null, as does an event that was dropped while loading, so callers must
    // check.
    return it == events_.end() ? nullptr : it->second;
}

}  // namespace audio
