// Letter-by-letter entrance of a text: each letter pops in (scale, lift and alpha) a little
// after the one before it; optionally the whole text floats up and fades after a while.
// The renderer asks it for the look of every letter when it draws the text.
#pragma once

#include <string_view>

namespace engine {

struct GlyphLook {
    float scale = 1;
    float alpha = 1;
    float lift = 0;  // upward shift as a fraction of the text size
};

class TextAnimator {
public:
    float letterDelay = 0.045f;    // between the starts of two letters
    float letterDuration = 0.25f;  // one letter's entrance
    float holdTime = -1;           // shown this long after the entrance; negative: stays
    float exitDuration = 0.35f;

    // Starts the entrance of a text of `letters` letters.
    void Play(int letters);
    void Play(std::string_view utf8) { Play(CountLetters(utf8)); }
    // Letters (code points) of a UTF-8 text.
    static int CountLetters(std::string_view utf8);
    void Stop() { playing_ = false; }
    void Update(float dt);

    // True from Play until the exit has ended (never for a text that stays).
    bool playing() const { return playing_; }
    // True once played and until the exit has ended.
    bool visible() const { return played_ && playing_; }
    float time() const { return time_; }
    float EntranceEnd() const;
    GlyphLook Letter(int index) const;

private:
    int letters_ = 0;
    float time_ = 0;
    bool playing_ = false;
    bool played_ = false;
};

}  // namespace engine
