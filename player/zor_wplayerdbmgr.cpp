/*
 * Loads a player's record from the database part by part, writes it back at three rates or whole
 * at logout, and sends failed writes again. A part is a bit in the loaded and dirty masks and an
 * index into tables of member functions. Loading asks for the base record first; its answer,
 * coming in through ProcessDBRet, starts the other parts. While a save is queued its calls are
 * recorded, so that they can be repeated if the database reports a failure. Once a final save has
 * no write pending, CloseFinalSave queues Offline, and a good answer to that tells the player the
 * save is over.
 */
#include "player/zor_wplayerdbmgr.h"

#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "db/zor_dbprocs.h"
#include "db/zor_dbservice.h"
#include "pet/zor_creaturemix.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_runnerloger.h"
#include "server/zor_servercore.h"

namespace {

// The parts each automatic-save rate writes, in the order a pass writes them.
constexpr int32_t g_HirateSaveTbl[] = {kDBItem, kDBCreature, kDBBaseAttrData, kDBExtraAttrData};
constexpr int32_t g_NormrateSaveTbl[] = {kDBSkill,     kDBRide,      kDBTask, kDBAchievement, kDBTitle,
                                         kDBTalent,    kDBInstLimit, kDBPray, kDBCommonData,  kDBHouse,
                                         kDBInstClean, kDBWelfare,   kDBPower};
// kDBBaseData stands in none of the three tables, so SaveRate does not write it; it goes out
// through SaveAll, when dirty or as part of the final save.
constexpr int32_t g_LowrateSaveTbl[] = {kDBStatus, kDBConstellaction, kDBCommonRsv, kDBTreasureBowl};

// The tables differ in length (4, 13 and 4 parts), so each pointer travels with its count.
struct SRateTable {
    const int32_t* parts;
    size_t count;
};
// SaveRate uses the rate itself as the index, so the rows must keep the order of SPlayerSaveRate.
constexpr SRateTable kRateTables[kSaveRateNum] = {
    {g_HirateSaveTbl, std::size(g_HirateSaveTbl)},
    {g_NormrateSaveTbl, std::size(g_NormrateSaveTbl)},
    {g_LowrateSaveTbl, std::size(g_LowrateSaveTbl)},
};

// Largest record a part writes through SetRoleData.
constexpr int32_t kRecordBuffer = 65536;

}  // namespace

// The parts' operations, by part; an empty entry: the part needs no such step.
const SWPlayerDBMgr::SPartOp SWPlayerDBMgr::m_LoadOp[kDBPartNum] = {&SWPlayerDBMgr::LoadBaseData,
                                                                    nullptr,
                                                                    nullptr,
                                                                    &SWPlayerDBMgr::LoadItem,
                                                                    &SWPlayerDBMgr::LoadTask,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    &SWPlayerDBMgr::LoadConstellaction,
                                                                    nullptr,
                                                                    &SWPlayerDBMgr::LoadHouse,
                                                                    nullptr,
                                                                    &SWPlayerDBMgr::LoadTreasureBowl,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr,
                                                                    nullptr};
// The part number is the index, so entries must stay in the numbering of the parts. The two empty
// ones, at 13 and 15, are where m_LoadOp has the house and the treasure bowl: SavePart counts them
// as saved, and their dirty flags drop with no call queued.
const SWPlayerDBMgr::SPartOp SWPlayerDBMgr::m_SaveOp[kDBPartNum] = {
    &SWPlayerDBMgr::SaveBaseData,      &SWPlayerDBMgr::SaveSkill,
    &SWPlayerDBMgr::SaveRide,          &SWPlayerDBMgr::SaveItem,
    &SWPlayerDBMgr::SaveTask,          &SWPlayerDBMgr::SaveStatus,
    &SWPlayerDBMgr::SaveAchievement,   &SWPlayerDBMgr::SaveTitle,
    &SWPlayerDBMgr::SaveCreature,      &SWPlayerDBMgr::SaveTalent,
    &SWPlayerDBMgr::SaveInstLimit,     &SWPlayerDBMgr::SaveConstellaction,
    &SWPlayerDBMgr::SaveCommonRsv,     nullptr,
    &SWPlayerDBMgr::SavePray,          nullptr,
    &SWPlayerDBMgr::SaveCommonData,    &SWPlayerDBMgr::SaveBaseAttrData,
    &SWPlayerDBMgr::SaveExtraAttrData, &SWPlayerDBMgr::SaveInstClean,
    &SWPlayerDBMgr::SaveWelfare,       &SWPlayerDBMgr::SavePower};
