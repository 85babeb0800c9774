// The bodies of the player events the game sends: one function per event, each giving its
// keys in the order the reports list them and its values in their formats (numbers, JSON
// true/false, "True"/"False" flag texts, journey steps by name).
#pragma once

#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/Config.h"
#include "online/GameFigures.h"
#include "online/GoodsInfo.h"

class PlayerEventBody {
public:
    using Body = nlohmann::ordered_json;
    // The version of the tuning values a game was played under.
    struct Version {
        int32_t code = 0;
        std::string config;
    };

    static Body GameInit(const std::string& packageName, const std::string& version, const std::string& channel,
                         const std::string& adId);
    static Body GameStart(const std::vector<GoodsInfo>& goodsInfo, bool isDaily, bool isZen);
    // End, save and load share the game values; the end adds the two combo maps.
    static Body GameEnd(const GameFigures& game, const Version& version);
    static Body GameSave(const GameFigures& game, const Version& version);
    static Body GameLoad(const GameFigures& game, const Version& version);
    static Body GameRebirth();
    static Body GameCheat(const GameFigures& game, const Version& version);
    static Body GameStep(const std::string& channel, const std::string& version, Config::EventStep step);
    static Body GameError(const std::string& error);
    static Body PlayeAd(const std::string& channel, const std::string& version, const std::string& adId);

    // "10001=2,10004=1,": each item id in the order of its first entry, with its count.
    static std::string GoodsCost(const std::vector<GoodsInfo>& goodsInfo);
    static const char* Flag(bool value) { return value ? "True" : "False"; }
    static const char* StepName(Config::EventStep step);
    // A 32-bit float as the JSON number of its shortest decimal form (12.3, not
    // 12.300000190734863).
    static double Number(float value);

private:
    // The first `count` of the fifteen game values, keys `prefix` + name.
    static void AddGameValues(Body& body, const std::string& prefix, const GameFigures& game, const Version& version,
                              size_t count);
};
