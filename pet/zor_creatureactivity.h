// SCreatureActivity: one world player's pet arena state, a part of the player's pet list held by
// value. It registers the player's strongest pet on the arena ladder (a snapshot in the game
// database), keeps the candidates last offered, runs challenges (the defender fetched, the fight
// simulated at once, ranks swapped, money paid, both copies of the fight record stored), keeps
// the five most recent fight records for replay and answers the script API of the arena window
// and of the fight map. The ladder itself lives in the database. Called on the owning world core's
// thread only.
#pragma once

#include <cstdint>
#include <list>
#include <map>

#include "pet/zor_crtfight.h"
#include "player/zor_playerfacet.h"

class IProcResult;
class SPlayer;

// One candidate offered to challenge.
struct SCrtFightChallengeInfo {
    char masterName[kCrtFightNameLen] = {};
    char crtUUID[kCrtFightUUIDLen] = {};
};

// A fight record as seen from its owner, 15 bytes after the blob's version.
struct SCrtFightResultInfoV2 {
    uint8_t result = 0;
    uint8_t challenger = 0;
    uint32_t money = 0;
    uint32_t rankAfter = 0;
    uint8_t rankChange = 0;  // 0 none, 1 better, 2 worse
    uint32_t bindMoney = 0;
};

// One cached fight record and its database key.
struct SCacheCrtFightInfo {
    char key[kCrtFightUUIDLen] = {};
    SCrtFightInfo record;
};

constexpr size_t kCrtFightResultSize = 15;
constexpr size_t kCrtFightResultOldSize = 11;
constexpr size_t kCrtFightCacheMax = 5;

// Reads a result blob; the output stays zero for a missing or short blob.
void GetSaveFightResultInfo(const uint8_t* blob, size_t length, SCrtFightResultInfoV2& out);
size_t SCrtWriteResultBlob(const SCrtFightResultInfoV2& info, uint8_t* out, size_t cap);

class SCreatureActivity : public SPlayerFacet {
public:
    static constexpr uint32_t kTaskValWinStreak = 56;
    static constexpr uint32_t kTaskValChallenges = 57;
    static constexpr uint32_t kTaskValBought = 62;
    static constexpr uint32_t kTaskValFlags = 1;
    static constexpr uint32_t kRegisteredBit = 23;
    static constexpr uint32_t kChallengeIntervalMs = 1000;
    static constexpr uint32_t kRequestIntervalMs = 500;
    static constexpr int32_t kCandidateMax = 5;
    static constexpr int32_t kRankPageMax = 10;

    // ---- called by the pet list
    bool Init(int32_t playerIndex);
    void Unit() {}
    bool Load();
    void Active();
    bool MarkRefDirtyFlag(int32_t wanted, int32_t forced);
    void OnPlayerLvUp();
    void ProcDBRet(IProcResult* result);
    // The unique id of the registered pet ("" before any).
    const char* GetFighterUUID() const { return m_SelfCrt.head.uuid; }

    // ---- checks and counters
    bool CanCrtFight() const;
    int32_t GetMaxChallengeCnt() const;
    int32_t GetMaxChallengeBuyCnt() const;
    int32_t GetResidueChallengeCnt() const;
    int32_t GetResidueChallengeBuyCnt() const;
    void ModChallengeCnt(int32_t n);
    void ModChallengeBuyCnt(int32_t n);
    void ClearChallengeCnt();
    int32_t GetContinueWinCnt() const;
    bool ChkChallengeOpTime();
    bool ChkOpTime();
    static void GetChallengeRandRange(int32_t rank, int32_t& low, int32_t& high);
    int32_t GetChallengeIBCost() const;
    int32_t GetAwardMoney(int32_t result, int32_t kind) const;
    int32_t GetSelfRank() const { return m_SelfRank; }

