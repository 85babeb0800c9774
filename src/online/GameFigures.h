// A game's figures as the telemetry reports them (at its end, when it is saved or resumed,
// and when its score fails the check). The play statistics keep them as the game goes.
#pragma once

#include <cstdint>
#include <map>
#include <string>

struct GameFigures {
    float playTimeSec = 0;
    int32_t playtimeMin = 0;
    int32_t score = 0;
    int32_t matchTimes = 0;
    float matchPreMinFloat = 0;
    int32_t matchPreMinInt = 0;
    int32_t useItemTimes = 0;
    bool usedReborn = false;
    bool abandonGame = false;
    bool beCatch = false;
    bool isDaily = false;
    bool isZenMode = false;
    std::string gameGuid;
    // Chains by length: "clears in the chain - 1" -> number of such chains.
    std::map<std::string, int32_t> matchComboTimes;
    // Grains cleared by index of the clear within its chain ("0" = first after a landing).
    std::map<std::string, int32_t> matchComboBlockNum;
};
