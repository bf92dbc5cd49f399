// SLeagueObj: the world's mirror of one league the center holds: identity and names, 22 unary and
// 4 compound attributes, bulletin and declaration, the five positions with their names and
// powers, the skill levels, the prayer data, the war entry limits, the center's shared block of
// the league (not owned) and the pool indexes of the members present on this world. It is filled
// only by the center's league messages; the world writes only the arms-goods counters and the
// activity flags of the shared block itself. Owned by the world league module (SLeagueMgr). World
// core thread only; the shared block is safe from any thread.
#pragma once

#include <cstdint>
#include <map>
#include <set>

#include "actor/zor_compoundvar.h"
#include "league/zor_leagueproto.h"
#include "league/zor_leagueshrdata.h"
#include "league/zor_praydata.h"

class IProcResult;
class SItem;
class SPlayer;

enum SLeagueUnaryAttrType : int32_t {
    league_unary_level = 0,
    league_unary_member_count = 1,
    league_unary_gold = 2,
    league_unary_coffers_level = 3,
    league_unary_shop_level = 4,
    league_unary_house_level = 5,
    league_unary_store_level = 6,
    league_unary_college_level = 7,
    league_unary_state = 8,
    league_unary_online_count = 9,
    league_unary_prosperity = 10,
    league_unary_popularity = 11,
    league_unary_resource = 12,
    league_unary_cur_build = 13,
    league_unary_cur_progress = 14,
    league_unary_discuss_exp = 15,
    league_unary_discuss_skill = 16,
    league_unary_active_left = 17,
    league_unary_free_land_a = 18,
    league_unary_free_land_b = 19,
    league_unary_free_land_c = 20,
    league_unary_war_flag_state = 21,
    league_unary_num = 22
};

constexpr int32_t kLeagueCompoundNum = 4;
constexpr int32_t kLeaguePositionNum = 5;
constexpr int32_t kLeagueLandAreaNum = 3;
constexpr int32_t kLeagueWarAwardItemNum = 8;
constexpr int32_t kLeagueStateCreated = 1;
// The league skill that raises the weekly arms-goods limit.
constexpr uint32_t kLeagueArmsLimitSkill = 2086;
// The map templates of the three land areas.
constexpr uint32_t g_LeagueMapTmpId[kLeagueLandAreaNum] = {146, 432, 433};

// The land area of a land map template, -1 for another; the template of an area, 0 outside 0..2.
int32_t GetLandAreaByMapTmpId(uint32_t mapTemplate);
uint32_t GetMapTmpIdByLandArea(int32_t area);

class SLeagueObj {
public:
    static constexpr int kNameMax = 16;
    static constexpr int kPosNameMax = 8;

    // Every field to its start; position names from the league settings, the league skills of
    // the settings at level 0, the id copied (50 bytes).
    void Init(const char* id);
    // Leaves the shared block and the members; the complete flag 0.
    void Unit();
    void TimeTrigger1FPS() {}