// The welfare house also reads its result: its record comes through the base record. The skill
// list and the sweep, whose records come with the base record too and have no load of their
// own, take an answer of their record all the same.
const SWPlayerDBMgr::SPartRet SWPlayerDBMgr::m_CallBackOp[kDBPartNum] = {
    &SWPlayerDBMgr::OnLoadBaseDataRet,
    &SWPlayerDBMgr::OnLoadSkillRet,
    nullptr,
    &SWPlayerDBMgr::OnLoadItemRet,
    &SWPlayerDBMgr::OnLoadTaskRet,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    nullptr,
    &SWPlayerDBMgr::OnLoadConstellactionRet,
    nullptr,
    &SWPlayerDBMgr::OnLoadHouse,
    nullptr,
    &SWPlayerDBMgr::OnLoadTreasure,
    nullptr,
    nullptr,
    nullptr,
    &SWPlayerDBMgr::OnLoadInstClean,
    &SWPlayerDBMgr::OnLoadWelfare,
    nullptr};

// Assigning a fresh object clears the masks, the kept writes and the position of the final save
// left from earlier use.
void SWPlayerDBMgr::Init(int32_t playerIndex) {
    *this = SWPlayerDBMgr();
    // Has to follow the assignment, which resets the index as well.
    m_PlayerIndex = playerIndex;
}

// Offline must come before the reset, because it finds the player's name and data server through
// m_PlayerIndex. The reset drops the kept calls too, so they cannot be sent again afterwards.
void SWPlayerDBMgr::Unit() {
    // A record given up with its final save on its way (the logout ran out of time): Offline
    // follows the writes still in flight, unless one failed and waits to go again, so that the
    // save stays open and the role's next load puts the role back as it stood before it.
    if (m_OfflineAgain != 0 && !HasWritesAgain()) Offline();
    *this = SWPlayerDBMgr();
}

// The player is looked up anew at each use and no pointer is stored, so a slot that has been
// emptied or is no longer valid shows up as null here.
SPlayer* SWPlayerDBMgr::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void SWPlayerDBMgr::SetDirtyFlag(int32_t part, int32_t on) {
    // The range check also keeps the shift below defined; with a 32-bit mask the scheme has room
    // for 32 parts.
    if (part < 0 || part >= kDBPartNum) return;
    if (on != 0)
        m_Dirty |= 1u << part;
    else
        m_Dirty &= ~(1u << part);
}

bool SWPlayerDBMgr::IsDirty(int32_t part) const {
    return part >= 0 && part < kDBPartNum && (m_Dirty & (1u << part)) != 0;
}

// True once the part's own bit is set, either by a good answer in OnLoadRet or at once in LoadPart
// for a part without a load operation.
bool SWPlayerDBMgr::IsDataLoadReady(int32_t part) const {
    return part >= 0 && part < kDBPartNum && (m_Loaded & (1u << part)) != 0;
}

// Builds the tag that comes back with the answer: byte 0 is kPlayerDBRetId, byte 1 the kind, bytes
// 2 to 5 the player's id, byte 6 the part. ProcessDBRet reads the same offsets, so the two must
// change together.
void SWPlayerDBMgr::MakeContext(uint8_t kind, uint8_t part, uint8_t* context) const {
    const SPlayer* player = Player();
    const uint32_t id = player != nullptr ? player->GetID() : 0;
    SByteWriter(context, kDBPartContextLength).U8(kPlayerDBRetId).U8(kind).U32(id).U8(part);
}

