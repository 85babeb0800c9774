// The game-over screen. For now it records each time it is opened.
#pragma once

#include <vector>

class UI_GameOverView {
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