    // ---- identity and attributes
    const char* GetUUIDString() const { return m_UUID; }
    const char* GetName() const { return m_Name; }
    const char* GetLeaderName() const { return m_LeaderName; }
    const char* GetLeaderUUID() const { return m_LeaderId; }
    int32_t GetLeaderProf() const { return m_LeaderProf; }
    int32_t GetLevel() const { return m_Unary[league_unary_level]; }
    int32_t GetCurBuild() const { return m_Unary[league_unary_cur_build]; }
    int32_t GetWarFlagenState() const { return m_Unary[league_unary_war_flag_state]; }
    bool IsComplete() const { return m_Complete != 0; }
    // 0 outside 0..21.
    int32_t GetUnaryAttr(int32_t index) const;
    // Ignores an index outside 0..21 and an unchanged value; a new level or member count grants
    // the server-opening status of its kind.
    void SetUnaryAttr(int32_t index, int32_t value);
    // The current member of compound attribute 0..3, else 0.
    int32_t GetCompoundAttr(int32_t type) const;
    void SetCompoundAttr(int32_t type, int32_t member, int32_t value);
    // Building 0 -> the league level, 1..5 -> unary 3..7, else 0.
    int32_t GetLeagueBuildLv(int32_t build) const;
    const char* GetPositionName(int32_t pos) const;
    uint32_t GetPositionPower(int32_t pos) const;
    // False unless the league is created, pos is 0..4 and power 1..2048; else those mask bits.
    bool HavePower(int32_t pos, uint32_t power) const;
    int32_t GetFreeLandCntByArea(int32_t area) const;
    int32_t GetFreeLandCnt() const;
    // A member's land application through a land actor: the land id, in area 0, to his league
    // facet; nothing for a null player.
    void RequireLand(SPlayer* player, int32_t land) const;
    const char* GetBulletin() const { return m_Bulletin; }
    const char* GetDeclaration() const { return m_Declaration; }
    int32_t GetWarLimit(int32_t which) const { return which >= 0 && which < 3 ? m_WarLimit[which] : 0; }
    int32_t GetApplyLeaderState() const { return m_ApplyLeaderState; }
    const SPrayData& GetPrayData() const { return m_PrayData; }
    const std::map<uint32_t, int32_t>& GetSkills() const { return m_Skills; }

    // ---- the shared block (each a no-op, or -1 / 0 to read, without one)
    void SetShrData(SCWLeagueShrData* block) { m_Shr = block; }
    SCWLeagueShrData* GetShrData() const { return m_Shr; }
    void ModWorldRegCnt(int32_t n);
    void ChgActiveLmtCnt(int32_t n);
    void SetLeagueCabFlag(int32_t n);
    int32_t GetLeagueCabFlag() const;
    int32_t GetCurEnterWarMapMemCnt() const;

    // ---- members present (pool indexes)
    void RegMemb(int32_t index);
    void OnlyRegMemb(int32_t index);
    void UnregMemb(int32_t index);
    void OnUnregMemb(int32_t index);
    bool HaveMemb(int32_t index) const { return m_Members.count(index) != 0; }
    int32_t GetMembCnt() const { return int32_t(m_Members.size()); }
    // Forgets every present member (the league is gone from this world).
    void DettachAllMember();
    void RestartIterPlayer() { m_MemberCursor = m_Members.begin(); }
    SPlayer* IterPlayer();
    void Broadcast(const void* data, uint32_t length);
    // To the present members whose position holds the power, but the excepted player id.
    void BroadcastPower(uint32_t power, const void* data, uint32_t length, uint32_t excepted);

    // ---- packets to one player
    void SyncAllInfoTo(int32_t index);
    void SyncUnaryAttrTo(int32_t index);
    void SyncCompoundAttrTo(int32_t index);
    void SyncInfoBaseTo(int32_t index);
    void SyncInfoBulletinTo(int32_t index);
    // 22 records of (u8 index, i32 value) / 4 of (u8 index, i32 current); the count written.
    int32_t PackUnary(uint8_t* buffer) const;
    int32_t PackCompound(uint8_t* buffer) const;

    // ---- league-wide statuses, asked of the center
    void AddStatus(uint32_t statusId, int32_t n) const;
    void RmvStatus(uint32_t statusId) const;