bool SWPlayerDBMgr::LoadAll() {
    SPlayer* player = Player();
    // Any loaded bit means that a load has already got somewhere, so a second start is refused.
    // The loading counter goes up only after the query is queued; OnLoadRet takes it down when the
    // role becomes ready.
    if (player == nullptr || m_Loaded != 0 || !LoadBasic()) return false;
    player->IncCounter(kCounterLoading, 1);
    return true;
}

bool SWPlayerDBMgr::LoadBasic() {
    return LoadSubTask(kDBBaseData);
}

bool SWPlayerDBMgr::LoadOther() {
    // Starts after the base record, whose answer is what triggers this call. A refusal ends the
    // loop, and the parts after it are not asked for.
    for (int32_t part = kDBSkill; part < kDBPartNum; ++part) {
        if (!LoadSubTask(part)) return false;
    }
    return true;
}

bool SWPlayerDBMgr::LoadSubTask(int32_t part) {
    uint8_t context[kDBPartContextLength];
    MakeContext(kDBRetLoad, uint8_t(part), context);
    return LoadPart(part, context, kDBPartContextLength);
}

bool SWPlayerDBMgr::LoadPart(int32_t part, uint8_t* context, uint32_t length) {
    if (Player() == nullptr || part < 0 || part >= kDBPartNum) return false;
    // With a load operation the part's bit stays clear until the answer arrives; true here means
    // only that the operation accepted the request.
    if (const SPartOp load = m_LoadOp[part]) return (this->*load)(context, length);
    // The parts that travel in the base record, or that have no record of their own.
    m_Loaded |= 1u << part;
    return true;
}

bool SWPlayerDBMgr::OnPartLoaded(int32_t part, IProcResult* result) {
    if (Player() == nullptr || part < 0 || part >= kDBPartNum) return false;
    const SPartRet callback = m_CallBackOp[part];
    // A part without a handler counts as loaded whatever the result holds.
    return callback == nullptr || (this->*callback)(result);
}

// ---- the load operations and result handlers of the parts with a query of their own

bool SWPlayerDBMgr::LoadBaseData(uint8_t* context, uint32_t length) {
    // The load, save and result operations use Player() mostly unchecked. They rely on LoadPart,
    // SavePart and OnPartLoaded having tested it just before, so they should be reached through
    // those.
    SPlayer* player = Player();
    return SDBGetRoleBaseData(player->GetName(), context, length, player->GetDataSvr()) != 0;
}
bool SWPlayerDBMgr::LoadItem(uint8_t* context, uint32_t length) {
    return Player()->GetItemList().Load(context, length);
}
bool SWPlayerDBMgr::LoadTask(uint8_t* context, uint32_t length) {
    return Player()->GetTask().Load(context, length);
}
bool SWPlayerDBMgr::LoadConstellaction(uint8_t* context, uint32_t length) {
    return Player()->GetConstellation().Load(context, length);
}
bool SWPlayerDBMgr::LoadHouse(uint8_t* context, uint32_t length) {
    return Player()->GetHouse().Load(context, length);
}
bool SWPlayerDBMgr::LoadTreasureBowl(uint8_t* context, uint32_t length) {
    return Player()->GetTreasureBowl().Load(context, length);
}

