/*
 * Fetches the level of the day and keeps the player's daily tries, which live in one JSON record
 * in the backend's user data. Each change reads the record first, applies it to today's counters
 * in player_, and writes the whole record back. The read and the write are joined by
 * parts_.compound, whose generation keeps late answers out of newer operations. A start that also
 * consumes items sends the record inside the consume request instead, and remembers that request
 * so a failed start can be sent again.
 */
#include "online/DailyChallenge.h"

#include <algorithm>
#include <limits>
#include <utility>

#include "online/BackendCalls.h"
#include "online/CompoundWait.h"
#include "online/DailyRecord.h"
#include "online/DateTimeText.h"
#include "online/GameLinks.h"
#include "online/PlayerInventory.h"
#include "online/PlayerTelemetry.h"
#include "online/RemoteConfig.h"
#include "online/ServerTime.h"
#include "platform/engine/Log.h"

using backend::BackendClient;
using backend::BackendError;
using Code = Config::ErrorCode;
using engine::Log;

DailyChallenge::DailyChallenge(Parts parts) : parts_(parts), player_(parts.inventory.player) {
    // A consumption that went through settles a daily start that failed before it.
    parts_.inventory.onConsumed = [this] { failedDailyStart_.reset(); };
}

void DailyChallenge::GetDailyLevelData(DailyLevelDataCallback callBack) {
    const DateTime& today = parts_.time.curDataTime;
    // Two keys are asked for: one with the year and one with only month and day. The second can
    // serve the same day of each year, and the first wins when both exist.
    const std::string precise = DateTimeText::Format(today, "yyyy-MM-dd");
    const std::string uncertain = DateTimeText::Format(today, "MM-dd");
    // The general settings travel in the same request, so one answer refreshes them along with the
    // level.
    std::vector<std::string> keys = RemoteConfig::CreateNormalDataKey();
    keys.push_back(precise);
    keys.push_back(uncertain);
    parts_.calls.Send(
        &BackendClient::GetTitleData, backend::GetTitleDataRequest{std::move(keys)},
        [this, callBack, precise, uncertain](const backend::GetTitleDataResult& r) {
            parts_.remote.SetGameNormalData(r.Data);
            auto it = r.Data.find(precise);
            if (it == r.Data.end()) it = r.Data.find(uncertain);
            if (it == r.Data.end()) {
                // Success without a level tells the caller that the day has none of its own;
                // CommonError is kept for a failed request.
                if (callBack) callBack(Code::Success, std::nullopt);
                return;
            }
            std::string why;
            std::optional<std::vector<uint8_t>> level;
            // The reader is an optional hook. Without it a configured level takes the same path as
            // an unreadable one, with its own reason in why.
            if (parts_.links.readDailyLevel)
                level = parts_.links.readDailyLevel(it->second, why);
            else
                why = "no reader of daily levels was given";
            if (!level) {
                // A level the maker got wrong: the built-in level stands in, and the fault is
                // reported so it gets mended.
                const std::string fault = "the daily level \"" + it->first + "\" cannot be read: " + why;
                Log::Error(fault);
                parts_.telemetry.GameErrorEvent(fault);
                if (callBack) callBack(Code::Success, std::nullopt);
                return;
            }
            if (callBack) callBack(Code::Success, std::move(*level));
        },
        [this, callBack](const BackendError& e) {
            parts_.calls.PlayFabErrorCommon(e, true, true);
            if (callBack) callBack(Code::CommonError, std::nullopt);
        });
}

void DailyChallenge::GetPlayerData(UserDataCallback callBack, const std::string& key) {
    Log::Info("GetPlayerData Start");
    parts_.calls.Send(&BackendClient::GetUserData, backend::GetUserDataRequest{{key}},
                      [callBack](const backend::GetUserDataResult& r) {
                          Log::Info("GetPlayerData End");
                          // The pointer leads to the answer of this call. The callbacks in this
                          // class read it before they return and do not keep it.
                          if (callBack) callBack(Code::Success, &r);
                      },
                      [this, callBack](const BackendError& e) {
                          // The dialog is opened and the loading indicator hidden before the
                          // callback hears of the error, so callers can simply return on a code
                          // other than Success.
                          parts_.calls.PlayFabErrorCommon(e, true, true);
                          if (callBack) callBack(Code::CommonError, nullptr);
                      });
}

