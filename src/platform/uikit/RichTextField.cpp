/*
 * Splits marked-up text into the plain letters and a list of runs, each with one colour and size.
 * A run stores only its end in the shown text and begins where the one before it ended. A stack
 * holds the open looks, with the field's own style at the bottom, never popped.
 * "a[size=48]b[/size]c" gives "abc" with runs ending at 1, 2 and 3.
 */
#include "platform/uikit/RichTextField.h"

#include <charconv>

namespace uikit {

namespace {

bool ParseHexColor(std::string_view s, Color* out) {
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#') return false;
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 1, k = 0; i + 1 < s.size(); i += 2, ++k) {
        unsigned v = 0;
        const auto r = std::from_chars(s.data() + i, s.data() + i + 2, v, 16);
        // "4g" parses as 4 without an error, so the end pointer is checked too. With six digits
        // the alpha stays 1.
        if (r.ec != std::errc() || r.ptr != s.data() + i + 2) return false;
        c[k] = static_cast<float>(v) / 255.0f;
    }
    *out = {c[0], c[1], c[2], c[3]};
    return true;
}

}  // namespace

void RichTextField::MakeRuns(const std::string& source, std::string& shown,
                             std::vector<TextRun>& runs) const {
    shown.clear();
    runs.clear();
    struct Look {
        Color color;
        float size;
        bool isColor;  // opened by a colour tag (else a size tag)
    };
    std::vector<Look> stack{{style_.color, style_.fontSize, true}};
    // The letters since the last change of look form one run.
    const auto endRun = [&] {
        const size_t from = runs.empty() ? 0 : runs.back().end;
        // Tags side by side add no letters between them, so no empty run arises.
        if (shown.size() > from) runs.push_back({shown.size(), stack.back().color, stack.back().size});
    };
    for (size_t i = 0; i < source.size();) {
        const size_t close = source[i] == '[' ? source.find(']', i) : std::string::npos;
        const std::string_view tag = close == std::string::npos
                                         ? std::string_view{}
                                         : std::string_view(source).substr(i + 1, close - i - 1);
        Color color;
        int size = 0;
        const auto [sizeEnd, sizeError] =
            tag.size() > 5 ? std::from_chars(tag.data() + 5, tag.data() + tag.size(), size)
                           : std::from_chars_result{nullptr, std::errc::invalid_argument};
        if (tag.substr(0, 6) == "color=" && ParseHexColor(tag.substr(6), &color)) {
            endRun();
            stack.push_back({color, stack.back().size, true});
        } else if (tag.substr(0, 5) == "size=" && sizeError == std::errc() &&
                   sizeEnd == tag.data() + tag.size() && size > 0 && size <= 500) {
            endRun();
            // A tag changes one property and copies the other from the look around it.
            stack.push_back({stack.back().color, static_cast<float>(size), false});
        } else if ((tag == "/color" || tag == "/size") && stack.size() > 1 &&
                   stack.back().isColor == (tag == "/color")) {
            endRun();
            stack.pop_back();
        } else {
            // Moves on by one byte only, so a tag inside the rejected text is still found: in
            // "[[size=48]" the first bracket is shown and the second opens the tag.
            shown += source[i++];  // not markup: shown as it stands
            continue;
        }
        i = close + 1;
    }
    endRun();
    // Text without letters still gets one run, carrying the base look.
    if (runs.empty()) runs.push_back({0, style_.color, style_.fontSize});
}

}  // namespace uikit
