// The premium stores kept for the rows of leagues the center has not loaded.
#include "league/zor_cleagueibstores.h"

#include <cinttypes>
#include <cstdio>
#include <utility>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cleaguesettings.h"
#include "runtime/zor_bytecodec.h"
#include "runtime/zor_uuid.h"
#include "server/zor_runnerloger.h"

namespace {

// StoreSocietyGold's answers.
constexpr int32_t kStoredNow = 1;
constexpr int32_t kStoredAlready = 3;
constexpr int32_t kGivenBackAlready = 4;
constexpr int32_t kFailed = -1;
// SettleSocietyGold's answers.
constexpr int32_t kSettledNow = 1;
constexpr int32_t kInTheFunds = 2;
constexpr int32_t kSettledBefore = 3;
constexpr int32_t kNoAccount = 0;
// LoadSocietyGoldStores' columns.
enum SLoadCol : uint32_t { kColId, kColLeague, kColAccount, kColRole, kColAmount, kColAdded };

// The coffers' limits of levels 1, 2, ... as the league row's store reads them.
std::string CoffersLimits() {
    std::string list;
    for (const SCLeagueSettings::SBuildRow& row : SCLeagueSettingsOf().build) {
        if (!list.empty()) list += ',';
        list += std::to_string(row.gold);
    }
    return list;
}

// A stamp no other start of the book makes: the clock in 100 ns units and the process-wide
// counter of the unique ids; the second given when no unique id can be made.
std::string StartStamp(uint32_t startSecond) {
    SUUID uuid;
    if (SUUID::Generate(uuid) == 0) return std::to_string(startSecond);
    const uint64_t time =
        (uint64_t(uuid.timeHigh & 0x0fff) << 48) | (uint64_t(uuid.timeMid) << 32) | uuid.timeLow;
    char text[32];
    std::snprintf(text, sizeof text, "%" PRIx64 "%08" PRIx32, time, uuid.clockSeq);
    return text;
}

// A text cell of a result row ("" for none).
std::string Text(IProcResult* result, uint32_t row, uint32_t col) {
    const char* data = nullptr;
    const uint32_t length = result->GetData(row, col, data);
    return data != nullptr ? std::string(data, length) : std::string();
}

void StoreLog(const char* what, const SCLeagueIBStores::SStore& store, const std::string& id, int32_t code) {
    char text[320];
    std::snprintf(text, sizeof text, "%s: league [%s] role [%s] amount [%d] store [%s] code [%d]", what,
                  store.leagueId.c_str(), store.roleName.c_str(), int(store.amount), id.c_str(), int(code));
    SSysDbgLog(text, kSysLogLeague, kSysLevelInfo, kSysLogToDb);
}

}  // namespace

void SCLeagueIBStores::Start(uint32_t svrId, uint32_t startSecond) {
    m_Kept.clear();
    m_Serial = 0;
    m_ServerPrefix = std::to_string(svrId) + '-';
    m_IdPrefix = m_ServerPrefix + StartStamp(startSecond) + '-';
    m_Loaded = false;
    m_Loading = AskLoad();
}

bool SCLeagueIBStores::Store(SStore store) {
    const uint32_t serial = ++m_Serial;
    SKept kept;
    kept.store = std::move(store);
    kept.id = m_IdPrefix + std::to_string(serial);
    if (!Ask(serial, kept)) return false;
    m_Kept.emplace(serial, std::move(kept));
    return true;
}

bool SCLeagueIBStores::AskLoad() {
    uint8_t ctx[] = {cleagueproto::kDbModule, cleagueproto::kDbLoadIBStores};
    return SDBLoadSocietyGoldStores(m_ServerPrefix.c_str(), ctx, sizeof ctx, -1) != 0;
}

bool SCLeagueIBStores::Ask(uint32_t serial, SKept& kept) {
    uint8_t ctx[cleagueproto::kCtxStoreIBLen] = {};
    SByteWriter(ctx, sizeof ctx)
        .U8(cleagueproto::kDbModule)
        .U8(cleagueproto::kDbStoreIB)
        .U32(serial)
        .U8(uint8_t(kept.step));
    const SStore& s = kept.store;
    kept.asking =
        (kept.step == kStoring
             ? SDBStoreSocietyGold(s.leagueId.c_str(), s.added, CoffersLimits().c_str(), kept.id.c_str(),
                                   s.accountId, s.roleName.c_str(), s.amount, ctx, sizeof ctx, -1)
             : SDBSettleSocietyGold(kept.id.c_str(), kept.step == kGivingBack ? 1 : 0, s.leagueId.c_str(),
                                    s.accountId, s.roleName.c_str(), s.amount, ctx, sizeof ctx, -1)) != 0;
    return kept.asking;
}