bool SWPlayerDBMgr::OnLoadSkillRet(IProcResult* result) {
    SNpc* body = Player()->GetNpc();
    return body != nullptr && body->GetSkillList().OnLoadRet(result);
}
bool SWPlayerDBMgr::OnLoadItemRet(IProcResult* result) {
    SPlayer* player = Player();
    // Without a body the items are refused and the part counts as failed, which OnLoadRet reports
    // to the player.
    return player->GetNpc() != nullptr && player->GetItemList().OnLoadRet(result);
}
bool SWPlayerDBMgr::OnLoadTaskRet(IProcResult* result) {
    return Player()->GetTask().OnLoadRet(result);
}
bool SWPlayerDBMgr::OnLoadConstellactionRet(IProcResult* result) {
    return Player()->GetConstellation().OnLoadRet(result);
}
bool SWPlayerDBMgr::OnLoadHouse(IProcResult* result) {
    return Player()->GetHouse().OnLoadRet(result);
}
bool SWPlayerDBMgr::OnLoadTreasure(IProcResult* result) {
    return Player()->GetTreasureBowl().OnLoadRet(result);
}
bool SWPlayerDBMgr::OnLoadInstClean(IProcResult* result) {
    return Player()->GetInstanceClean().OnLoadRet(result);
}
bool SWPlayerDBMgr::OnLoadWelfare(IProcResult* result) {
    // As from the base record: a damaged record leaves the house unloaded, the role loads.
    Player()->GetWelfareHouse().OnLoadRet(result);
    return true;
}

// Writes the dirty parts of one rate. The first refusal ends the pass; that part and the ones
// after it keep their dirty flags, so a later pass picks them up.
bool SWPlayerDBMgr::SaveRate(SPlayerSaveRate rate) {
    // Counted before the ready test, so passes that write nothing because the role is not loaded
    // are included.
    ++m_Saves[rate];
    if (!IsDataLoadReady()) return false;
    const SRateTable& table = kRateTables[rate];
    for (size_t i = 0; i < table.count; ++i) {
        const int32_t part = table.parts[i];
        if (IsDirty(part) && !SaveSubTask(part)) return false;
    }
    return true;
}

// Queues the write of one part whether or not it is dirty; callers that care test the flag first.
// True means queued or held back, not stored: the outcome comes later in OnSaveRet.
bool SWPlayerDBMgr::SaveSubTask(int32_t part) {
    if (part < 0 || part >= kDBPartNum) return false;
    // A held part reports success so that the pass goes on to the next part, and its dirty flag is
    // left as it was.
    if (IsHeld(part)) return true;
    uint8_t context[kDBPartContextLength];
    MakeContext(kDBRetSave, uint8_t(part), context);
    const SPlayer* player = Player();
    IProcedure* proc = player != nullptr ? SGetProcedure(player->GetDataSvr()) : nullptr;
    std::vector<unsigned char> calls;
    // From here the procedure object records the calls that the save operation queues into the
    // local vector.
    if (proc != nullptr) proc->KeepCalls(&calls);
    const bool saved = SavePart(part, context, kDBPartContextLength);
    // Recording must end on the failure path too, since the vector is local and would be gone at
    // the next recorded call.
    if (proc != nullptr) proc->KeepCalls(nullptr);
    // The dirty flag stays set and any older kept write is left untouched.
    if (!saved) return false;
    SetDirtyFlag(part, 0);
    if (!calls.empty()) {
        // The newest write of the part replaces an older one still waiting to go again.
        SKeptWrite& kept = m_Kept[part];
        kept.calls.swap(calls);
        kept.again = 0;
        // Counts one for the whole save, however many calls were recorded; OnSaveRet takes one off
        // per answer.
        ++kept.inFlight;
    }
    return true;
}

// While the creature mix awaits its answer, items and common data are not written. Both
// SaveSubTask and RetryWrites ask this, so neither a new write nor a repeated one gets out in
// between.
bool SWPlayerDBMgr::IsHeld(int32_t part) const {
    SPlayer* player = Player();
    return (part == kDBItem || part == kDBCommonData) && player != nullptr &&
           player->GetCreatureMix().IsAwaitingAnswer();
}

void SWPlayerDBMgr::WriteHeldParts() {
    if (!IsDataLoadReady()) return;
    // Dirty flags are not consulted, so both parts are written even if unmarked. SaveSubTask tests
    // the hold again, so calling this while the answer is still awaited writes nothing.
    for (const int32_t part : {kDBItem, kDBCommonData}) SaveSubTask(part);
}

