// Frame timing, advanced by the scene at the start of every frame.
#pragma once

#include <cstdint>

namespace engine {

struct Time {
    static inline float deltaTime = 0;          // scaled seconds of this frame
    static inline float unscaledDeltaTime = 0;  // real seconds of this frame
    static inline float timeScale = 1;
    static inline float fixedDeltaTime = 0.02f;
    static inline double time = 0;                  // scaled seconds since the scene began
    // Real seconds since the scene began, as the scene's real-time clock read at the start
    // of this frame: it runs on through pauses, time scaling and frames not stepped.
    static inline double realtimeSinceStartup = 0;
    static inline int64_t frameCount = 0;

    static void Reset() {
        deltaTime = unscaledDeltaTime = 0;
        timeScale = 1;
        fixedDeltaTime = 0.02f;
        time = realtimeSinceStartup = 0;
        frameCount = 0;
    }
};

}  // namespace engine