SCLeagueIBStores::SOutcome SCLeagueIBStores::Settle(IProcResult* result, SStore& out) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < cleagueproto::kCtxStoreIBLen) return kUndecided;
    SByteReader r(ctx, length);
    const auto it = m_Kept.find(r.At<uint32_t>(2));
    // An answer of a call before the one awaited (a late copy) is none of the store's.
    if (it == m_Kept.end() || !it->second.asking || r.At<uint8_t>(6) != it->second.step) return kUndecided;
    SKept& kept = it->second;
    kept.asking = false;
    const int32_t exe = result->GetExeCode(), ret = result->GetRetCode();
    SOutcome outcome = kUndecided;
    if (kept.step == kStoring) {
        // Stored now, or (stored already) by a call whose answer was lost; on a first answer that
        // id is another store's row, which settles nothing of this one.
        const bool stored = exe == 0 && (ret == kStoredNow || (kept.unsure && ret == kStoredAlready));
        // Surely not stored: the procedure answered otherwise, or stopped before the store. Once an
        // answer was lost only the procedure's own answer tells; its error may have come of waiting
        // for the lost call, which can have stored all the same.
        const bool notStored =
            exe == 0 ? !stored && !(kept.unsure && ret == kFailed) : !kept.unsure && SDBCallStopped(exe);
        if (exe == 0 && ret == kGivenBackAlready) {
            outcome = kSettled;
        } else if (exe == 0 && ret == kStoredAlready && !kept.unsure) {
            outcome = kGiveBack;
        } else if (stored || notStored) {
            kept.step = stored ? kMarkingStored : kGivingBack;
            Ask(it->first, kept);
            return kUndecided;
        } else {
            if (!kept.unsure) StoreLog("League store answer lost, asked again", kept.store, kept.id, exe);
            kept.unsure = true;
            return kUndecided;
        }
    } else if (exe != 0 || ret == kFailed) {
        return kUndecided;  // the settling call is asked again by the next pass
    } else if (kept.step == kMarkingStored) {
        outcome = kSettled;
    } else {
        outcome = ret == kSettledNow || ret == kSettledBefore ? kGivenBack
                  : ret == kNoAccount                         ? kLost
                                                              : kSettled;
        if (ret == kInTheFunds)
            StoreLog("League store to give back is in the funds", kept.store, kept.id, ret);
    }
    out = std::move(kept.store);
    m_Kept.erase(it);
    return outcome;
}

void SCLeagueIBStores::Loaded(IProcResult* result) {
    m_Loading = false;
    if (m_Loaded || result == nullptr || result->GetExeCode() != 0 || result->GetRetCode() < 0) return;
    m_Loaded = true;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        SKept kept;
        kept.id = Text(result, row, kColId);
        kept.store.leagueId = Text(result, row, kColLeague);
        kept.store.roleName = Text(result, row, kColRole);
        result->GetData(row, kColAccount, kept.store.accountId);
        result->GetData(row, kColAmount, kept.store.amount);
        result->GetData(row, kColAdded, kept.store.added);
        // This start's own stores are kept already.
        if (kept.id.empty() || kept.id.rfind(m_IdPrefix, 0) == 0) continue;
        // Its answer never reached this start: the row tells.
        kept.unsure = true;
        StoreLog("League store of an earlier start, asked again", kept.store, kept.id, 0);
        const uint32_t serial = ++m_Serial;
        Ask(serial, kept);
        m_Kept.emplace(serial, std::move(kept));
    }
}

void SCLeagueIBStores::AskAgain() {
    if (!m_Loaded && !m_Loading) m_Loading = AskLoad();
    for (auto& [serial, kept] : m_Kept) {
        if (!kept.asking && (kept.unsure || kept.step != kStoring)) Ask(serial, kept);
    }
}
