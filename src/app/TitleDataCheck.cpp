/*
 * Looks the key up in a table that pairs it with a form, runs that form's reader on the value, and
 * turns a refusal into a message. A key without a row passes with any value, so a new key the game
 * parses stays unchecked until it gets one.
 */
#include "app/TitleDataCheck.h"

#include <functional>
#include <string_view>
#include <utility>

#include "online/TitleValue.h"
#include "platform/engine/UrlOpener.h"

namespace {

// `expected` is dropped into the sentence "must be ..., not ...", so it has to read as a noun
// phrase.
struct Form {
    const char* expected;
    std::function<bool(std::string_view)> accepts;
};

const Form kWholeNumber{"a whole number such as 1000",
                        [](std::string_view v) { return TitleValue::Int(v).has_value(); }};
const Form kNumber{"a number with a point as decimal separator, such as 2.5",
                   [](std::string_view v) { return TitleValue::Float(v).has_value(); }};
// Only whether the reader yields a result counts, not the result itself: testing the value would
// refuse a valid "false".
const Form kSwitch{"true or false", [](std::string_view v) { return TitleValue::Bool(v).has_value(); }};
const Form kDateTime{"a date-time such as 2024-01-01 00:00:00",
                     [](std::string_view v) { return TitleValue::Date(v).has_value(); }};
const Form kWebAddress{"an http or https address",
                       [](std::string_view v) { return engine::UrlOpener::IsWebAddress(v); }};

// The start-up keys and the game-data keys, with the reader the game uses for each;
// "OpenBanner" and "VersionConfig" are text.
const std::pair<const char*, const Form*> kForms[] = {
    {"VersionCode", &kWholeNumber},
    {"VersionMin", &kWholeNumber},
    {"VersoinRecommend", &kWholeNumber},
    {"DownLoadURL", &kWebAddress},
    {"UnlockZenTime", &kDateTime},
    {"SpeedAdd", &kNumber},
    {"BeginSpeed", &kNumber},
    {"HighSpeed", &kNumber},
    {"ZenSpeed", &kNumber},
    {"MaxSpeed", &kNumber},
    {"BeginToHighMatchNumber", &kWholeNumber},
    {"ScorePowNum", &kNumber},
    {"MatchSpeed", &kNumber},
    {"MatchSpeedTime", &kNumber},
    {"SandBeginSpeed", &kNumber},
    {"SandMaxSpeed", &kNumber},
    {"EnableWritePlayerEvent", &kSwitch},
    {"EnableUpdatePlayerStatistics", &kSwitch},
};

}  // namespace

std::string TitleDataCheck::Fault(const std::string& key, const std::string& value) {
    // Keys are compared by content, exactly and with case. Each has a single row, so at most one
    // form is tried.
    for (const auto& [name, form] : kForms)
        if (key == name && !form->accepts(value))
            return "the title data \"" + key + "\" must be " + form->expected + ", not " + TitleValue::Shown(value);
    return {};
}