    // ---- the center's league messages (whole message and length)
    void ProcessC2WLgSyncAllInfo(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoBulletin(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoDeclaration(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoBase(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoUnary(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoCompound(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoShrData(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoLgName(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoPosName(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoPosPower(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoSkill(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoPray(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoAddApplyInOflOp(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoAddApplyLandOflOp(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoOflOpRes(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoBaseEvent(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoWarLimit(const uint8_t* data, int32_t length);
    void ProcessC2WLgSyncInfoApplyLeaderState(const uint8_t* data, int32_t length);

    // ---- the house actors of a land map, loaded from the database
    int32_t LoadMembNpcs(int32_t mapIndex, const char* text, uint32_t mapTemplate, uint32_t instanceId,
                         int32_t landArea) const;
    // Context byte 1 = 0: the house actors of a land map (ProcessLoadMembNpcs); 1 is ignored.
    void ProcessDBRet(IProcResult* result);
    // Hands the house actors to the map arranger with the land map's index; logs a map that is gone.
    void ProcessLoadMembNpcs(IProcResult* result);

    // ---- rules computed from the league's data and the league tables
    int32_t GetRealySkillLv(uint32_t skill) const;
    int32_t GetSkillLv(uint32_t skill) const;
    int32_t GetSkillLvLmt(uint32_t skill) const;
    int32_t GetBaseMaintainGold() const;
    int32_t GetNormalMaintainGold() const;
    int32_t GetGoldLimit() const;
    int32_t GetMedicinalRef() const;
    int32_t GetExchangeCntLmt() const;
    int32_t GetMemLimit() const;
    int32_t GetResourceLimit() const;
    int32_t GetDiscuss() const;
    int32_t CalBuildConsumeMoney(int32_t build, int32_t level) const;
    int32_t CalBuildConsumeProsperity(int32_t build, int32_t level) const;
    int32_t CalBuildConsumePopularity(int32_t build, int32_t level) const;
    int32_t CalBuildNeedProgress(int32_t build, int32_t level) const;
    int32_t GetWarAwardItemCnt() const { return kLeagueWarAwardItemNum; }
    SItem* GetWarAwardItem(int32_t i) const;
    SItem* GetExchangeItemByIdx(int32_t i) const;
    // Arms goods: nothing for a zero amount or without a shared block.
    int32_t GetArmsGoodsCnt() const;
    int32_t GetArmsLimitPreWeek() const;
    void ModArmsGoodsCnt(int32_t n);
    void ModArmsDecPreDay(int32_t n);
    void ModArmsAddPreDay(int32_t n);
    void ModArmsGrabCnt(int32_t n);
    void ModArmsStolenCnt(int32_t n);
    // The server-opening statuses of the league's growth, to every present member with a body.
    void SSOTLeagueLvUp();
    void SSOTLeagueMemAdd();
    void SSOTLeagueSkillLvUp();

private:
    struct SPosition {
        char name[leagueproto::kPosNameField];
        uint32_t power;
    };

    // Logs a member operation's failure with the league name, the world id and the role name.
    void LogMemb(const char* format, int32_t index) const;
    void SendTo(int32_t index, const void* data, uint32_t length) const;
    void SetPositionName(int32_t pos, const char* name, size_t most);
    // Kept cut to 255 characters, then broadcast as [134][sub].
    void SyncText(char* kept, uint8_t sub, const uint8_t* data, int32_t length);
    void GrantSOTStatus(int key) const;

    char m_UUID[leagueproto::kIdSize + 1] = {};  // 50 bytes of the id and a NUL always
    char m_LeaderId[leagueproto::kIdSize + 1] = {};
    char m_Name[leagueproto::kNameField] = {};
    char m_LeaderName[leagueproto::kNameField] = {};
    int32_t m_Unary[league_unary_num] = {};
    SCompoundVar m_Compound[kLeagueCompoundNum];
    char m_Bulletin[leagueproto::kTextMax + 1] = {};
    char m_Declaration[leagueproto::kTextMax + 1] = {};
    SPosition m_Positions[kLeaguePositionNum] = {};
    std::map<uint32_t, int32_t> m_Skills;
    SPrayData m_PrayData;
    // Highest position number allowed into the war map, lowest total contribution, lowest level.
    int32_t m_WarLimit[3] = {4, 0, 1};
    int32_t m_ApplyLeaderState = 0;
    int32_t m_LeaderProf = 0;
    int32_t m_Complete = 0;
    std::set<int32_t> m_Members;
    std::set<int32_t>::iterator m_MemberCursor = m_Members.end();
    SCWLeagueShrData* m_Shr = nullptr;  // the center's, not owned
};