void DailyChallenge::UpdatePlayerData(SdkCallback callBack, const std::string& key, const std::string& value) {
    Log::Info("UpdatePlayerData Start");
    backend::UpdateUserDataRequest request;
    request.Data[key] = value;
    parts_.calls.Send(&BackendClient::UpdateUserData, std::move(request),
                      [callBack](const backend::UpdateUserDataResult&) {
                          Log::Info("UpdatePlayerData End");
                          if (callBack) callBack(Code::Success);
                      },
                      [this, callBack](const BackendError& e) {
                          parts_.calls.PlayFabErrorCommon(e, true, true);
                          if (callBack) callBack(Code::CommonError);
                      });
}

// Evaluated when an answer is handled, not when the request is sent, so the day is the one
// curDataTime holds at that moment.
std::string DailyChallenge::TodayKey() const { return DailyRecord::DateKey(parts_.time.curDataTime); }

// Replaces the record in memory only when the answer holds one that parses. On false the old value
// stays, which may be empty, so callers create an object before they write counters into it.
bool DailyChallenge::TakeRecord(const backend::GetUserDataResult& result) {
    const auto it = result.Data.find(DailyRecord::kUserDataKey);
    if (it == result.Data.end()) return false;
    auto record = DailyRecord::Parse(it->second.Value);
    if (!record) {
        Log::Warning("the daily tries record is not a JSON object; it starts afresh today");
        return false;
    }
    player_.playerDataJson = std::move(*record);
    return true;
}

