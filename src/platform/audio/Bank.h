// The sound bank: every event path the game plays, with its sound and settings, read from a
// JSON file such as assets/audio/bank.json:
//   {"events": {"event:/done": {"file": "done.wav", "loop": false, "volume": 0.9,
//                               "fadeOut": 0.05,
//                               "parameters": {"pitch": {"min": 0.5, "max": 2,
//                                                        "default": 1, "affects": "pitch"}}}}}
// Sound files are relative to the bank's folder. A parameter affects "volume" (a gain
// factor), "pitch" (a playback-rate factor) or nothing ("none", kept for the game to read).
#pragma once

#include <map>
#include <memory>
#include <string>

#include "platform/audio/Sound.h"

namespace audio {

struct ParameterDescription {
    enum class Affects { None, Volume, Pitch };
    float min = 0, max = 1, defaultValue = 0;
    Affects affects = Affects::None;
};

struct EventDescription {
    std::string path;
    std::string file;
    bool loop = false;
    float volume = 1;
    float fadeOut = 0;  // seconds of a stop that allows fading out
    std::map<std::string, ParameterDescription> parameters;
    std::shared_ptr<const Sound> sound;
};

class Bank {
public:
    // Replaces the events with those of the file. Every problem is logged: an unreadable or
    // malformed file leaves the bank empty and returns false; a bad entry or a sound file that
    // cannot be read drops that event only (and returns false too).
    bool Load(const std::string& path);

    // nullptr for an unknown path.
    std::shared_ptr<const EventDescription> Find(const std::string& path) const;
    const std::map<std::string, std::shared_ptr<const EventDescription>>& events() const {
        return events_;
    }

private:
    std::map<std::string, std::shared_ptr<const EventDescription>> events_;
};

}  // namespace audio