bool SWPlayerDBMgr::SavePart(int32_t part, uint8_t* context, uint32_t length) {
    if (Player() == nullptr || part < 0 || part >= kDBPartNum) return false;
    const SPartOp save = m_SaveOp[part];
    return save == nullptr || (this->*save)(context, length);
}

// ---- the save operations of the parts (base-record writers in zor_wplayerbaserecord.cpp)

bool SWPlayerDBMgr::SaveSkill(uint8_t* context, uint32_t length) {
    SNpc* body = Player()->GetNpc();
    return body != nullptr && body->GetSkillList().Save(context, length);
}
bool SWPlayerDBMgr::SaveRide(uint8_t* context, uint32_t length) {
    return Player()->GetRideList().Save(context, length);
}
bool SWPlayerDBMgr::SaveItem(uint8_t* context, uint32_t length) {
    return Player()->GetItemList().Save(context, length);
}
bool SWPlayerDBMgr::SaveTask(uint8_t* context, uint32_t length) {
    return Player()->GetTask().Save(context, length);
}
bool SWPlayerDBMgr::SaveStatus(uint8_t* context, uint32_t length) {
    SNpc* body = Player()->GetNpc();
    return body != nullptr && body->GetStatusList().Save(context, length);
}
bool SWPlayerDBMgr::SaveAchievement(uint8_t* context, uint32_t length) {
    return Player()->GetAchievement().Save(context, length);
}
bool SWPlayerDBMgr::SaveTitle(uint8_t* context, uint32_t length) {
    return Player()->GetTitle().Save(context, length);
}
bool SWPlayerDBMgr::SaveCreature(uint8_t* context, uint32_t length) {
    return Player()->GetCreatureList().Save(context, length);
}
bool SWPlayerDBMgr::SaveTalent(uint8_t* context, uint32_t length) {
    return Player()->GetTalent().Save(context, length);
}
bool SWPlayerDBMgr::SaveInstLimit(uint8_t* context, uint32_t length) {
    return Player()->GetInstanceChoicer().Save(context, length);
}
bool SWPlayerDBMgr::SaveConstellaction(uint8_t* context, uint32_t length) {
    return Player()->GetConstellation().Save(context, length);
}
bool SWPlayerDBMgr::SaveInstClean(uint8_t* context, uint32_t length) {
    return Player()->GetInstanceClean().Save(context, length);
}
bool SWPlayerDBMgr::SaveWelfare(uint8_t* context, uint32_t length) {
    return Player()->GetWelfareHouse().Save(context, length);
}
bool SWPlayerDBMgr::SavePower(uint8_t* context, uint32_t length) {
    return Player()->GetPowerList().Save(context, length);
}

bool SWPlayerDBMgr::SavePray(uint8_t* context, uint32_t length) {
    SPlayer* player = Player();
    // The record supplies both the object that serializes and the name under which the data is
    // stored.
    const SPlayer::SPartRecord record = player->GetPartRecord(kDBPray);
    if (record.keeper == nullptr) return false;
    // Static, so it stays off the stack but is shared by all players; each call overwrites the
    // contents of the last.
    static uint8_t buffer[kRecordBuffer];
    const int32_t bytes = record.keeper->Save(buffer, SPrayer::kSaveSize);
    // Only a negative size is a failure; a size of 0 is still passed on as an empty record.
    if (bytes < 0) return false;
    return SDBSetRoleData(player->GetName(), record.name, SBinary{buffer, uint32_t(bytes)}, context, length,
                          player->GetDataSvr()) != 0;
}

bool SWPlayerDBMgr::SaveCommonRsv(uint8_t* context, uint32_t length) {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    // Always the whole area, zero-filled around the shortcuts.
    uint8_t area[SPlayerShortCut::kSaveSize] = {};
    player->GetShortCut().Save(area);
    return SQueueSetRoleData(player->GetIndex(), "CommonList", area, uint32_t(sizeof area), context, length);
}

