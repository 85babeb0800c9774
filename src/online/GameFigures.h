// A game's figures as the telemetry reports them (at its end, when it is saved or resumed,
// and when its score fails the check): filled by the play statistics, with the version of
// the tuning values it was played under.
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
    int32_t versionCode = 0;
    std::string versionConfig;
    bool beCatch = false;
    bool isDaily = false;
    bool isZenMode = false;
    std::string gameGuid;
    std::map<std::string, int32_t> matchComboTimes;
    std::map<std::string, int32_t> matchComboBlockNum;
};
