// The premium stores kept for the rows of leagues the center has not loaded.
#include "league/zor_cleagueibstores.h"

#include <cstdio>
#include <utility>

#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "league/zor_cleaguesettings.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_runnerloger.h"

namespace {

// StoreSocietyGold's answers.
constexpr int32_t kStoredNow = 1;
constexpr int32_t kStoredAlready = 3;
constexpr int32_t kFailed = -1;

// The coffers' limits of levels 1, 2, ... as the league row's store reads them.
std::string CoffersLimits() {
    std::string list;
    for (const SCLeagueSettings::SBuildRow& row : SCLeagueSettingsOf().build) {
        if (!list.empty()) list += ',';
        list += std::to_string(row.gold);
    }
    return list;
}

}  // namespace

void SCLeagueIBStores::Start(uint32_t svrId, uint32_t startSecond) {
    m_Kept.clear();
    m_Serial = 0;
    m_IdPrefix = std::to_string(svrId) + '-' + std::to_string(startSecond) + '-';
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

bool SCLeagueIBStores::Ask(uint32_t serial, const SKept& kept) const {
    uint8_t ctx[cleagueproto::kCtxStoreIBLen] = {};
    SByteWriter(ctx, sizeof ctx).U8(cleagueproto::kDbModule).U8(cleagueproto::kDbStoreIB).U32(serial);
    return SDBStoreSocietyGold(kept.store.leagueId.c_str(), kept.store.added, CoffersLimits().c_str(),
                               kept.id.c_str(), ctx, sizeof ctx, -1) != 0;
}

SCLeagueIBStores::SOutcome SCLeagueIBStores::Settle(IProcResult* result, SStore& out) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    if (ctx == nullptr || length < cleagueproto::kCtxStoreIBLen) return kUndecided;
    const auto it = m_Kept.find(SByteReader(ctx, length).At<uint32_t>(2));
    if (it == m_Kept.end()) return kUndecided;
    SKept& kept = it->second;
    kept.asking = false;
    const int32_t exe = result->GetExeCode(), ret = result->GetRetCode();
    // Stored now, or (stored already) by a call whose answer was lost; on a first answer that
    // id was another store's.
    const bool stored = exe == 0 && (ret == kStoredNow || (kept.unsure && ret == kStoredAlready));
    // Surely not stored: the procedure answered otherwise, or stopped before the store. Once an
    // answer was lost only the procedure's own answer tells; its error may have come of waiting
    // for the lost call, which can have stored all the same.
    const bool notStored =
        exe == 0 ? !stored && !(kept.unsure && ret == kFailed) : !kept.unsure && SDBCallStopped(exe);
    if (!stored && !notStored) {
        if (!kept.unsure) {
            char text[256];
            std::snprintf(
                text, sizeof text,
                "League store answer lost, asked again: league [%s] role [%s] amount [%d] store [%s] "
                "code [%d]",
                kept.store.leagueId.c_str(), kept.store.roleName.c_str(), int(kept.store.amount),
                kept.id.c_str(), int(exe));
            SSysDbgLog(text, kSysLogLeague, kSysLevelInfo, kSysLogToDb);
        }
        kept.unsure = true;
        return kUndecided;
    }
    out = std::move(kept.store);
    m_Kept.erase(it);
    return stored ? kStored : kNotStored;
}

void SCLeagueIBStores::AskAgain() {
    for (auto& [serial, kept] : m_Kept) {
        if (kept.unsure && !kept.asking) kept.asking = Ask(serial, kept);
    }
}