// With final at 0 only dirty parts are written. Otherwise every part is taken in order regardless
// of its flag, and the caller repeats the call while it returns false.
bool SWPlayerDBMgr::SaveAll(int32_t final) {
    SPlayer* player = Player();
    if (player == nullptr || !IsDataLoadReady()) return false;
    if (final == 0) {
        for (int32_t part = 0; part < kDBPartNum; ++part) {
            if (IsDirty(part) && !SaveSubTask(part)) return false;
        }
        return true;
    }
    // The position survives a refusal. If part 4 is refused, m_FinalNext stays 4 and the next call
    // begins there, without queueing parts 0 to 3 again.
    for (; m_FinalNext < kDBPartNum; ++m_FinalNext) {
        if (!SaveSubTask(m_FinalNext)) return false;
    }
    // The statistics tallies go to the log before Offline closes the final save.
    player->GetStat().Save();
    m_FinalNext = kDBPartNum + 1;
    // Must be set before CloseFinalSave, which tests it. Usually writes are still in flight at
    // this point, and the answer to the last one closes the save from OnSaveRet.
    m_OfflineAgain = 1;
    CloseFinalSave();
    return true;
}

void SWPlayerDBMgr::CloseFinalSave() {
    // The database drops what it kept from before the save only once every write has landed:
    // a crash before then leaves the save open, and the role's next load undoes it whole.
    if (m_OfflineAgain != 0 && !HasPendingWrites() && Offline()) m_OfflineAgain = 0;
}

// Pending covers both states of an unfinished write: sent and not yet answered, or failed and
// waiting for RetryWrites.
bool SWPlayerDBMgr::IsWritePending(int32_t part) const {
    return part >= 0 && part < kDBPartNum && (m_Kept[part].inFlight != 0 || m_Kept[part].again != 0);
}

// Differs from HasWritesAgain in that it stays true while a repeated write is in flight; the count
// is cleared only by a good answer.
bool SWPlayerDBMgr::HasFailingWrites() const {
    for (const SKeptWrite& kept : m_Kept) {
        if (kept.failing != 0) return true;
    }
    return false;
}

bool SWPlayerDBMgr::HasWritesAgain() const {
    for (const SKeptWrite& kept : m_Kept) {
        if (kept.again != 0) return true;
    }
    return false;
}

bool SWPlayerDBMgr::HasPendingWrites() const {
    for (int32_t part = 0; part < kDBPartNum; ++part) {
        if (IsWritePending(part)) return true;
    }
    return false;
}

// Meant to be called repeatedly. It sends failed writes again and also repeats an Offline that was
// refused or answered with an error.
void SWPlayerDBMgr::RetryWrites() {
    const SPlayer* player = Player();
    if ((m_OfflineAgain == 0 && !HasWritesAgain()) || player == nullptr) return;
    const uint32_t now = SUnixTimeStamp();
    if (now < m_RetryAt) return;
    // Set before anything is sent, so a round cut short by a refusal also waits kRetrySeconds
    // before the next.
    m_RetryAt = now + kRetrySeconds;
    IProcedure* proc = SGetProcedure(player->GetDataSvr());
    for (int32_t part = 0; part < kDBPartNum; ++part) {
        SKeptWrite& kept = m_Kept[part];
        if (kept.again == 0 || IsHeld(part)) continue;
        // A refused queueing leaves the write waiting; records queued before the refusal run
        // twice, which a write of whole records allows.
        if (proc == nullptr || !proc->CallKept(kept.calls)) return;
        kept.again = 0;
        // The calls themselves stay in place, so the same write can go out once more if this
        // attempt fails too.
        ++kept.inFlight;
    }
    CloseFinalSave();
}

// Queues a call of the player with the 6-byte context of a kind; false without a player.
template <class Call>
bool SWPlayerDBMgr::QueueKind(uint8_t kind, Call call) {
    SPlayer* player = Player();
    if (player == nullptr) return false;
    uint8_t context[kDBPartContextLength];
    // The buffer has room for the part byte, but the callers pass kDBContextLength, so the part
    // written here as 0 is not sent.
    MakeContext(kind, 0, context);
    return call(player, context) != 0;
}

