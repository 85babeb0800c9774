// The rebirth offer after a game over. For now it records each time it is opened.
#pragma once

#include <vector>

class UI_ConformRebornView {
public:
    struct Opening {
        bool isDailyChallenge;
        int score;
    };

    // Opens the window with the game's mode and final score.
    static void SetInfo(bool isDailyChallenge, int score);
    static const std::vector<Opening>& Openings() { return openings_; }
    static void ClearRecord() { openings_.clear(); }

private:
    static inline std::vector<Opening> openings_;
};