    // ---- requests
    void ReqOpen() const;
    void ReqSearchRank(int32_t fromRank);
    void ReqChallenge(int32_t rank);
    void ReqLookResult(const char* key);
    void OnBuyChallengeCntResult(const char* masterName, int32_t profession, int32_t rank, uint32_t ok);
    void NotifyFight(const char* key, int32_t rank);
    void SetSelfRank(int32_t rank);
    void RandomChallengeInfo();
    void ImitateFight(const char* defenderName, int32_t defenderProf, const SCrtFightCrtInfo& defender,
                      int32_t defenderRank, int32_t bought);
    void ProcChallengeResult(int32_t result, int32_t defenderRank, SCrtFightResultInfoV2& info);
    void RefContinueWinCnt(int32_t result);
    bool DoSwitchRank(const char* ownName, const char* otherName);
    const SCrtFightChallengeInfo* GetChallengeByRank(int32_t rank) const;
    bool ChgChallengeByRank(int32_t rank, const char* masterName, const char* crtUUID);
    const char* GetAwardItemTips(int32_t rank) const;
    const char* GetAwardItemIcon(int32_t rank) const;

    // ---- fight records
    bool SaveFightInfo(const SCrtFightInfo& record, const SCrtFightResultInfoV2& info, int32_t defenderRankAfter);
    bool SaveTarFightInfo(const char* defenderName, const SCrtFightInfo& record, const SCrtFightResultInfoV2& info);
    void PushFightInfo(const SCacheCrtFightInfo& entry);
    void SendFightResult(const SCacheCrtFightInfo& entry, const SCrtFightResultInfoV2& info) const;
    void DoLookResult(const char* key);
    size_t GetFightCacheCnt() const { return m_Fights.size(); }

    // ---- the current record, for the fight map's scripts
    int32_t GetSelfCrtIdx() const;
    int32_t GetAllRound() const;
    uint32_t GetCrtTmpId(int32_t side) const;
    const char* GetCrtName(int32_t side) const;
    int32_t IsCrtVariation(int32_t side) const;
    int32_t GetCrtMaxLife(int32_t side) const;
    const char* GetCrtMasterName(int32_t side) const;
    int32_t GetCrtFightState(int32_t side, int32_t round) const;
    uint32_t GetCrtFightSkillId(int32_t side, int32_t round) const;
    int32_t GetCrtDamageVal(int32_t side, int32_t round) const;
    int32_t GetCrtEffectVal(int32_t side, int32_t round) const;

private:
    SPlayer* Player() const;
    void RefFightCreature();
    void DoCreatureChallenge(int32_t rank, int32_t bought);
    void OnGetCreature(IProcResult* result);
    void OnSetRank(IProcResult* result);
    void OnSearchRank(IProcResult* result);
    void ProcDBChallengeCrt(IProcResult* result);
    void OnRandomCrts(IProcResult* result);
    void OnFightRows(IProcResult* result, uint32_t rows, bool look);
    void OnAddTarFight(IProcResult* result);
    void SendChallenger(int32_t rank, uint32_t templateId, const char* name, int32_t prof, int32_t fightVal,
                        uint8_t whole, uint8_t* out, size_t& at) const;
    const SCrtFightRoundData* Round(int32_t side, int32_t round) const;
    const SCrtFightInfo* Current() const { return m_Current != nullptr ? &m_Current->record : nullptr; }

    int32_t m_SelfRank = 0;
    std::map<int32_t, SCrtFightChallengeInfo> m_Challengers;
    std::list<SCacheCrtFightInfo> m_Fights;  // oldest first
    const SCacheCrtFightInfo* m_Current = nullptr;
    SCrtFightCrtInfo m_SelfCrt;
    uint8_t m_RefWanted = 0;
    uint8_t m_RefForced = 0;
    uint32_t m_LastReqTime = 0;
    uint32_t m_LastChallengeTime = 0;
    int32_t m_Pending = 0;  // 0 none, 1 the defender asked for, 2 a purchase asked for
    SCrtFightCrtInfo m_TarCrt;
};