std::string DailyChallenge::RecordText() const {
    // The record must exist here, since it is dereferenced unchecked. By default dump throws on
    // invalid UTF-8; the replace handler substitutes such bytes, so a damaged string in the record
    // cannot stop the write. The -1 gives compact text without line breaks.
    return player_.playerDataJson->dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

void DailyChallenge::WriteRecord(SdkCallback done) {
    UpdatePlayerData(std::move(done), DailyRecord::kUserDataKey, RecordText());
}

void DailyChallenge::GetPlayerDataJson(SdkCallback callback) {
    GetPlayerData(
        [this, callback](Code code, const backend::GetUserDataResult* result) {
            // Loading comes before the callback because it may add a wait to the compound
            // operation, and that must be counted before the caller reacts to the answer.
            if (code == Code::Success && result) LoadPlayerDataJson(*result);
            if (callback) callback(code);
        },
        DailyRecord::kUserDataKey);
}

void DailyChallenge::LoadPlayerDataJson(const backend::GetUserDataResult& result) {
    const std::string today = TodayKey();
    if (TakeRecord(result)) {
        const auto left = DailyRecord::Today(*player_.playerDataJson, DailyRecord::kLeft, today);
        const auto add = DailyRecord::Today(*player_.playerDataJson, DailyRecord::kAdd, today);
        if (left) player_.leftCount = *left;
        if (add) player_.addCount = *add;
        // Today's record is complete only with both counters. If just one is there, the value
        // taken above is overwritten below and both start again.
        if (left && add) return;
    }
    // A new day (or a record without today's counters): today starts with the base tries.
    if (!player_.playerDataJson) player_.playerDataJson = DailyRecord::Json::object();
    DailyRecord::Replace(*player_.playerDataJson, DailyRecord::kLeft, today, Config::DailyCount);
    DailyRecord::Replace(*player_.playerDataJson, DailyRecord::kAdd, today, 0);
    player_.addCount = 0;
    player_.leftCount = Config::DailyCount;
    // The extra write joins the operation that is running: a waitCount of 1 becomes 2, and the
    // write's finish takes it back to 1. Raising the count before sending keeps the operation from
    // completing too early. The result code is ignored, so a failed write, already reported by
    // UpdatePlayerData, does not hold the operation up.
    ++parts_.compound.waitCount;
    const int generation = parts_.compound.generation();
    WriteRecord([this, generation](Code) { parts_.compound.FinishOf(generation); });
}

// Takes one try in memory and returns false when none is left; sending the record is up to the
// caller. A stored 2 becomes 1, a stored 0 is refused, and a day without a counter starts at
// Config::DailyCount - 1, because this start already uses one of the base tries.
bool DailyChallenge::UseDailyTry(const backend::GetUserDataResult& result) {
    const std::string today = TodayKey();
    std::optional<int32_t> left;
    if (TakeRecord(result)) left = DailyRecord::Today(*player_.playerDataJson, DailyRecord::kLeft, today);
    if (left) player_.leftCount = *left;
    // leftCount has been set to 0 by now, so the player's counter is right even though the start
    // is refused.
    if (left && *left == 0) return false;
    if (left) {
        --player_.leftCount;
        DailyRecord::Replace(*player_.playerDataJson, DailyRecord::kLeft, today, player_.leftCount);
    } else {
        if (!player_.playerDataJson) player_.playerDataJson = DailyRecord::Json::object();
        DailyRecord::Replace(*player_.playerDataJson, DailyRecord::kLeft, today, Config::DailyCount - 1);
        DailyRecord::Replace(*player_.playerDataJson, DailyRecord::kAdd, today, 0);
        player_.addCount = 0;
        player_.leftCount = Config::DailyCount - 1;
    }
    return true;
}

void DailyChallenge::StartDailyCount(SdkCallback callBack) {
    // The two parts are the read and the write. callBack is copied rather than moved, because the
    // refusal below calls it directly with ConutNot.
    const int generation = parts_.compound.Begin(2, callBack);
    GetPlayerData(
        [this, callBack, generation](Code code, const backend::GetUserDataResult* result) {
            if (code != Code::Success || !result) return;  // ends at the error dialog
            if (!UseDailyTry(*result)) {
                // No try left: nothing is written, and the compound operation is over.
                if (generation == parts_.compound.generation()) parts_.compound.waitCallBack = nullptr;
                if (callBack) callBack(Code::ConutNot);
                return;
            }
            WriteRecord([this, generation](Code) { parts_.compound.FinishOf(generation); });
            // The read counts as finished only after the write was requested. The count goes from
            // 2 to 1 here, and the write's answer takes it to 0 and runs the callback, whichever
            // part finishes first.
            parts_.compound.FinishOf(generation);
        },
        DailyRecord::kUserDataKey);
}

// Starts a daily game that also uses up items. The try and the items go out in a single consume
// request, so there is no separate record write and no compound operation. With no goods it is the
// plain start.
void DailyChallenge::StartDailyCountWithItems(const std::vector<GoodsInfo>& goodsList, SdkCallback callBack) {
    if (goodsList.empty()) {
        StartDailyCount(std::move(callBack));
        return;
    }
    std::optional<backend::ConsumeItemsRequest> request = parts_.inventory.ConsumeRequestOf(goodsList);
    // Without a request nothing is sent and callBack is not called from here. Otherwise a matching
    // failed start is sent again, which replaces the fresh read below.
    if (!request || ResendFailedDailyStart(*request, callBack)) return;
    GetPlayerData(
        [this, request = std::move(*request), callBack](Code code, const backend::GetUserDataResult* result) mutable {
            if (code != Code::Success || !result) return;  // ends at the error dialog
            // Must be taken before UseDailyTry, which overwrites the counters and the record.
            std::function<void()> restore = CountersAsTheyAre();  // for a write that does not go through
            if (!UseDailyTry(*result)) {
                if (callBack) callBack(Code::ConutNot);
                return;
            }
            request.Data[DailyRecord::kUserDataKey] = RecordText();
            // Saved before sending, with the counters as they are after the try was taken. It
            // stays until a consumption succeeds, when onConsumed clears it. The request is copied
            // here because the next statement moves it away.
            failedDailyStart_ = FailedDailyStart{request, TodayKey(), player_.playerDataJson, player_.leftCount,
                                                 player_.addCount};
            parts_.inventory.SendConsumeItems(std::move(request), callBack, restore);
        },
        DailyRecord::kUserDataKey);
}

std::function<void()> DailyChallenge::CountersAsTheyAre() {
    // The captures are copies, so later changes to player_ do not alter what gets restored.
    return [this, record = player_.playerDataJson, left = player_.leftCount, add = player_.addCount] {
        player_.playerDataJson = record;
        player_.leftCount = left;
        player_.addCount = add;
    };
}

// Repeats a failed start when the day and the items are the same, and returns whether it did. The
// failed request may have reached the service although its answer did not. If 3 tries were left,
// the stored record may then already say 2, and a fresh read would take it to 1; sending the same
// record again writes 2.
bool DailyChallenge::ResendFailedDailyStart(const backend::ConsumeItemsRequest& request, const SdkCallback& callBack) {
    if (!failedDailyStart_ || failedDailyStart_->day != TodayKey()) return false;
    const auto sameItem = [](const backend::ConsumeItemRequest& a, const backend::ConsumeItemRequest& b) {
        return a.ItemInstanceId == b.ItemInstanceId && a.ConsumeCount == b.ConsumeCount;
    };
    const auto& items = failedDailyStart_->request.Items;
    // This form of std::equal also compares the lengths, so one item does not match two. The order
    // counts as well: the same items in another order are treated as a new start.
    if (!std::equal(items.begin(), items.end(), request.Items.begin(), request.Items.end(), sameItem)) return false;
    std::function<void()> restore = CountersAsTheyAre();
    // The counters return to the state the failed start would have left; restore puts back the
    // present ones if this attempt fails too.
    player_.playerDataJson = failedDailyStart_->record;
    player_.leftCount = failedDailyStart_->leftCount;
    player_.addCount = failedDailyStart_->addCount;
    // The stored request is not moved from, so it is still there for a further attempt.
    parts_.inventory.SendConsumeItems(failedDailyStart_->request, callBack, restore);
    return true;
}

void DailyChallenge::AddDailyCount(SdkCallback callBack) {
    // Two parts again, the read and the write, as in StartDailyCount. Nothing can be refused here,
    // so the callback is moved into the compound operation.
    const int generation = parts_.compound.Begin(2, std::move(callBack));
    GetPlayerData(
        [this, generation](Code code, const backend::GetUserDataResult* result) {
            if (code != Code::Success || !result) return;  // ends at the error dialog
            // The counters must be raised before WriteRecord, which turns the record into text at
            // once.
            AddVideoTries(*result);
            WriteRecord([this, generation](Code) { parts_.compound.FinishOf(generation); });
            parts_.compound.FinishOf(generation);
        },
        DailyRecord::kUserDataKey);
}

// Adds the tries for a watched video to both of today's counters, in player_ and in the record. A
// left of 1 and an add of 0 become 4 and 3.
void DailyChallenge::AddVideoTries(const backend::GetUserDataResult& result) {
    constexpr int32_t kVideoTries = 3;
    const std::string today = TodayKey();
    std::optional<int32_t> left, add;
    if (TakeRecord(result)) {
        left = DailyRecord::Today(*player_.playerDataJson, DailyRecord::kLeft, today);
        add = DailyRecord::Today(*player_.playerDataJson, DailyRecord::kAdd, today);
    }
    if (left) player_.leftCount = *left;
    if (add) player_.addCount = *add;
    if (left && add) {
        // Capping before the addition prevents signed overflow: a stored 2147483647 is lowered to
        // 2147483644 and ends at 2147483647 again.
        constexpr int32_t kMax = std::numeric_limits<int32_t>::max() - kVideoTries;
        player_.leftCount = std::min(player_.leftCount, kMax) + kVideoTries;
        player_.addCount = std::min(player_.addCount, kMax) + kVideoTries;
    } else {
        if (!player_.playerDataJson) player_.playerDataJson = DailyRecord::Json::object();
        // Without both counters the day starts here, so the base tries are granted along with the
        // video's, and add counts only the latter.
        player_.leftCount = Config::DailyCount + kVideoTries;
        player_.addCount = kVideoTries;
    }
    DailyRecord::Replace(*player_.playerDataJson, DailyRecord::kLeft, today, player_.leftCount);
    DailyRecord::Replace(*player_.playerDataJson, DailyRecord::kAdd, today, player_.addCount);
}
