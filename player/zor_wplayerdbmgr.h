// SWPlayerDBMgr: the persistence facet of a world player. A role's saved data is 22 parts
// (SPlayerDBMasks); the facet loads them when the player comes online, keeps a loaded and
// a dirty bit per part, writes the dirty parts at the three automatic-save rates the player
// set schedules, writes every part once more at logout (the final save, closed by the
// Offline procedure on the same channel), and routes the player's database results by the
// kind byte of their context. Every call goes to the database the player's shared block
// names. Each write is kept, as queued, until the database has answered it: a write that
// failed goes again with the same bytes (the player's data may have been cleared since, at
// logout), and the final save is over only once every write of it has run.
// Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "map/zor_worldpos.h"
#include "player/zor_playerfacet.h"
#include "server/zor_moduleids.h"

class IProcResult;
class SPlayer;

// The automatic-save rates, in the order the player set runs them each second.
enum SPlayerSaveRate : int { kSaveHighRate = 0, kSaveNormalRate = 1, kSaveLowRate = 2, kSaveRateNum = 3 };

// The parts of a role's saved data.
enum SPlayerDBMasks : int32_t {
    kDBBaseData = 0,
    kDBSkill = 1,
    kDBRide = 2,
    kDBItem = 3,
    kDBTask = 4,
    kDBStatus = 5,
    kDBAchievement = 6,
    kDBTitle = 7,
    kDBCreature = 8,
    kDBTalent = 9,
    kDBInstLimit = 10,
    kDBConstellaction = 11,
    kDBCommonRsv = 12,
    kDBHouse = 13,
    kDBPray = 14,
    kDBTreasureBowl = 15,
    kDBCommonData = 16,
    kDBBaseAttrData = 17,
    kDBExtraAttrData = 18,
    kDBInstClean = 19,
    kDBWelfare = 20,
    kDBPower = 21,
    kDBPartNum = 22
};

// Kinds of the player's database contexts: [1][kind][u32 player id][part].
enum SPlayerDBRetKind : uint8_t {
    kDBRetOnline = 0,
    kDBRetLoad = 1,
    kDBRetSave = 2,
    kDBRetOffline = 3,
    kDBRetBattle = 4,
    kDBRetOnlineStatus = 10,
    kDBRetKindNum = 12
};

constexpr uint8_t kPlayerDBRetId = uint8_t(zormodule::kPlayerSet.dbId);
constexpr uint32_t kDBPartContextLength = 7;
constexpr uint32_t kDBContextLength = 6;
constexpr uint32_t kReserveBlockSize = 18;

// The parsed row of GetRoleBaseData; fields in the order the row is read.
struct SPlayerDBBaseInfo {
    struct SBlob {
        const uint8_t* data = nullptr;
        uint32_t length = 0;
    };
    char account[32];
    int32_t baseVal;
    int32_t figure;
    uint32_t sex, profession;
    int32_t level;
    uint32_t series;
    int32_t gmFlag;
    uint64_t exp;
    int32_t spyLv;
    uint32_t money[2], bindMoney[2];
    uint32_t gameTime, createTime, saveTime, ip;
    int32_t life, mana, ministun, maxLife, maxMana;
    uint32_t dead;
    uint32_t reviveMap;
    int32_t revivePoint;
    SWorldPos pos;
    int32_t attr[12];  // columns 22..33
    uint32_t chatBan;
    uint8_t reserve[kReserveBlockSize];
    int32_t fatigueSpare, fatigueTotal;
    uint32_t fatigueTime;
    char itemPwd[128];  // the item lock password's digest (or an older record's text)
    int32_t battleGift, bindIB, fatigueDrop, weaponEnergy, weaponEnergyRec;
    int64_t history1, history2;
    int32_t lockMask, energy, prayItem, vouchers;
    SBlob blobs[13];  // columns 62..74
};

// The base-record columns.
constexpr uint32_t kBaseRecordColumns = 75;
constexpr uint32_t kBaseRecordFirstBlob = 62;

class SWPlayerDBMgr : public SPlayerFacet {
public:
    // The loaded mask of a role whose every part is loaded.
    static constexpr uint32_t m_DBDoneFlag = (1u << kDBPartNum) - 1;