bool SWPlayerDBMgr::Online() {
    return QueueKind(kDBRetOnline, [](SPlayer* p, uint8_t* c) {
        return SDBOnline(p->GetName(), c, kDBContextLength, p->GetDataSvr());
    });
}

bool SWPlayerDBMgr::Offline() {
    return QueueKind(kDBRetOffline, [](SPlayer* p, uint8_t* c) {
        return SDBOffline(p->GetName(), c, kDBContextLength, p->GetDataSvr());
    });
}

bool SWPlayerDBMgr::QueryBattle() {
    return QueueKind(kDBRetBattle, [](SPlayer* p, uint8_t* c) {
        return SDBQueryPlayerLostBattleResult(p->GetUUIDStr(), c, kDBContextLength, p->GetDataSvr());
    });
}

void SWPlayerDBMgr::OnEnterGame() {
    SPlayer* player = Player();
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    // On a first login the body keeps the values it already has.
    if (body == nullptr || player->IsFirstLogin()) return;
    // The body takes changes, not totals, so the difference is passed: with 300 in m_Life and 1000
    // on the body, the change is -700.
    body->ModLifeV(m_Life - body->GetLife());
    body->ModManaV(m_Mana - body->GetMana());
    body->ModMinistunLV(m_Ministun - body->GetMinistunLine(0));
}

// Entry point for the answers: checks the context built by MakeContext, then hands the result on
// by kind. Kinds without a case, such as kDBRetOnline, are dropped.
void SWPlayerDBMgr::ProcessDBRet(IProcResult* result) {
    if (result == nullptr) return;
    uint32_t length = 0;
    const unsigned char* context = result->GetParam(length);
    // At least 6 bytes are needed to hold the player's id; load and save answers need the seventh
    // as well, because it names the part.
    if (context == nullptr || length <= 5 || context[1] >= kDBRetKindNum) return;
    const uint8_t kind = context[1];
    if ((kind == kDBRetLoad || kind == kDBRetSave) && length < kDBPartContextLength) return;
    SPlayer* player = Player();
    // The slot may have passed to another player since the call was queued; an answer carrying a
    // different id is ignored.
    if (player == nullptr || SByteReader(context, length).At<uint32_t>(2) != player->GetID()) return;
    // Read from an unsigned byte, so it cannot be negative and the cases below test only the upper
    // bound.
    const int32_t part = length > 6 ? context[6] : 0;
    switch (kind) {
        case kDBRetLoad:
            if (part < kDBPartNum) OnLoadRet(part, result);
            break;
        case kDBRetSave:
            if (part < kDBPartNum) OnSaveRet(part, result);
            break;
        case kDBRetOffline:
            OnOfflineRet(result);
            break;
        case kDBRetBattle:
            player->GetBattleMan().ProcessBattleResult(result);
            break;
        case kDBRetOnlineStatus:
            OnLoadOnlineStatusRet(result);
            break;
        case kDBRetIBUpdate:
            player->GetIBAgent().ProcessIBUpdateResult(result);
            break;
        case kDBRetCashExchange:
            player->GetIBAgent().ProcessCashExchangeResult(result);
            break;
        case kDBRetIBPay:
            player->GetIBAgent().ProcessIBPay(result);
            break;
        case kDBRetIBShop:
            player->GetIBAgent().ProcessIBShop(result);
            break;
        case kDBRetVIPScoreCost:
            player->GetIBAgent().ProcessVIPScoreCostResult(result);
            break;
        default:
            break;
    }
}

