// Game-wide constants, shared texts, reward ids, audio paths and the enumerations every
// subsystem uses. Nothing changes them while the game runs.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "platform/engine/Math.h"

// Gathers the sizes, tables and enumerations into static members, so no instance carries state.
// The sizes are compile-time values that GameLogicMain uses for loop bounds, buffer capacity and
// speed scaling, while the strings and tables are only declared in the class and need out-of-class
// definitions. Enumerator numbers matter where code casts them: the sand tick compares a cell's
// colour bits with ColorTYPE::Static.
class Config {
public:
    Config() = default;

    // Must stay even: SandTick visits columns in pairs from both walls, 0 with 79 up to 39 with
    // 40, and would skip the middle one of an odd width.
    static constexpr int32_t width = 80;
    static constexpr int32_t height = 250;
    // Scale for pile height, not the grid's limit: groups spawn 15 rows above it, at row 175. The
    // spawn wait begins above 60 percent, row 96, and grows to 1.2 s at row 160.
    static constexpr int32_t visibleHeight = 160;
    static constexpr int32_t queNum = 3;
    static constexpr int32_t DailyCount = 2;

    static const std::string adError;
    static const std::string adErrorNoLoadToPlay;
    static const std::string adErrorInit;
    static const std::string playfabError;
    static const std::string dailyButton;
    static const std::string addCountsTips;
    static const std::string saveTips;
    static const std::string textOpen;
    static const std::string textClose;
    static const std::string textDate;
    static const std::string verionTip;
    static const std::string verionReTip;

    static const std::string rebirthAdId;
    static const std::string rewardAdId;
    static const std::string addCountAdId;
    static const std::string dailyRewardAdId;
    static const std::string newRewardAdId;
    static const std::string newRewardDaily;
    static const std::string DevReward;
    static const std::string ZenUnlockReward;

    // Indexed by the combo count capped at 4, so five entries are the minimum.
    static const std::array<std::string, 5> matchAudio;
    static const std::array<std::string, 7> GroupTypeUrl;
    static const std::array<std::string, 4> colorStr;
    static const std::array<engine::Color, 4> ColorNext;

    enum class GroupTYPE : int32_t { i = 0, j = 1, l = 2, o = 3, s = 4, t = 5, z = 6 };
    enum class ColorTYPE : int32_t {
        Yellow = 0, Green = 1, Red = 2, Purple = 3, Static = 4, Void = 5
    };
    enum class GameType : int32_t { Normal = 0, Daily = 1, Zen = 2 };
    enum class ComboType : int32_t {
        Good = 0, Great = 1, Excellent = 2, Perfect = 3, Master = 4, Max = 5
    };
    enum class SkillType : int32_t {
        None = 0,
        CircleBoom = 1,
        HorizontalBoom = 2,
        PortraitBoom = 3,
        BlockBoom = 4,
        ColorBoom = 5,
        ColorChangeYellow = 6,
        ColorChangeGreen = 7,
        ColorChangeRed = 8,
        ColorChangePurple = 9,
    };
    enum class ErrorCode : int32_t { Success = 0, CommonError = 1, NameError = 2, ConutNot = 3 };
    enum class DebugType : int32_t {
        TypeNormalSpeed = 0, TypeHighSpeed = 1, HapitcGap = 2, ColorNum = 3
    };
    enum class EventStep : int32_t {
        InitEnd = 0,
        OldUser = 1,
        NameStart = 2,
        GuideStart = 3,
        GuideStep_Rotate = 4,
        GuideStep_Move = 5,
        GuideStep_Down = 6,
        GuideStep_Hold = 7,
        GuideStep_Combo = 8,
        GuideStep_End = 9,
        Game_Finish_Abandon = 10,
        // Sent when a game ends with a rebirth still on offer; otherwise GameOver sends
        // Game_Finish_Over_2ed.
        Game_Finish_Over = 11,
        Game_Abandon_Rebirth = 12,
        Game_AD_Rebirth = 13,
        Game_AD_Rebirth_End = 14,
        Game_Use_SKill__ = 15,
        Game_Finish_Over_2ed = 16,
        Game_Finish_Abandon_2 = 17,
        MainMenu = 18,
        Game_NewGift__ = 19,
        Game_Normal = 20,
        Game_Daily = 21,
        MainMenu2 = 22,
        Game_Start_Three = 23,
    };

    // "#rrggbb" (alpha 1) or "#rrggbbaa". Empty gives opaque white; anything else that does
    // not parse logs "Invalid hex color format: " + hex and gives opaque white as well.
    static engine::Color HexToColor(std::string_view hex);
};
