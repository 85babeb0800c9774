/*
 * Registers one listener for each event id from 0 to ELittleBoom by expanding an index sequence at
 * compile time, and removes the same set on destruction.
 */
#include "app/BusTap.h"

#include <utility>

namespace {

// Holds while ELittleBoom is the last id; a new id after it would get no listener.
constexpr size_t kEventCount = static_cast<size_t>(ENotificationMsgType::ELittleBoom) + 1;

}  // namespace

template <size_t... I>
void BusTap::ForAll(bool add, std::index_sequence<I...>) {
    NotificationCenter& bus = NotificationCenter::Get();
    (
        [&] {
            constexpr auto k = static_cast<ENotificationMsgType>(I);
            const auto listener = NotificationListener::Of<&BusTap::On<k>>(this);
            if (add) bus.AddEventListener(k, listener);
            else bus.RemoveEventListener(k, listener);
        }(),
        ...);
}

BusTap::BusTap(Handler handler) : handler_(std::move(handler)) {
    ForAll(true, std::make_index_sequence<kEventCount>{});
}

BusTap::~BusTap() { ForAll(false, std::make_index_sequence<kEventCount>{}); }

const char* BusTap::Name(ENotificationMsgType type) {
    // Indexed by the id's numeric value, so the order must follow the enum.
    static constexpr const char* kNames[kEventCount] = {
        "EGroupDone", "EGameOver", "EScoreChange", "EGroupCreate", "EGroupHold",
        "EGameStart", "EADLoad",   "EADReward",    "EMatch",       "EBoom",
        "ERebirth",   "EGuidePos", "EScoreAdd",    "ELittleBoom"};
    const auto i = static_cast<size_t>(type);
    return i < kEventCount ? kNames[i] : "unknown";
}
