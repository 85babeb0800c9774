/*
 * Reads and changes the key-value records of an account, and counts its updates in
 * accounts.data_version. Update checks and writes record by record, and measures the account's
 * usage before and after to apply the limits to the result. A refusal can therefore come after
 * some rows are written, so Update has to run inside a transaction that the caller rolls back when
 * it throws.
 */
#include "platform/backend/UserData.h"

#include "platform/backend/Refusal.h"

namespace backend {

namespace {

constexpr size_t kMaxKeys = 10, kMaxKeyLength = 64, kMaxValueBytes = 30000;

void CheckKey(const std::string& key) {
    if (key.empty() || key.size() > kMaxKeyLength)
        throw Refusal(ErrorCode::InvalidParams, "a user data key has 1 to 64 characters")
            .Detail("Keys", "'" + key.substr(0, kMaxKeyLength) + "'");
}

}  // namespace

int64_t UserData::Version(int64_t account) {
    Statement& q = db_.Prepare("SELECT data_version FROM accounts WHERE id = ?").BindAll(account);
    return q.Step() ? q.Int(0) : 0;
}

GetUserDataResult UserData::Get(int64_t account, const std::vector<std::string>& keys) {
    GetUserDataResult result;
    auto read = [&](Statement& q) {
        while (q.Step()) result.Data[q.Text(0)] = UserDataRecord{q.Text(1), q.Int(2)};
    };
    if (keys.empty()) {
        read(db_.Prepare("SELECT key, value, updated_ms FROM user_data WHERE account = ?").BindAll(account));
    } else {
        for (const std::string& key : keys)
            read(db_.Prepare("SELECT key, value, updated_ms FROM user_data WHERE account = ? AND key = ?")
                     .BindAll(account, key));
    }
    result.DataVersion = Version(account);
    return result;
}

UserData::Usage UserData::UsageOf(int64_t account) {
    // LENGTH counts characters for text but bytes for a blob, hence the casts: "é" in UTF-8 counts
    // as 2. SUM over no rows is NULL, which COALESCE turns into 0.
    Statement& q = db_.Prepare("SELECT COUNT(*), COALESCE(SUM(LENGTH(CAST(key AS BLOB)) + LENGTH(CAST(value AS BLOB))), 0) "
                               "FROM user_data WHERE account = ?")
                       .BindAll(account);
    Usage usage;
    if (q.Step()) usage = {q.Int(0), q.Int(1)};
    // Only one row is stepped, so the query would stay open; the reset ends it before Update goes
    // on to write.
    q.Reset();
    return usage;
}

UpdateUserDataResult UserData::Update(int64_t account, const UpdateUserDataRequest& request, int64_t now) {
    if (request.Data.size() + request.KeysToRemove.size() > kMaxKeys)
        throw Refusal(ErrorCode::InvalidParams, "at most 10 user data keys can change in one request");
    const Usage before = UsageOf(account);
    for (const auto& [key, value] : request.Data) {
        CheckKey(key);
        if (value.size() > kMaxValueBytes)
            throw Refusal(ErrorCode::InvalidParams, "a user data value holds at most 30000 bytes")
                .Detail(key, std::to_string(value.size()) + " bytes");
        db_.Prepare("INSERT INTO user_data(account, key, value, updated_ms) VALUES(?, ?, ?, ?) "
                    "ON CONFLICT(account, key) DO UPDATE SET value = excluded.value, updated_ms = excluded.updated_ms")
            .BindAll(account, key, value, now)
            .Run();
    }
    // Removals come after the writes, so a key named in both lists ends up deleted.
    for (const std::string& key : request.KeysToRemove) {
        CheckKey(key);
        db_.Prepare("DELETE FROM user_data WHERE account = ? AND key = ?").BindAll(account, key).Run();
    }
    const Usage after = UsageOf(account);
    // An account already over the limit may still shrink or stay level: from 40 keys, an update to
    // 39 or 40 passes and one to 41 is refused, as is going from 32 to 33.
    if (after.keys > kMaxKeysPerAccount && after.keys > before.keys)
        throw Refusal(ErrorCode::LimitExceeded, "an account keeps at most " + std::to_string(kMaxKeysPerAccount) +
                                                    " user data keys");
    if (after.bytes > kMaxBytesPerAccount && after.bytes > before.bytes)
        throw Refusal(ErrorCode::LimitExceeded, "an account keeps at most " + std::to_string(kMaxBytesPerAccount) +
                                                    " bytes of user data");
    // The version rises once per accepted request, however many keys it changes.
    db_.Prepare("UPDATE accounts SET data_version = data_version + 1 WHERE id = ?").BindAll(account).Run();
    return UpdateUserDataResult{Version(account)};
}

}  // namespace backend
