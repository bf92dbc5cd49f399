// SCPlayerLeague: the league facet of a center player, held by value in its record. It keeps the
// player's membership (the league, kept by the league module, and the position), the member's own
// counters (contributions, statistics, prayer count, house land), loads them from the member row
// when the player comes online, saves each changed group with its procedure, attaches the player
// to the league object and detaches him, and tells his world about changes. It also takes the
// payment platform's answer to the player's league founding (the platform's group id). Center
// core thread only.
#pragma once

#include <cstdint>

#include "league/zor_leaguememsync.h"

class IProcResult;
class SCLeagueObj;
class SCPlayer;

enum SLeagueMemUnaryAttrType : int32_t {
    league_memunary_week_stamp = 15,
    league_memunary_month_stamp = 16,
    league_memunary_cur_contribute = 17,
    league_memunary_all_contribute = 18,
    league_memunary_level = 19,
    league_memunary_pray_stamp = 20,
    league_memunary_num = 21
};
enum SLeagueMemSaveMaskType : int32_t {
    league_memsave_build_cnt = 0,
    league_memsave_protect_cnt,
    league_memsave_store_gold,
    league_memsave_store_ib,
    league_memsave_race_cnt,
    league_memsave_week_stamp,
    league_memsave_month_stamp,
    league_memsave_contribute,
    league_memsave_pray_info,
    league_memsave_num
};

class SCPlayerLeague {
public:
    static constexpr int32_t kStatKinds = 5;
    static constexpr int32_t kTimeTypes = 3;
    static constexpr int32_t kNoPosition = -1;

    // ---- life (the center player)
    bool Init(SCPlayer* player);
    void Unit();
    // Queues the member row (LoadSocietyMem) with the player's context; false without a player.
    bool Load(const uint8_t* ctx, uint32_t length);
    void OnLoad(IProcResult* result);
    bool Save();
    void Online();
    void Offline();
    void OnMemLevelChg(int32_t level) { SetUnaryAttr(league_memunary_level, level); }
    void OnCurContributeChg(int32_t value) { SetUnaryAttr(league_memunary_cur_contribute, value); }
    void OnAllContributeChg(int32_t value) { SetUnaryAttr(league_memunary_all_contribute, value); }

    // ---- membership
    void AttachLeague(const char* leagueUuid, int32_t position, uint32_t isNewMember);
    void DettachLeague(uint32_t isQuit, const char* reason, int32_t landCount, const char* landOwner,
                       int32_t landArea);
    void LeagueUnRegOp();
    const char* GetLeagueUUID() const;
    SCLeagueObj* GetLeagueObj() const { return m_League; }
    // The league when it is usable (state 1); null otherwise.
    SCLeagueObj* GetUsableLeague() const;
    int32_t GetPosition() const { return m_Position; }
    uint32_t GetJoinTime() const { return m_JoinTime; }
    uint32_t IsLoaded() const { return m_Loaded; }

    // ---- values
    int32_t GetUnaryAttr(int32_t index) const {
        return index >= 0 && index < league_memunary_num ? m_Unary[index] : 0;
    }
    void SetUnaryAttr(int32_t index, int32_t value);
    int32_t GetStatisticVal(int32_t kind, int32_t time) const;
    void SetStatisticVal(int32_t kind, int32_t time, int32_t value);
    void ModStatisticVal(int32_t kind, int32_t time, int32_t delta);
    void ModStatisticAllTimeVal(int32_t kind, int32_t delta);
    int32_t GetSyncAttr(int32_t index) const {
        return index >= 0 && index < league_memsync_num ? m_Sync[index] : 0;
    }
    void SetSyncAttr(int32_t index, int32_t value, uint32_t sendToWorld);
    void SyncAttr(SLeagueMemSyncAttrType index, int32_t value);
    void DoChkStatistic();
    void DoChkPrayCnt();
    void MakeSaveDirtyFlag(SLeagueMemSaveMaskType mask);
    bool IsSaveDirty(SLeagueMemSaveMaskType mask) const {
        return mask >= 0 && mask < league_memsave_num && (m_SaveDirty >> mask & 1u) != 0;
    }
    void SaveMemStrategy();
    void SetDirtyFlag();

    // ---- checks
    bool HavePower(uint32_t mask) const;
    bool CanInLeague() const;
    bool CanCrtLeague() const;
    bool CanApplyLeague() const;
    bool CanRespondLeague() const;

    // ---- the script API (0 or nothing unless the league is usable)
    uint32_t IsInLeague() const { return GetUsableLeague() != nullptr ? 1 : 0; }
    bool CanPray(uint32_t id) const;
    int32_t GetPrayCntLmt(uint32_t) const;
    bool AddPrayable(uint32_t group, uint32_t id);
    void RmvPrayable(uint32_t group, uint32_t id);
    int32_t GetLgresource() const;
    void CostLgResource(int32_t amount);
    int32_t GetSkillLv(uint32_t skill) const;
    int32_t GetSkillLvLmt(uint32_t skill) const;

    // A test or the league module attaches a league directly (no membership change).
    void SetLeagueObj(SCLeagueObj* league) { m_League = league; }

    // ---- messages to the player's world
    bool NotifyBaseEvent(int32_t event, int32_t value);
    // Gives back money the world took for a request that failed (kind 0 founding, 1 position
    // names, 2 stored gold); a player on no world gets it as a system mail.
    void OnRevertPlayerGold(int32_t amount, int32_t kind);

    // ---- the founding's platform answer
    void CreateLeague(uint32_t groupId, bool succeeded) { m_GroupId = succeeded ? groupId : 0; }
    uint32_t GetGroupId() const { return m_GroupId; }

private:
    bool SaveStatistic(int32_t kind);
    bool SaveStamp(int32_t index);
    bool SaveContribute();
    bool SavePrayInfo();
    // Whether a member save may run: a player, a league, a server that keeps league data.
    bool CanSave() const;
    // The level check of founding and applying: no league, or one neither usable nor being
    // founded, or one being founded by another founder.
    bool FreeForLeague(int32_t level) const;
    void ClearValues();

    SCPlayer* m_Player = nullptr;
    SCLeagueObj* m_League = nullptr;
    int32_t m_Position = kNoPosition;
    uint32_t m_JoinTime = 0xFFFFFFFFu;
    uint32_t m_Loaded = 0;
    uint32_t m_SaveDirty = 0;  // bit m: save group m is dirty
    int32_t m_Unary[league_memunary_num] = {};
    int32_t m_Sync[league_memsync_num] = {};
    uint32_t m_GroupId = 0;
};