void SWPlayerDBMgr::OnLoadRet(int32_t part, IProcResult* result) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // Cleared before the handler runs, so a flag the handler raises while unpacking survives and
    // the part is written at the next save.
    SetDirtyFlag(part, 0);
    // A part that failed stays unloaded, so that no save of this login writes over the
    // role's good data.
    if (!OnPartLoaded(part, result)) {
        char text[128];
        std::snprintf(text, sizeof text, "%s Data Load failed DataId:%d\n", player->GetName(), part);
        SSysDbgLog(text, kSysLogPlayer, kSysLevelImportant, kSysLogNoDb);
        player->OnLoadFailed();
        return;
    }
    // A part read again after the role was loaded does not enter it a second time.
    const bool wasReady = IsDataLoadReady();
    m_Loaded |= 1u << part;
    // Acts only on the change from not ready to ready, which keeps the loading counter balanced
    // with the single increment in LoadAll.
    if (!wasReady && IsDataLoadReady()) {
        player->DecCounter(kCounterLoading, 1);
        player->OnDBLoadReady();
    }
    // Comes after the base record has been unpacked and marked, so parts that travel inside it are
    // marked loaded only once their data is there.
    if (part == kDBBaseData && !LoadOther()) {
        char text[128];
        std::snprintf(text, sizeof text, "%s DataLoadOther Failed \n", player->GetName());
        SSysDbgLog(text, kSysLogPlayer, kSysLevelImportant, kSysLogNoDb);
        player->OnLoadFailed();
    }
}

void SWPlayerDBMgr::OnSaveRet(int32_t part, IProcResult* result) {
    SKeptWrite& kept = m_Kept[part];
    // No kept write is waiting for this answer, as when the save recorded no calls.
    if (kept.inFlight == 0) return;
    // The answers of one channel come in the order of the calls: until the last write of the
    // part has answered, a newer write is on its way and an older failure does not matter.
    if (--kept.inFlight != 0) return;
    if (result->GetExeCode() == 0 && result->GetRetCode() == 0) {
        // Swapping with an empty vector gives the memory back, which clear() would not do.
        std::vector<unsigned char>().swap(kept.calls);
        if (kept.failing != 0) {
            if (SPlayerSet* set = SGetPlayerSet()) set->NoteRetriedSaveLanded();
        }
        kept.failing = 0;
        // Every write of the money carries the take waiting for one: the last landed it.
        if (part == kDBCommonData) {
            if (SPlayer* player = Player()) player->GetBattleRace().OnMoneySaved();
        }
        CloseFinalSave();
        return;
    }
    // Leaves the calls in place for RetryWrites, unless a newer save of the part replaces them
    // first.
    kept.again = 1;
    // Logs only the first failure in a row: the count goes from 0 to 1 with a message, then to 2
    // and on silently until a write lands and resets it.
    if (kept.failing++ != 0) return;
    const SPlayer* player = Player();
    if (player != nullptr) {
        char text[128];
        std::snprintf(text, sizeof text, "%s Data Save failed DataId:%d Code:%d/%d\n", player->GetName(),
                      part, result->GetExeCode(), result->GetRetCode());
        SSysDbgLog(text, kSysLogPlayer, kSysLevelImportant, kSysLogNoDb);
    }
}

void SWPlayerDBMgr::OnOfflineRet(IProcResult* result) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // Offline is queued once every write of the final save has landed; the save is over when it
    // has closed it.
    if (result->GetExeCode() != 0 || result->GetRetCode() != 0) {
        // Puts the closing step back in the queue of RetryWrites, which calls CloseFinalSave
        // again.
        m_OfflineAgain = 1;
        return;
    }
    player->OnDBFinalSaveReady();
}

void SWPlayerDBMgr::OnLoadOnlineStatusRet(IProcResult* result) {
    SPlayer* player = Player();
    if (player == nullptr || !SProcResultOk(result)) return;
    for (uint32_t row = 0; row < result->GetRowCount(); ++row) {
        // Starts at 0 so that a row whose value is not filled in is skipped like one that holds 0.
        unsigned int status = 0;
        result->GetData(row, 0, status);
        if (status != 0) player->AddStatus(status);
    }
}
