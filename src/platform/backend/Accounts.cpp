/*
 * Stores player accounts as rows of one table and checks display names. The lookups share one
 * column list and one row reader, and differ in their WHERE clause. Create draws the ids itself
 * and leaves the display name and last login unset until SetDisplayName and RecordLogin fill them.
 * SetDisplayName stores what it is given, so a caller has to ask DisplayNameFault first.
 */
#include "platform/backend/Accounts.h"

#include "platform/backend/RandomId.h"
#include "platform/engine/Utf8.h"

namespace backend {

namespace {

// Read takes the columns by number, so a change of order here needs the same change there.
constexpr const char* kColumns =
    "SELECT id, playfab_id, custom_id, entity_id, display_name, created_ms, last_login_ms FROM accounts ";

Account Read(const Statement& q) {
    Account a;
    a.id = q.Int(0);
    a.playFabId = q.Text(1);
    a.customId = q.Text(2);
    a.entityId = q.Text(3);
    if (!q.IsNull(4)) a.displayName = q.Text(4);
    a.created = q.Int(5);
    if (!q.IsNull(6)) a.lastLogin = q.Int(6);
    return a;
}

// Decodes one UTF-8 code point at `i`, advancing it; -1 for a malformed sequence.
long NextCodePoint(const std::string& s, size_t& i) {
    // The lead byte gives the length and the top bits, and each further byte adds six: E2 82 AC
    // starts with 2, becomes 0x82, then 0x20AC. The caller makes sure that `i` is inside the
    // string.
    const auto b0 = static_cast<unsigned char>(s[i++]);
    if (b0 < 0x80) return b0;
    int extra = 0;
    long cp = 0, min = 0;
    if ((b0 & 0xE0) == 0xC0) extra = 1, cp = b0 & 0x1F, min = 0x80;
    else if ((b0 & 0xF0) == 0xE0) extra = 2, cp = b0 & 0x0F, min = 0x800;
    else if ((b0 & 0xF8) == 0xF0) extra = 3, cp = b0 & 0x07, min = 0x10000;
    else return -1;
    for (int k = 0; k < extra; ++k) {
        if (i >= s.size()) return -1;
        const auto b = static_cast<unsigned char>(s[i++]);
        if ((b & 0xC0) != 0x80) return -1;
        cp = (cp << 6) | (b & 0x3F);
    }
    // `min` refuses overlong forms, such as C0 80, which decodes to 0 although two bytes must mean
    // at least 0x80. Surrogates and values past the end of Unicode are refused as well.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return -1;
    return cp;
}

}  // namespace

std::optional<Account> Accounts::FindWhere(const char* where, const std::string* text, int64_t number) {
    Statement& q = db_.Prepare(std::string(kColumns) + where);
    // `where` holds exactly one placeholder; `number` counts only when `text` is null.
    if (text) q.Bind(1, *text);
    else q.Bind(1, number);
    if (!q.Step()) return std::nullopt;
    return Read(q);
}

std::optional<Account> Accounts::FindByCustomId(const std::string& customId) {
    return FindWhere("WHERE custom_id = ?", &customId, 0);
}

std::optional<Account> Accounts::FindByPlayFabId(const std::string& playFabId) {
    return FindWhere("WHERE playfab_id = ?", &playFabId, 0);
}

std::optional<Account> Accounts::FindById(int64_t id) { return FindWhere("WHERE id = ?", nullptr, id); }

std::vector<Account> Accounts::All() {
    std::vector<Account> all;
    Statement& q = db_.Prepare(std::string(kColumns) + "ORDER BY id");
    while (q.Step()) all.push_back(Read(q));
    return all;
}

Account Accounts::Create(const std::string& customId, int64_t now) {
    Account a;
    a.customId = customId;
    a.created = now;
    a.entityId = RandomHex(8);
    // A fresh random id; the unique column refuses the (unlikely) repeat, and we draw again.
    for (int attempt = 0;; ++attempt) {
        a.playFabId = RandomHex(8);
        // The tenth draw is kept even if it is taken, which bounds the loop and leaves the refusal
        // to the insert.
        if (!FindByPlayFabId(a.playFabId) || attempt > 8) break;
    }
    db_.Prepare("INSERT INTO accounts(playfab_id, custom_id, entity_id, created_ms) VALUES(?, ?, ?, ?)")
        .BindAll(a.playFabId, a.customId, a.entityId, a.created)
        .Run();
    // Read straight after the insert, before another one on this connection can change it.
    a.id = db_.LastInsertRowid();
    return a;
}

void Accounts::RecordLogin(int64_t id, int64_t now) {
    db_.Prepare("UPDATE accounts SET last_login_ms = ? WHERE id = ?").BindAll(now, id).Run();
}

void Accounts::SetDisplayName(int64_t id, const std::string& name) {
    db_.Prepare("UPDATE accounts SET display_name = ? WHERE id = ?").BindAll(name, id).Run();
}

std::string Accounts::DisplayNameFault(const std::string& name) {
    size_t count = 0;
    for (size_t i = 0; i < name.size(); ++count) {
        const long cp = NextCodePoint(name, i);
        if (cp < 0) return "the name is not well-formed UTF-8 text";
        if (cp < 0x20 || (cp >= 0x7F && cp < 0xA0)) return "the name holds a control character";
        if (engine::IsFormatCharacter(cp)) return "the name holds an invisible format character";
    }
    // Checked after the loop, when `count` covers the whole name in code points: three two-byte
    // letters count as 3, not 6. An empty name skips the loop and is refused here with 0.
    if (count < 3 || count > 25)
        return "the name has " + std::to_string(count) + " characters; 3 to 25 are allowed";
    return {};
}

}  // namespace backend