    void Init(int32_t playerIndex);
    // Frees what the facet keeps (the writes not answered are given up with the record; a
    // final save whose writes are all on their way is closed behind them).
    void Unit();
    void AttachWorld() {}
    void DettachWorld() {}

    // Marks a part (0..21) changed (on non-zero) or written.
    void SetDirtyFlag(int32_t part, int32_t on);
    bool IsDirty(int32_t part) const;
    uint32_t GetDirtyMask() const { return m_Dirty; }
    bool IsDataLoadReady() const { return m_Loaded == m_DBDoneFlag; }
    bool IsDataLoadReady(int32_t part) const;
    bool IsDataSaveReady() const { return true; }
    uint32_t GetLoadedMask() const { return m_Loaded; }
    // Logout empties the mask so that nothing is written after the final save.
    void ClearLoadedMask() { m_Loaded = 0; }

    // Starts loading: only while nothing is loaded; the base record is queried and the
    // player's load counter raised. True when it was queued.
    bool LoadAll();
    bool LoadBasic();
    // Starts parts 1..21; true when all were started.
    bool LoadOther();
    bool LoadSubTask(int32_t part);

    // One automatic-save step of a rate: the rate's dirty parts in table order, stopping at
    // the first that cannot be queued. False until every part is loaded.
    bool SaveHirate() { return SaveRate(kSaveHighRate); }
    bool SaveNormalrate() { return SaveRate(kSaveNormalRate); }
    bool SaveLowrate() { return SaveRate(kSaveLowRate); }
    // How many steps of a rate ran (diagnostics and the player set's tests).
    uint32_t GetSaveCount(SPlayerSaveRate rate) const { return m_Saves[rate]; }
    // The final save (final non-zero): every part, then, once every write of it has landed,
    // Offline, which closes the save in the database (its first write, the base record, opened
    // it). A save that stops part of the way resumes from the part that failed on the next call.
    // False until every part is loaded or when a part cannot be queued.
    bool SaveAll(int32_t final);
    // Writes the part; true when it needs no more writing (queued or nothing to write). A part
    // held for a pet mix is left changed and written once the mix has settled.
    bool SaveSubTask(int32_t part);
    // Writes the parts a pet mix held, once no payment of the mix waits for the database: the
    // newest write replaces any older one still waiting to go again.
    void WriteHeldParts();
    // Queues the failed writes again with their kept bytes, and the final save's Offline when it
    // waits; at most once per kRetrySeconds. Called once a second by the player set.
    void RetryWrites();
    static constexpr uint32_t kRetrySeconds = 1;
    // Whether a write of the part waits for its answer or to be queued again.
    bool IsWritePending(int32_t part) const;
    // Whether a write of any part failed and has not been taken since.
    bool HasFailingWrites() const;

    bool Online();
    bool Offline();
    bool QueryBattle();
    // The stored life, mana and ministun line go back on the body (not on a first login).
    void OnEnterGame();
    void ProcessDBRet(IProcResult* result);
    void SetNextAutoSaveTime(uint32_t time) { m_NextAutoSave = time; }

    // The base record (zor_wplayerbaserecord.cpp).
    static bool ParsePlayerBaseInfo(IProcResult* result, SPlayerDBBaseInfo& info, uint32_t now);
    bool OnLoadBaseDataRet(IProcResult* result);
    bool SaveBaseData(uint8_t* context, uint32_t length);
    bool SaveCommonData(uint8_t* context, uint32_t length);
    bool SaveBaseAttrData(uint8_t* context, uint32_t length);
    bool SaveExtraAttrData(uint8_t* context, uint32_t length);
    void PackReserveData(uint8_t* out) const;
    int32_t GetStoredLife() const { return m_Life; }

private:
    SPlayer* Player() const;
    bool SaveRate(SPlayerSaveRate rate);
    bool LoadPart(int32_t part, uint8_t* context, uint32_t length);
    bool SavePart(int32_t part, uint8_t* context, uint32_t length);
    // Whether the part is held for a pet mix: while a mix's payment waits for the database,
    // the role's money and item list go to the database only with the mix's new pets
    // (AddCreatureMix), so that no save stores the take unless a pet of it is stored.
    bool IsHeld(int32_t part) const;
    bool OnPartLoaded(int32_t part, IProcResult* result);
    // The parts' load and save operations (context bytes and their length; true when queued) and
    // result handlers (true when the part was taken), by part.
    using SPartOp = bool (SWPlayerDBMgr::*)(uint8_t* context, uint32_t length);
    using SPartRet = bool (SWPlayerDBMgr::*)(IProcResult* result);
    static const SPartOp m_LoadOp[kDBPartNum];
    static const SPartOp m_SaveOp[kDBPartNum];
    static const SPartRet m_CallBackOp[kDBPartNum];
    bool LoadBaseData(uint8_t* context, uint32_t length);
    bool LoadItem(uint8_t* context, uint32_t length);
    bool LoadTask(uint8_t* context, uint32_t length);
    bool LoadConstellaction(uint8_t* context, uint32_t length);
    bool LoadHouse(uint8_t* context, uint32_t length);
    bool LoadTreasureBowl(uint8_t* context, uint32_t length);
    bool OnLoadSkillRet(IProcResult* result);
    bool OnLoadItemRet(IProcResult* result);
    bool OnLoadTaskRet(IProcResult* result);
    bool OnLoadConstellactionRet(IProcResult* result);
    bool OnLoadHouse(IProcResult* result);
    bool OnLoadTreasure(IProcResult* result);
    bool OnLoadInstClean(IProcResult* result);
    bool OnLoadWelfare(IProcResult* result);
    bool SaveSkill(uint8_t* context, uint32_t length);
    bool SaveRide(uint8_t* context, uint32_t length);
    bool SaveItem(uint8_t* context, uint32_t length);
    bool SaveTask(uint8_t* context, uint32_t length);
    bool SaveStatus(uint8_t* context, uint32_t length);
    bool SaveAchievement(uint8_t* context, uint32_t length);
    bool SaveTitle(uint8_t* context, uint32_t length);
    bool SaveCreature(uint8_t* context, uint32_t length);
    bool SaveTalent(uint8_t* context, uint32_t length);
    bool SaveInstLimit(uint8_t* context, uint32_t length);
    bool SaveConstellaction(uint8_t* context, uint32_t length);
    // The shortcuts in the whole 506-byte common reserved area.
    bool SaveCommonRsv(uint8_t* context, uint32_t length);
    // The prayer facet's record, at most SPrayer::kSaveSize bytes.
    bool SavePray(uint8_t* context, uint32_t length);
    bool SaveInstClean(uint8_t* context, uint32_t length);
    bool SaveWelfare(uint8_t* context, uint32_t length);
    bool SavePower(uint8_t* context, uint32_t length);
    void OnLoadRet(int32_t part, IProcResult* result);
    void OnSaveRet(int32_t part, IProcResult* result);
    void OnOfflineRet(IProcResult* result);
    bool HasPendingWrites() const;
    // Whether a failed write waits to be queued again.
    bool HasWritesAgain() const;
    // Queues Offline when the final save waits for it and every write of it has landed.
    void CloseFinalSave();
    void OnLoadOnlineStatusRet(IProcResult* result);
    bool ApplyBaseInfo(const SPlayerDBBaseInfo& info);
    void MakeContext(uint8_t kind, uint8_t part, uint8_t* context) const;
    template <class Call>
    bool QueueKind(uint8_t kind, Call call);

    uint32_t m_Loaded = 0;
    uint32_t m_Dirty = 0;
    int32_t m_Life = 0;
    int32_t m_Mana = 0;
    int32_t m_Ministun = 0;
    // The last write of each part as queued, until the database answered every write of it.
    struct SKeptWrite {
        std::vector<unsigned char> calls;  // SProcedure keep records
        uint32_t inFlight = 0;             // writes of the part not answered yet
        uint32_t again = 0;                // the last one failed: to be queued again
        uint32_t failing = 0;              // failed since it last ran (logged once)
    };
    SKeptWrite m_Kept[kDBPartNum];
    uint32_t m_RetryAt = 0;  // Unix seconds: the next retry, not before
    // The final save: the next part to queue (kDBPartNum + 1 once every part is queued), and
    // whether Offline waits to be queued (until every write has landed, or after it failed).
    int32_t m_FinalNext = 0;
    int32_t m_OfflineAgain = 0;
    uint32_t m_Saves[kSaveRateNum] = {};
    uint32_t m_NextAutoSave = 0;
};
