// SNpc: the one record of every actor of a world (player body, monster, dialog character,
// summoned pet, scene object); its kind is a field. It lives in the process-wide pool of
// SNpcStore, is addressed by pool index and carries a non-zero id while live. The record
// holds the identity, map binding, position, the attribute block with its change marks and
// the synchronisation state; its attribute accessors (zor_npcattr.cpp), level loaders
// (zor_npclevelattr.cpp) and synchronisation and broadcast (zor_npcsync.cpp) work on it, as
// do its actions (zor_npcact.cpp), hurts and catches (zor_npchurt.cpp), targets and fight
// state (zor_npctarget.cpp), followers, binders and dialogs (zor_npcfollow.cpp) and its
// periodic steps and saving (zor_npctime.cpp).
// An actor is touched only by the world core whose actor set manages it.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <span>
#include <vector>

#include "actor/zor_compoundvar.h"
#include "actor/zor_deathpunisher.h"
#include "actor/zor_npcnumeric.h"
#include "actor/zor_npcplaceepoch.h"
#include "actor/zor_npcstatuslist.h"
#include "actor/zor_npcvalidater.h"
#include "map/zor_logicbarrier.h"
#include "map/zor_worldpos.h"
#include "npc/zor_npcaction.h"
#include "npc/zor_npcai.h"
#include "npc/zor_npcmotionctrl.h"
#include "runtime/zor_logicvector.h"
#include "skill/zor_npcskilllist.h"

class SMap;
class SZone;
class SPlayer;
class SSkill;
class STabConfigHelper;
struct SMotionData;
struct SOutputDamageInfo;

enum SNpcType : uint32_t {
    npc_type_player = 0,
    npc_type_normal = 1,
    npc_type_dialoger = 2,
    npc_type_creature = 3,
    npc_type_sceneobj = 4,
    npc_type_num = 5
};

enum SNpcUnaryAttr : uint32_t {
    npc_unary_pkmode = 0,
    npc_unary_1 = 1,
    npc_unary_teamid = 2,
    npc_unary_stateflag = 3,
    npc_unary_target = 4,
    npc_unary_actacc = 5,
    npc_unary_figureres = 6,
    npc_unary_spawnid = 7,
    npc_unary_camp = 8,
    npc_unary_haircolor = 9,
    npc_unary_weakness = 10,
    npc_unary_maintalent = 11,
    npc_unary_vip = 12,
    npc_unary_sex = 13,
    npc_unary_num = 14
};

// The compound attributes an actor holds (ids 20..44 are the element values, 45..56 the
// debuff values; see SNpcNumeric for their split).
enum SNpcCompoundAttr : uint32_t {
    npc_compound_lifeuplimit = 0,
    npc_compound_manauplimit = 1,
    npc_compound_runspeed = 2,
    npc_compound_attackspeed = 4,
    npc_compound_exploderesist = 5,
    npc_compound_explode = 6,
    npc_compound_ministun = 7,
    npc_compound_ministunresist = 8,
    npc_compound_phyministunmax = 9,
    npc_compound_magministunmax = 10,
    npc_compound_strengthmax = 11,
    npc_compound_phydefense = 12,
    npc_compound_magdefense = 13,
    npc_compound_weaponenergy = 14,
    npc_compound_ignoreresist = 15,
    npc_compound_decdmg = 16,
    npc_compound_phyval = 17,
    npc_compound_magval = 18,
    npc_compound_elemval = 19,
    npc_compound_elemattr_begin = 20,
    npc_compound_debuff_begin = 45,
    npc_compound_liferecovery = 57,
    npc_compound_manarecovery = 58,
    npc_compound_scale = 59,
};
// How often an actor sends its attribute changes: fast on fighting maps.
enum SNpcSyncMode : int32_t { npc_sync_normal = 0, npc_sync_fast = 1 };
// Who of the players around takes a broadcast: everyone, the sender's league, the sender's camp.
enum SNpcBroadcastType : int32_t { npc_broadcast_all = 0, npc_broadcast_league = 1, npc_broadcast_camp = 2 };
// The level a broadcast carries to each receiving player's facet, which delivers it whatever
// the level: 0 motion, 1 hurts, 2 state changes (casts, revives, catches).
enum SNpcAfflityLevel : int32_t { npc_affinity_motion = 0, npc_affinity_hurt = 1, npc_affinity_state = 2 };

// The two range attributes: physical and magical attack.
enum SNpcRangeAttr : uint32_t { npc_range_phy = 0, npc_range_mag = 1 };

constexpr int kNpcCompoundNum = 60;
constexpr int kNpcRangeNum = 2;
constexpr int kNpcFigureSlots = 24;
constexpr uint32_t kNpcFigureWeaponSlot = 2;
constexpr uint32_t kNpcFigureWholeSlot = 6;  // its change is sent at once
constexpr int kNpcTitleSlots = 8;
constexpr int kNpcNameSize = 32;
constexpr int kNpcDescSize = 256;
constexpr int32_t kNpcMaxLevel = 255;
constexpr int32_t ZOR_NPC_WEAPON_ENERGY_LMT = 10000;
constexpr int32_t kNpcBroadcastRadius = 6144;

// State-flag bits (unary 3).
constexpr int32_t kNpcStateCannotMove = 0x1;
constexpr int32_t kNpcStateMinistunNormal = 0x10;
constexpr int32_t kNpcStateMinistunPhysical = 0x20;
constexpr int32_t kNpcStateMinistunMagic = 0x40;
constexpr int32_t kNpcStateCauseBarrier = 0x8;
constexpr int32_t kNpcStateFight = 0x4;
constexpr int32_t kNpcStatePopup = 0x80;
constexpr int32_t kNpcStateChkDynamic = 0x100;
constexpr int32_t kNpcStateGhost = 0x400;
constexpr int32_t kNpcStateNoAttack = 0x2000;
constexpr int32_t kNpcStateForceShowBlood = 0x4000;
constexpr int32_t kNpcStateShowVip = 0x8000;
constexpr int32_t kNpcStateInit = 0x190;

// Server flags (SetSvrComFlag): skills cost strength, strength recovers each second, a player
// body's death is a ghost death.
constexpr uint32_t kNpcSvrFlagStrengthCost = 0x1;
constexpr uint32_t kNpcSvrFlagStrengthRecover = 0x2;
constexpr uint32_t kNpcSvrFlagGhostDeath = 0x8;
// Directions: 65536 units a full turn.
constexpr int32_t kNpcDirUnit = 65536;

// Ministun types: "npc_ministun_normal", "npc_ministun_physical", "npc_ministun_magic".
enum SNpcMinistunType : int32_t {
    npc_ministun_normal = 0,
    npc_ministun_physical = 1,
    npc_ministun_magic = 2
};

constexpr uint32_t kNpcFollowerIdBase = 3000;
constexpr int kNpcAiTriggerNum = 6;
constexpr uint32_t kNpcSaveInterval = 300;  // seconds between automatic saves

// Fight-state counter value of a state that does not end by itself.
constexpr uint32_t kNpcFightHoldOpen = 0xFFFFFFFFu;

// Filter bits of IsAttackTarget.
constexpr uint32_t kNpcAtkRelSelf = 0x1;
constexpr uint32_t kNpcAtkNpcEnemy = 0x2;
constexpr uint32_t kNpcAtkNpcFriend = 0x4;
constexpr uint32_t kNpcAtkBodyEnemy = 0x8;
constexpr uint32_t kNpcAtkBodyFriend = 0x10;
constexpr uint32_t kNpcAtkDeadToo = 0x20;
constexpr uint32_t kNpcAtkHostile = kNpcAtkNpcEnemy | kNpcAtkBodyEnemy;
constexpr uint32_t kNpcAtkFriendly = kNpcAtkNpcFriend | kNpcAtkBodyFriend;

// The kinds of binding; an actor carried along by its binder is the only one used.
enum SNpcBindType : uint32_t { npc_bind_carry = 0 };

// One actor carried by its binder.
struct SNpcBindRec {
    SNpcBindType type = npc_bind_carry;
    int32_t index = -1;
    uint32_t id = 0;
};

class SNpc {
public:
    SNpc() = default;

    // ---- life (zor_npc.cpp)
    // Every field to its default; the numeric bound to index.
    bool Init(int32_t index, uint32_t id);
    // Init, then LoadFromTemplate; the spare arguments are not used.
    bool Init(int32_t index, uint32_t id, uint32_t templateId, int32_t level, int32_t difficulty,
              int32_t spare1, int32_t spare2);
    // False for a level over 255 or a template without row.
    bool LoadFromTemplate(uint32_t templateId, int32_t level, int32_t difficulty);
    void Unit();
    bool IsValid() const { return m_Id != 0; }

    uint32_t GetId() const { return m_Id; }
    // Replaces the drawn id; the store learns it for its wrap check.
    void SetId(uint32_t id);
    int32_t GetIndex() const { return m_Index; }
    SNpcType GetType() const { return m_Type; }
    void SetType(SNpcType type);
    // The kind as a plain number (the script form of GetType).
    uint32_t GetTypeNum() const { return m_Type; }
    bool IsPlayerBody() const { return m_Type == npc_type_player; }
    bool IsNormal() const { return m_Type == npc_type_normal; }
    bool IsDialoger() const { return m_Type == npc_type_dialoger; }
    bool IsCreature() const { return m_Type == npc_type_creature; }
    void ChgToNormal() { SetType(npc_type_normal); }
    void ChgToDialoger() { SetType(npc_type_dialoger); }
    // A player's pending dialogue with this actor was cancelled.
    void OnDialogCancel(SNpc* playerBody);
    bool IsDestroyPending() const { return m_DestroyFlag != 0; }
    void SetDestroyPending() { m_DestroyFlag = 1; }
    int32_t GetOwnPlayerIdx() const { return m_OwnPlayerIdx; }
    void SetOwnPlayerIdx(int32_t idx) { m_OwnPlayerIdx = idx; }
    uint32_t GetTemplateId() const { return m_TemplateId; }
    const char* GetName() const { return m_Name; }
    const char* GetAppendName() const { return m_AppendName; }
    const char* GetUUIDStr() const { return m_UUID; }
    uint32_t GetUUIDCrc() const { return m_UUIDCrc; }
    int32_t GetProfession() const { return m_Profession; }
    int32_t GetLevel() const { return m_Level; }
    uint32_t GetDropId() const { return m_DropId; }
    void SetDropId(uint32_t id) { m_DropId = id; }
    int32_t GetKillExp() const { return m_KillExp; }
    // The experience of the player whose body this is, 0 for other actors.
    int64_t GetExp() const;
    const SLogicVectorBase& GetPos() const { return m_Pos; }
    void SetPos(const SLogicVectorBase& pos) {
        m_Pos = pos;
        ++g_NpcPlaceEpoch;
    }
    int32_t GetPosX() const { return m_Pos.x; }
    int32_t GetPosY() const { return m_Pos.y; }
    int32_t GetPosZ() const { return m_Pos.z; }
    uint32_t GetDir() const { return m_Dir; }
    uint32_t GetStepCount() const { return m_StepCount; }
    void CountStep() { ++m_StepCount; }
    // Seconds since the last position change.
    uint32_t GetNoneMoveTime() const { return (m_StepCount - m_LastMoveStep) / 20; }
    void MarkMoved() { m_LastMoveStep = m_StepCount; }
    uint32_t GetUserId() const { return m_UserId; }
    void SetUserId(uint32_t id) { m_UserId = id; }
    uint32_t GetBornedTime() const;
    void ExtendBornedTime(uint32_t seconds);
    void SetBornUnixTimeStamp(uint32_t unixTime) { m_BirthTime = unixTime; }
    bool IsFresh() const { return GetBornedTime() < 11; }
    SNpcNumeric& GetNumeric() { return m_Numeric; }
    // The same component for callers that take an object pointer (the script bindings).
    SNpcNumeric* GetNumericObj() { return &m_Numeric; }
    SNpcStatusList& GetStatusList() { return m_StatusList; }
    SNpcSkillList& GetSkillList() { return m_SkillList; }
    SNpcStatusList* GetStatusListObj() { return &m_StatusList; }
    bool IsHaveStatus(uint32_t templateId) { return m_StatusList.IsHaveStatusByTemplateID(templateId); }
    bool IsHaveStatusGroup(uint32_t group) { return m_StatusList.IsHaveStatusByGroupID(group); }
    SNpcSkillList* GetSkillListObj() { return &m_SkillList; }

    // ---- map binding
    int32_t GetMapIdx() const { return m_MapIdx; }
    int32_t GetZoneIdx() const { return m_ZoneIdx; }
    // Binds the actor to a map slot and zone (the map's placement does so).
    void SetMapZone(int32_t mapIdx, int32_t zoneIdx) {
        m_MapIdx = mapIdx;
        m_ZoneIdx = zoneIdx;
    }
    SMap* GetMap() const;
    SZone* GetZone() const;
    uint32_t GetMapTemplateId() const;
    SPlayer* GetPlayer() const;
    // The own player of a body, the owner's player of a pet (type 3); else null.
    SPlayer* GetRltPlayer() const;
    // The map's runtime id, 0 without a map.
    int32_t GetMapRuntimeId() const;
    // Player pass-throughs: a body's current talent percentage of talent t (0 for NPCs); the
    // default weapon again (a body's item list refreshes it, an NPC's figure slot 2 becomes 1).
    int32_t GetCurTalentP(uint32_t talent) const;
    void ChgDefWeaponRes();
    // A player body: 1 while its player's pet skills are not cooling down; 0 otherwise.
    int32_t CanBeCDCreatureSkill() const;

    // ---- the player's mounts (zor_npcride.cpp): a player body passes these to its mount list;
    // for another actor they do nothing and answer 0 (a colour -1). The values are those of the
    // summoned mount, the changes those of the active one.
    void SummonRide(int32_t on);
    int32_t CanSummonRide() const;
    int32_t GetRideEvolNum() const;
    int32_t GetRideLife() const;
    int32_t GetCurRideLv() const;
    int32_t GetSummonedRideFeedLv() const;
    int32_t IsCurRideFoodType(int32_t type) const;
    int32_t GetCurRideColor() const;
    void ModRideLife(int32_t delta);
    void ModRideLifeUpLimit(int32_t delta);
    void ModRideSpeedApp(int32_t delta);
    int32_t HaveCurSuperAttr() const;
    int32_t HaveCurSpecialSkill() const;
    void RandomCurSuperAttr();
    void RandomCurSpecialSkill(int32_t enhance);
    // Checks its object and does nothing else.
    void IsRide() const {}

    // ---- placement in the map (zor_npcplace.cpp)
    // The map template, instance and position; map 0 and x, y, z -1 outside a map. The
    // savable position is where a logout puts the body back.
    SWorldPos GetWorldPos() const;
    SWorldPos GetSaveableWorldPos() const { return GetWorldPos(); }
    // The action machine's reaction to a position set from outside: high above the ground the
    // actor falls, else it stands on the ground below.
    void PosReact() { m_Action.PosReact(); }
    // Traps (zor_npctrap.cpp): gamers and actors of template special flag 0x80000 run into the
    // traps of their map; a move leaves the current trap and does the one it ends in.
    bool CanTrap() const;
    void ChkTrap(const SLogicVectorBase& from, const SLogicVectorBase& to, uint32_t sweep);
    void RefreshTrap();
    // Leaves the trap the actor stands in (it leaves the map).
    void LeaveTrap();
    uint32_t GetCurTrap() const { return m_CurTrap; }
    // The map flag of the actor (zor_npcmapflag.cpp): a tracker of its map that shows the image
    // at its position and follows it, made on the first bind; unbinding destroys it.
    void BindMapFlag(uint32_t image);
    void UnbindMapFlag();
    uint32_t GetMapFlagId() const { return m_MapFlagId; }
    // After a position change: bound actors, the moved flag and the trap check.
    void OnPosChged(const SLogicVectorBase& oldPos, const SLogicVectorBase& newPos, int trapArg);
    void ChgUserHairColor(int32_t color) { SetUnaryAttr(npc_unary_haircolor, color); }

    // ---- template-backed queries (0 without row)
    int32_t GetFunctionType() const;
    bool ChkFunctionType(int32_t bits) const { return (GetFunctionType() & bits) != 0; }
    int32_t GetDiaId() const;
    // Milliseconds a dialogue with this actor takes before it opens; 0 none.
    int32_t GetDialgTime() const;
    int32_t GetDiaRadius() const;
    // The interval of the actor's relax chatter and the style of its dialog movie.
    int32_t GetRelaxDiaIntv() const;
    int32_t GetDlgMovieStyle() const;
    int32_t GetSummonMaxCount() const;
    // "npcta_barrier_autoflag": bit 1 a barrier raised by itself, bit 2 one that others may bind to.
    int32_t GetCollideAuto() const;
    int32_t GetBarrierType() const;
    bool IsCate(int32_t category) const;
    bool IsResChging() const;
    int32_t GetRPFlag() const;
    bool NeedHeadInfo() const { return (GetRPFlag() & 1) != 0; }
    // The template itself asks for a head info: it forces its figure flag, and bit 0 is set.
    bool OriginalNeedHeadInfo() const;
    int32_t GetSelType() const;
    int32_t GetCollideR() const;
    int32_t GetCollideH() const;
    // What GetBarrierType and GetCollideR / GetCollideH (the radius GetR and height GetH of the
    // figure) answer for an actor of that kind, template or figure.
    static int32_t BarrierTypeOf(SNpcType type, uint32_t templateId);
    static int32_t FigureR(int32_t figure);
    static int32_t FigureH(int32_t figure);
    int32_t GetSpecialFlags() const;
    int32_t GetSpawnFlag() const;
    // Column 7 of the actor's row in its map's spawn configuration; 0 without one.
    int32_t GetSpawnDir() const;
    // Column 20 of that row, the role the actor plays in its spawn movie; empty without one.
    const char* GetSpawnMovieRoleName() const;

    // ---- attributes (zor_npcattr.cpp)
    int32_t GetUnaryAttr(SNpcUnaryAttr id) const { return id < npc_unary_num ? m_Unary[id] : 0; }
    void SetUnaryAttr(SNpcUnaryAttr id, int32_t value);
    // The VIP level, unary 12; 0 when none.
    int32_t GetVip() const { return m_Unary[npc_unary_vip]; }
    void SetVip(int32_t level) { SetUnaryAttr(npc_unary_vip, level); }
    void ModUnaryAttr(SNpcUnaryAttr id, int32_t delta);
    // The action speed percent clamped to 0..255; inline, the action machine reads it each step.
    int32_t GetCalcActAccPercent() const {
        const int32_t v = m_Unary[npc_unary_actacc];
        return v < 0 ? 0 : (v > 255 ? 255 : v);
    }
    void ModActAccPercent(int32_t delta);
    int32_t GetMainTalentGroup() const { return m_Unary[npc_unary_maintalent]; }
    void ChgMainTalentGroup(int32_t group) { SetUnaryAttr(npc_unary_maintalent, group); }
    uint32_t GetTargetNpcID() const { return uint32_t(m_Unary[npc_unary_target]); }
    bool IsTargetValid() const { return m_Unary[npc_unary_target] != 0; }
    // In the death action, or marked dead (state flag 0x400).
    bool IsDead() const {
        return m_Action.GetDoing() == npc_doing_death || (m_Unary[npc_unary_stateflag] & kNpcStateGhost) != 0;
    }
    bool IsAlive() const { return !IsDead(); }
    void SetBroadcastFlag(int32_t bits, bool on);

    int32_t GetCompoundAttr(uint32_t id, uint32_t member) const;
    void SetCompoundAttr(uint32_t id, uint32_t member, int32_t value);
    void ModCompoundAttr(uint32_t id, uint32_t member, int32_t delta);
    int32_t GetRangeAttr(uint32_t kind) const;
    int32_t GetRangeAttr(uint32_t kind, uint32_t end, uint32_t member) const;
    void SetRangeAttr(uint32_t kind, uint32_t end, uint32_t member, int32_t value);
    void ModRangeAttr(uint32_t kind, uint32_t end, uint32_t member, int32_t delta);
    void ModDotDamage(uint32_t kind, uint32_t end, uint32_t member, int32_t delta) {
        ModRangeAttr(kind, end, member, delta);
    }
    void SetElemAttr(uint32_t element, uint32_t v, uint32_t member, int32_t value);
    void ModElemAttr(uint32_t element, uint32_t v, uint32_t member, int32_t delta);
    void SetDebuffAttr(uint32_t debuff, uint32_t v, uint32_t member, int32_t value);
    void ModDebuffAttr(uint32_t debuff, uint32_t v, uint32_t member, int32_t delta);
    int32_t GetDebuffAttr(uint32_t debuff, uint32_t v, uint32_t member) const;
    void ModDotDefense(uint32_t kind, uint32_t member, int32_t delta);
    void ModExplode(uint32_t member, int32_t delta) { ModCompoundAttr(6, member, delta); }
    void ModScaleP(uint32_t member, int32_t delta) { ModCompoundAttr(59, member, delta); }
    void ModLifeUpLimit(uint32_t member, int32_t delta);
    void SetLifeUpLimit(uint32_t member, int32_t value);
    void ModManaUpLimit(uint32_t member, int32_t delta);
    void SetManaUpLimit(uint32_t member, int32_t value);

    // Script forms: each forwards to the shared accessor with the attribute id, flag or slot
    // of its name; compound members are those of SCompoundVarMemIdx.
    int32_t GetPKMode() const { return m_Unary[npc_unary_pkmode]; }
    // Stores the mode and returns the stored value.
    int32_t SetPKMode(int32_t mode) {
        SetUnaryAttr(npc_unary_pkmode, mode);
        return GetPKMode();
    }
    int32_t GetNpcTitleColor() const { return m_Unary[npc_unary_1]; }
    void SetNpcTitleColor(int32_t color) { SetUnaryAttr(npc_unary_1, color); }
    void SetActAccPercent(int32_t percent) { SetUnaryAttr(npc_unary_actacc, percent); }
    int32_t GetCamp() const { return m_Unary[npc_unary_camp]; }
    void SetCamp(int32_t camp) { SetUnaryAttr(npc_unary_camp, camp); }
    int32_t GetSex() const { return m_Unary[npc_unary_sex]; }
    int32_t GetCurResId() const { return m_Unary[npc_unary_figureres]; }

    int32_t GetRunSpeed(uint32_t member) const { return GetCompoundAttr(2, member); }
    void ModRunSpeed(uint32_t member, int32_t delta) { ModCompoundAttr(2, member, delta); }
    int32_t GetAttackSpeed(uint32_t member) const { return GetCompoundAttr(4, member); }
    void ModAttackSpeed(uint32_t member, int32_t delta) { ModCompoundAttr(4, member, delta); }
    void ModExplodeRist(uint32_t member, int32_t delta) { ModCompoundAttr(5, member, delta); }
    int32_t GetMiniStun(uint32_t member) const { return GetCompoundAttr(7, member); }
    void ModMiniStun(uint32_t member, int32_t delta) { ModCompoundAttr(7, member, delta); }
    int32_t GetMiniStunRist(uint32_t member) const { return GetCompoundAttr(8, member); }
    void ModMiniStunRist(uint32_t member, int32_t delta) { ModCompoundAttr(8, member, delta); }
    int32_t GetPhyMiniStunRist(uint32_t member) const { return GetCompoundAttr(9, member); }
    void ModPhyMiniStunRist(uint32_t member, int32_t delta) { ModCompoundAttr(9, member, delta); }
    int32_t GetMagMiniStunRist(uint32_t member) const { return GetCompoundAttr(10, member); }
    void ModMagMiniStunRist(uint32_t member, int32_t delta) { ModCompoundAttr(10, member, delta); }
    int32_t GetStrengthUpLimit(uint32_t member) const { return GetCompoundAttr(11, member); }
    void ModEnergyRecovery(uint32_t member, int32_t delta) { ModCompoundAttr(14, member, delta); }
    int32_t GetPhyVal(uint32_t member) const { return GetCompoundAttr(17, member); }
    void ModPhyVal(uint32_t member, int32_t delta) { ModCompoundAttr(17, member, delta); }
    int32_t GetMagVal(uint32_t member) const { return GetCompoundAttr(18, member); }
    void ModMagVal(uint32_t member, int32_t delta) { ModCompoundAttr(18, member, delta); }
    void ModLifeRec(uint32_t member, int32_t delta) { ModCompoundAttr(57, member, delta); }
    void ModManaRec(uint32_t member, int32_t delta) { ModCompoundAttr(58, member, delta); }
    int32_t GetIgnoreDefDamage() const { return GetIgnoreDefDamage(compound_current_idx); }
    int32_t GetFinalDecDamage() const { return GetFinalDecDamage(compound_current_idx); }

    void EnablePopup(int32_t on) { SetBroadcastFlag(kNpcStatePopup, on != 0); }
    void EnableChkDynamic(int32_t on) { SetBroadcastFlag(kNpcStateChkDynamic, on != 0); }
    void ChgGhostState(int32_t on) { SetBroadcastFlag(kNpcStateGhost, on != 0); }
    void SetForceShowBlood(int32_t on) { SetBroadcastFlag(kNpcStateForceShowBlood, on != 0); }
    void SetEnableShowVip(int32_t on) { SetBroadcastFlag(kNpcStateShowVip, on != 0); }
    // The flag is "cannot be attacked", so it is set for 0.
    void SetAbleAttacked(int32_t able) { SetBroadcastFlag(kNpcStateNoAttack, able == 0); }

    // Getters with the map's level fix (current member only).
    int32_t GetLifeUpLimit(uint32_t member) const;
    int32_t GetManaUpLimit(uint32_t member) const;
    int32_t GetExplode(uint32_t member) const;
    int32_t GetExplodeRist(uint32_t member) const;
    int32_t GetDotDamage(uint32_t kind, uint32_t end, uint32_t member) const;
    int32_t GetDotDamage(uint32_t kind) const;
    int32_t GetDotDefense(uint32_t kind, uint32_t member) const;
    int32_t GetWeaponEnergyRec(uint32_t member) const;
    int32_t GetFinalDecDamage(uint32_t member) const;
    int32_t GetIgnoreDefDamage(uint32_t member) const;
    int32_t GetLifeRec() const;
    int32_t GetManaRec() const;
    int32_t GetElemAttr(uint32_t element, uint32_t v, uint32_t member) const;
    bool IsNeedLvFix() const;

    int32_t GetLife() const;
    int32_t GetLifePercent() const;
    void SetLife(int32_t value);
    void ModLifeV(int32_t delta);
    void ModLifeP(int32_t percent);
    void SetLifePercent(int32_t percent);
    int32_t GetMana() const;
    int32_t GetManaPercent() const;
    void SetMana(int32_t value);
    void ModManaV(int32_t delta);
    void ModManaP(int32_t percent);
    void SetManaPercent(int32_t percent);
    int32_t GetStoredLife() const { return m_Life; }
    int32_t GetMinistunLine(int i) const { return i >= 0 && i < 3 ? m_Ministun[i] : 0; }
    int32_t GetMinistunLine() const { return m_Ministun[0]; }
    int32_t GetPhyMinistunLine() const { return m_Ministun[1]; }
    int32_t GetMagMinistunLine() const { return m_Ministun[2]; }
    int32_t GetWeaponEnergy() const { return m_WeaponEnergy; }
    void SetWeaponEnergy(int32_t value);
    void ModWeaponEnergy(int32_t delta);
    int32_t GetStrength() const { return m_Strength; }
    int32_t GetStrengthRecovery() const { return m_StrengthRecov; }
    void SetStrength(int32_t value);
    void ModStrength(int32_t delta);
    // Member m of the strength limit (compound 11); the script's default member is the append.
    void SetStrengthUpLimit(uint32_t member, int32_t value) { SetCompoundAttr(11, member, value); }
    void SetStrengthRecoVal(int32_t value) { m_StrengthRecov = value; }
    void SetStrengthAutoCost(int32_t on) { SetSvrComFlag(kNpcSvrFlagStrengthCost, on != 0); }
    void SetStrengthAutoRecover(int32_t on) { SetSvrComFlag(kNpcSvrFlagStrengthRecover, on != 0); }
    // Strength as a percentage of its maximum, 0..100.
    int32_t GetStrengthPercent() const;
    int32_t GetValueBuffVal(uint32_t i) const { return i < 6 ? m_ValueBuff[i] : -1; }
    void SetValueBuffVal(uint32_t i, int32_t value, int32_t broadcast);
    int32_t GetUnValueBuffVal(uint32_t i) const { return i < 2 ? m_UnValueBuff[i] : 0; }
    void SetUnValueBuffVal(uint32_t i, int32_t value) {
        if (i < 2) m_UnValueBuff[i] = value;
    }
    int32_t GetCalcLevel() const;
    // The level within the current rebirth cycle of "player_evolution_level" levels: level mod
    // the cycle, the cycle itself for a remainder of 0; the level when the cycle is 0.
    int32_t GetTransLevel() const;
    // The level tiers passed: (level - 1) / the evolution level of the player rules, 0 without one.
    int32_t GetTransCnt() const;
    void BeginCombatLvFix();
    void EndCombatLvFix();
    // The second-step recoveries: weapon energy and strength.
    void TimeTrigger1FPSAttr();
    void ChkLifeManaRecovery();
    uint32_t FormatName2Buffer(char*& p) const;
    uint32_t FormatAppendName2Buffer(char*& p) const;
    uint32_t FormatDescribe2Buffer(char*& p) const;
    uint32_t FormatMasterName2Buffer(char*& p) const;

    // Attribute messages: the packers fill buf (at least 512 bytes) and return its length,
    // 0 when no record was emitted; the sync functions send what changed.
    uint32_t PackUnary(std::span<uint8_t> buf, int method);
    uint32_t PackCompound(std::span<uint8_t> buf, int method);
    uint32_t PackRange(std::span<uint8_t> buf);
    uint32_t PackManaLife(std::span<uint8_t> buf) const;      // message 32
    uint32_t PackPercents(std::span<uint8_t> buf) const;      // message 33
    uint32_t PackSpecialLines(std::span<uint8_t> buf) const;  // message 37
    void SyncUnaryAttr();
    void SyncCompoundAttr();
    void SyncRangeAttr();
    void SyncManaLifeMinistunL();
    void SyncSpecialMinistunL();
    void SyncCombatVal();
    bool IsLifeManaMarked() const { return m_LifeManaMark != 0; }
    bool IsCombatValMarked() const { return m_CombatValMark != 0; }

    // ---- level attributes (zor_npclevelattr.cpp)
    void LoadLevelAttr(int32_t difficulty);
    void LoadBaseCompAttr(int32_t difficulty);
    int32_t LoadLevelAttrCircle(int32_t level, int32_t difficulty, int col, bool withOffset) const;
    int32_t LoadLevelAttrLine(int32_t level, int32_t difficulty, int col, bool withOffset) const;
    int32_t LoadBloodAttrCircle(int slot, int col) const;
    int32_t LoadBaseLineAttr(int32_t difficulty, int col) const;
    void RecalcAttr(int32_t n);
    int32_t GetPhyMinistunRecovery() const { return m_PhyMinistunRecov; }
    int32_t GetMagMinistunRecovery() const { return m_MagMinistunRecov; }

    // ---- synchronisation and broadcast (zor_npcsync.cpp)
    // Sends to the players of the actor's zone and the eight around it; see zor_npcsync.cpp.
    void Broadcast(const void* msg, uint32_t len, int excludeSelf, int affinity, int limited,
                   uint32_t maxCount, int type);
    void SwitchSyncMode(SNpcSyncMode mode);
    int GetSyncPeriod() const { return m_SyncPeriod; }
    void SyncStrategy();
    void SyncDirStrategy(uint32_t nowMs);
    void SyncDir(int sendDir, int sendWanted, uint32_t nowMs);
    void SetDir(uint32_t dir);
    void SetWantedDir(uint32_t dir);
    void ChgFigure(uint32_t slot, uint32_t value, int notify);
    void ChgFigure(uint32_t slot, uint32_t value) { ChgFigure(slot, value, 1); }
    // A mount is worn as the whole figure.
    void ChgRide(uint32_t value) { ChgFigure(kNpcFigureWholeSlot, value, 1); }
    void ChgHideFigure(uint32_t slot, bool hide);
    // A figure slot changed: the whole-body slot is sent at once; another act group corrects
    // the position and restarts or ends the action in the new acts.
    void OnFigureChged(uint32_t slot, bool groupChanged);
    bool ChkHideFigure(uint32_t slot) const;
    uint32_t GetFigure(uint32_t slot, bool ignoreHide = false) const;
    void LoadHideFigureMask(uint32_t mask);
    void ChgTitle(uint32_t slot, uint32_t value);
    uint32_t GetTitle(uint32_t slot) const { return slot < kNpcTitleSlots ? m_Titles[slot] : 0; }
    void SyncBodyFigure();
    void SyncBodyTitle();
    void SyncBodyTitleTo(SPlayer* player);
    void SyncType();
    // The kind changed (SetType): the players around are told the new one.
    void OnTypeChg() { SyncType(); }
    void ChgRes(int32_t res);
    void ChgDefFigureRes();
    void ChgSex(int32_t sex);
    // Store the text (at most 31 bytes, null as empty) and broadcast "NC" / "ANC".
    void SetName(const char* text);
    void SetAppendName(const char* text);
    // "CC" to everyone around, or only to the owning player.
    void ChgCoupleName(const char* text, bool broadcast);
    // A world-to-client script message name(actor id, text); its length, 0 when it does not fit.
    uint32_t PackNameMsg(uint8_t* buf, uint32_t cap, const char* name, const char* text) const;
    // "SVBV"(actor id, i, value) broadcast as message 34, or to the master player.
    void SyncValueBuffVal(uint32_t i, int32_t value, int32_t broadcast);
    uint32_t PackValueBuffMsg(uint8_t* buf, uint32_t cap, uint32_t i, int32_t value) const;
    // Message 30: player id, and the hair colour and titles when they apply.
    uint32_t PackPlayerDetail(std::span<uint8_t> buf) const;
    void SyncPlayerDetail(SPlayer* player);
    // Switches the PK mode when the mode's first rule lets this kind of actor switch.
    bool ChgPKMode(int32_t mode);
    // ms / 50 into the first (which 0) or the second stand-to-relax time.
    void SetStand2RelaxTime(uint32_t ms, int which) { m_Stand2Relax[which == 0 ? 0 : 1] = ms / 50; }
    uint32_t GetStand2RelaxTime(int which) const { return m_Stand2Relax[which == 0 ? 0 : 1]; }
    bool IsVisibleTo(const SPlayer* player) const { return player != nullptr && m_Visible != 0; }
    bool IsVisible() const { return m_Visible != 0; }
    void ChgVisible(uint32_t visible);
    // For a body, the whole-figure resource worn in slot 6 when it names one; else the
    // figure resource.
    int32_t GetCurActRes() const;
    // For a body, the animation group of the part-2 resource worn; else 0.
    int32_t GetCurActGroup() const;
    void SetDescribe(const char* text);
    void SetLevel(int32_t level, int32_t arg);
    void SetLevel(int32_t level) { SetLevel(level, 1); }
    void LevelUp(int32_t arg) { SetLevel(m_Level + 1, arg); }
    void SyncLevelUp(int32_t arg);
    // The chat module's NPC talk, to the players around (own client included) or to one player.
    void TalkAround(const char* text);
    void TalkAroundID(uint32_t stringId);
    void TalkToPlayer(SPlayer* player, uint32_t stringId);
    // The motion 'O': act, frame, position and land velocity, own client included.
    void BroadcastMotion();
    void BroadcastForcePosChg(uint32_t movieId, uint8_t flag);
    void BroadcastRun(const SLogicVectorBase& dest, int runType, int flag);
    void BroadcastStopRun();
    void SyncBodyEF(SPlayer* player, uint8_t a, uint16_t b, bool broadcast);
    void SyncRPosTo(SPlayer* player);
    // False when the position, the first of the messages, could not be queued for the player.
    bool SyncTotal(SPlayer* player);
    // The full state at once to every player around but the actor's own (a fresh summon), or to
    // those of one zone.
    void ForceSyncAround();
    void ForceSyncZone(SZone* zone);
    bool SyncPos(SPlayer* player);
    void SyncFigure(SPlayer* player);
    void SyncDetail(SPlayer* player);
    void SyncBase(SPlayer* player);
    uint32_t PackPos(std::span<uint8_t> buf) const;              // 26
    uint32_t PackSpawnedPos(std::span<uint8_t> buf) const;       // 27
    uint32_t PackFigure(std::span<uint8_t> buf) const;           // 28
    uint32_t PackDetail(uint8_t* buf, uint32_t capacity) const;  // 29
    uint32_t PackBase(std::span<uint8_t> buf) const;             // 25
    uint32_t PackBodyFigure(std::span<uint8_t> buf);             // entries of 'F'
    uint32_t PackBodyTitle(std::span<uint8_t> buf, bool changedOnly);  // entries of 'G'
    uint32_t PackRun(std::span<uint8_t> buf, const SLogicVectorBase& dest, int runType, int flag);

    // ---- components
    SNpcAction& GetAction() { return m_Action; }
    const SNpcAction& GetAction() const { return m_Action; }
    // The actor's hit position framesAhead 50 ms steps ahead (its position when it stands).
    void GetCurHuntingPos(int32_t framesAhead, SLogicVectorBase& out) const {
        out = m_Pos;
        m_Action.GetHuntingPos(framesAhead, out);
    }
    SNpcMotionCtrl& GetMotionCtrl() { return m_Action.GetMotionCtrl(); }
    SDeathPunisher& GetDeathPunisher() { return m_DeathPunisher; }
    const SLogicVectorBase& GetSpawnPos() const { return m_SpawnPos; }
    // Where the actor can run back to at its spawn point: the spawn position itself when the
    // actor stands on ground, else the spawn position on its ground when that is free.
    bool GetRunableSpawnPos(SLogicVectorBase& out) const;
    void SetSpawnPos(const SLogicVectorBase& pos) { m_SpawnPos = pos; }
    // The actor's server AI (its type from the template's npcta_aitype).
    SNpcAI& GetAICtrl() { return m_AI; }
    // The same AI for callers that take an object pointer (the script bindings).
    SNpcAI* GetAICtrlObj() { return &m_AI; }
    // The actor's own random seed: its id when it was made.
    uint32_t GetRandSeed() const { return m_RandSeed; }
    uint32_t GetSvrComFlag() const { return m_ServerFlags; }
    void SetSvrComFlag(uint32_t bits, bool on) {
        m_ServerFlags = on ? m_ServerFlags | bits : m_ServerFlags & ~bits;
    }
    bool IsGamerType() const;
    // Player bodies and creatures: the actors normal monsters react to.
    bool IsNormalAiSensitive() const { return m_Type == npc_type_player || m_Type == npc_type_creature; }
    // A template that may be saved with its map.
    bool IsSavable() const;
    void SetMasterName(const char* text);
    const char* GetMasterName() const { return m_MasterName; }
    void SetUUID(const char* text);
    void SetMasterUUID(const char* text);
    const char* GetMasterUUIDStr() const { return m_MasterUUID; }
    uint32_t GetBirthTime() const { return m_BirthTime; }
    void SetBirthTime(uint32_t t) { m_BirthTime = t; }
    const char* GetDescribe() const { return m_Describe; }
    const char* GetSpawnGroup() const { return m_SpawnGroup; }
    void SetSpawnGroup(const char* group);

    // ---- position and facing (zor_npcmove.cpp)
    // Writes the position; a change sets the changed flags and, with notify, runs OnPosChged.
    void SetPos(const SLogicVectorBase& pos, int representType, int trapArg, int notify);
    // The zone of pos first (a position outside every zone leaves the actor where it is).
    void MoveTo(const SLogicVectorBase& pos, int representType, int notify);
    bool IsPosChanged() const { return m_PosChanged != 0; }
    void ClearPosChanged() { m_PosChanged = 0; }
    bool IsMoved() const { return m_Moved != 0; }
    // The actor moved: the moved flag is set.
    void OnMoveAction() { m_Moved = 1; }
    uint32_t GetWantedDir() const { return m_WantedDir; }
    // dir wrapped into 0..65535 (modulo a turn); setWanted makes it the wanted direction,
    // applyNow takes it at once (a casting actor turns its cast, UpdateCastDir); then RefreshDir.
    void Turn(int32_t dir, int32_t spare, int32_t applyNow, int32_t setWanted, int32_t representType = 0);
    // Turns towards the wanted direction (the 20 Hz step): a standing actor more than a fifth of
    // a turn off plays its figure's big turn (motion 158) when it has one, a casting one steers
    // its cast; any other takes the wanted direction at once.
    void RefreshDir();
    // A client's step in an action direction (0 forward, 1 back, 2 and 3 the sides): the
    // figure's step motion of that direction, in or out of fight, played as a special action;
    // false when the figure has none.
    bool Step(int32_t direction);
    // The record of an act for the actor's current figure and act group; null for none.
    const SMotionData* GetActData(int32_t act) const;
    // Moves of a figure with motion 19 follow the surface normal of the ground.
    bool MotionMoveNeedNormal() const;
    // Turn towards a point farther than 8 units on either axis.
    void TurnTo(const SLogicVectorBase& point, int32_t spare, int32_t applyNow);
    bool IsActionBusy() const { return m_Action.IsActionBusy(); }
    // Only while running: with final the run message of the current position, else the
    // stop-run message; then the actor stands.
    void StopRun(int32_t final);
    bool CanMove() const { return (m_Unary[npc_unary_stateflag] & kNpcStateCannotMove) == 0; }
    // A body whose player is missing or steered by the server ignores client movement.
    bool IsSvrCtrling() const;
    // A client-reported position: the actor moves towards it on a straight line, at most
    // three forward run distances from where the server has it.
    void ChkAgreeClientPos(const SLogicVectorBase& pos);
    // Flies straight towards target through the map's geometry, sliding along what it hits,
    // and moves to where the flight ends (to target itself on a map without navigation).
    void ForceSkyTo(const SLogicVectorBase& target, int32_t representType);
    // A flight of the action machine to target at speed; nothing for a speed below 1.
    void FlyToWithSpeed(const SLogicVectorBase& target, int32_t speed);
    // The same flight arriving in about steps action steps: the speed is the distance shared
    // out over them (at least 1); nothing for fewer than 1 step.
    void FlyToInTime(const SLogicVectorBase& target, int32_t steps);
    // How far the actor is above the ground found below the point up units over it: 0 off a
    // map, standing on ground or below that ground; 1000 when the point is blocked and the map
    // checks barriers fully (check flag 0 or 3). out is the ground point (the own position for
    // 0 and 1000).
    int32_t GetLandPosHight(SLogicVectorBase& out, int32_t up);
    // A missile passed through the actor: one in the air takes the air hit.
    void OnPassiveCollide();
    // Client moves are never limited by position; a client's run request has no server side.
    bool IsPosLimit() const { return true; }
    void ClientReqRun() {}
    // The run direction while running, else the facing.
    int32_t GetEnvDir() const;
    // A run stopped by a barrier; every fourth in a row sends a body its true position.
    void OnRunFailed();
    void OnRunSuc() { m_RunFailCnt = 0; }
    // Forward (or backward) run distance: figure column x compound 2 / 100.
    int32_t GetRunDist(int forward = 1, int raw = 0) const;
    // The same with the walk columns (11 and 13) and compound 3.
    int32_t GetWalkDist(int forward, int raw) const;
    // Forward walk distance for kind 1, else forward run distance.
    int32_t GetRunDistType(int kind) const;
    // The distance of a move in dir: backward columns when dir is over 20480 off the facing.
    int32_t GetRunDistDir(int32_t dir, int kind, int raw) const;
    // Sets the run speed's append so that the forward run distance equals other's raw one.
    void EqualRunSpeed(const SNpc* other);
    int64_t DistanceSquareTo(const SNpc* other) const;
    int64_t DistanceSquareTo(int32_t index) const;
    // True when a ground step of 100 ahead does not move the actor in x and y; true off a map.
    bool IsForthObstruct();
    bool IsFarFromSpawn(int32_t r) const;
    // Of the four points range/2 to -x, +x, -y and +y of the actor, 512 above it, the first an
    // actor may stand on (at the ground found there); else the last, 512 above. False off a map.
    bool FindAroundBstPlace(int32_t range, SLogicVectorBase& out) const;
    bool IsInSafeArea() const;
    bool IsInActivity() const;
    // The area type of the map's area table at the position; 0 off a map.
    int32_t GetCurMapAreaType() const;
    // On a map of that template and within r of pos.
    bool ChkPos(uint32_t mapTemplateId, const SLogicVectorBase& pos, int32_t r) const;
    // The same for the map's revive point of that number.
    bool ChkPos(uint32_t mapTemplateId, int32_t revivePoint, int32_t r) const;
    // Where a save puts the actor: its position (the action's death and landing points are the
    // action machine's).
    SLogicVectorBase GetSavablePos() const { return m_Pos; }
    // Gravity: NpcCommonVar key profession * 3 + 3 + kind for kind 1..3, else key 3; at least 1.
    int32_t GetG(int32_t kind) const;
    // A body falling at least "npc_felldown_line" loses a share of its maximum life.
    void OnFelldown(int32_t height);
    // Teleports within the map: a position the map would not place the actor at is refused, one
    // it adjusts is taken adjusted. A body's player sees the movie (unless its flags forbid it on
    // a transfer) and the body's run ends; the forced position message goes to the players
    // around (movieId, flag 1).
    bool TransTo(const SLogicVectorBase& pos, uint32_t movieId, int32_t silent);
    // The script's form: to (x, y, z) without a movie.
    bool TransTo(int32_t x, int32_t y, int32_t z) { return TransTo(SLogicVectorBase{x, y, z}, 0, 0); }
    bool TransToNpc(SNpc* other);
    // TransTo the map's revive point of that number; false without a map or such a point.
    bool TransToRevPos(int32_t point, uint32_t movieId = 0, int32_t silent = 0);
    // The teleport hook: the action machine's death position and the AI hear the move.
    void OnTrans();
    void SwitchPos(SNpc* other);
    // Teleports to an offset (in the guarded actor's frame) from the guarded actor, on the ground
    // there, facing as it faces; the cast effects before and after when not 0.
    void GuardTrans(SNpc* guarded, int32_t dx, int32_t dy, int32_t dz, uint32_t efBefore, uint32_t efAfter);
    // Missiles around the actor's position through its map, this actor the launcher when asked.
    void CreateMissleAround(uint32_t missleTemplate, int32_t count, int32_t radius, int32_t useLauncher,
                            SNpc* target, int32_t zAdd);
    void FadeMissleAround(uint32_t missleTemplate, int32_t range, int32_t mode);
    // Searches of the actors in the actor's zone and the eight around it (ties keep the first).
    SNpc* SearchNearestNpc(int32_t relationMask, int32_t range, uint32_t ownerFlag, uint32_t templateId);
    SNpc* SearchNearestPlayer(int32_t relationMask, int32_t range);
    SNpc* SearchNearestFuncNpc(int32_t functionBits, int32_t range);
    SNpc* FindAroundNpc(uint32_t id);
    SNpc* FindAroundNpcGroup(const char* group, int32_t range);
    // The live actors of the nine zones around (not this one) within radius (3-D).
    void CollectAround(int32_t radius, std::vector<SNpc*>& out);
    // The actor's zone and the eight around it that exist; their count (0 off a map).
    int32_t GetAroundZones(SZone* out[9]) const;
    // Every body within range gains exp.
    void AddExpAround(int32_t range, int64_t exp, int32_t reason);
    // Before leaving a map and after entering one.
    void OnChgMap();
    void OnChgMapDone();
    // One 20 Hz step of the actor set's pass.

    // ---- time steps and saving (zor_npctime.cpp)
    // The 20 Hz step; the 3 Hz and 1 Hz steps fall on the steps whose count matches the id
    // modulo 6 and 20.
    void TimeTrigger20FPS();
    void TimeTrigger3FPS();
    void TimeTrigger1FPS();
    void TimeTrigger5FPS() {}
    // The moved mark: a body's player and the status list hear of the move.
    void ChkDlyEvents();
    // More than 300 s since the last save, or forced.
    bool IsNeedSave() const;
    void SetForceSave(bool flag) { m_ForceSave = flag ? 1 : 0; }
    // A savable actor asks the set to save it; the last save time is now either way.
    void Save();
    uint32_t GetLifeTime() const { return m_LifeCountdown; }
    // Seconds until the actor dies by itself; all ones for none.
    void SetLifeTime(uint32_t seconds) { m_LifeCountdown = seconds; }

    // ---- owners, followers, pet, binders and dialogs (zor_npcfollow.cpp)
    // The owner (a pet's master, a summoned actor's summoner) while valid on this map.
    SNpc* GetOwner() const;
    SPlayer* GetOwnerPlayer() const;
    // index names a live actor on this map and no valid owner is set yet.
    bool SetOwner(int32_t index);
    bool SetOwner(SNpc* owner) { return owner != nullptr && SetOwner(owner->GetIndex()); }
    bool SetOwner(SPlayer* player);
    void RmvOwner() { m_Owner.Clear(); }
    bool IsMaster(const SNpc* npc) const;
    bool HasMaster() const { return m_MasterUUID[0] != '\0'; }
    // The league land of a house or land-marker actor (zor_npcleagueland.cpp): its land number
    // (0: none), whether its house spot stands near it, whether it is the land the player's
    // league gave him, and whether it is the house of the leader of the league owning the map.
    int32_t GetLeagueLandPos() const;
    bool HaveLeagueLand() const;
    bool IsPlayerLand(const SPlayer* player) const;
    int32_t IsLeagueMasterHouse() const;
    void SetMaster(const SNpc* npc);
    void SetMasterUUIDStr(const char* text) { SetMasterUUID(text); }
    SPlayer* GetMasterPlayer() const;
    void SetMasterPlayerIdx(int32_t index) { m_MasterPlayerIdx = index; }
    uint32_t GetCreatureFlags() const { return m_CreatureFlags; }
    // The first form: index of the new actor or -1.
    int32_t SummonFollower(uint32_t templateId, int32_t level, const SLogicVectorBase& pos, int32_t managed,
                           uint32_t lifeSeconds, uint32_t creatureFlags, uint32_t followerId, int32_t flags,
                           int32_t dir);
    // The script form: an offset in the actor's frame scaled by compound 59; null when
    // lifeSeconds is 0 or there is no map.
    SNpc* SummonFollower(uint32_t templateId, int32_t level, int32_t dx, int32_t dy, int32_t catchIt,
                         int32_t catchParam, int32_t managed, uint32_t lifeSeconds, int32_t flagBit0,
                         int32_t flagBit1, uint32_t followerId, int32_t dz, int32_t dirOffset, int32_t flags);
    uint32_t GenFollowerID() { return m_FollowerIdCounter = NextFollowerID(m_FollowerIdCounter); }
    // The id after counter: counter + 1, or 3000 when that is below 3000 (after the wrap).
    static uint32_t NextFollowerID(uint32_t counter) {
        return counter + 1 < kNpcFollowerIdBase ? kNpcFollowerIdBase : counter + 1;
    }
    // Removes the oldest managed follower while the summon count is reached.
    void ChkReserveFollower();
    SNpc* FindFollower(uint32_t id) const;
    void RestartFollower() { m_FollowerCursor = 0; }
    SNpc* NextFollower();
    void ChkFollowers();
    void DissmissAllFollower();
    int32_t GetFollowerCount() const { return int32_t(m_Followers.size()); }
    SNpc* GetCreature() const;
    bool HasCreature() const { return GetCreature() != nullptr; }
    void SetCreature(int32_t index) { m_PetIdx = index; }
    void DismissCreature();
    void OnCreatureDistroyed(int32_t index);
    void SetCreatureNpcColor(int32_t color) { SetValueBuffVal(0, color, 1); }
    void BindNpc(int32_t index);
    void UnBindNpc(int32_t index);
    bool FindBinded(uint32_t type, uint32_t id) const;
    void RefreshBinder(int32_t index);
    void RmvBinder();
    int32_t GetBinder();
    // The carried actors move with their binder by its move's offset, each through its own
    // space check; records of actors gone or bound elsewhere are dropped.
    void UpdateBindedWhenMove(const SLogicVectorBase& delta);
    // A turn by deltaDir carries them round: each one's offset from this actor is rotated about
    // the vertical axis by it, through the same space check.
    void UpdateBindedWhenTurn(int32_t deltaDir);
    int32_t GetBindCount() const { return int32_t(m_Binds.size()); }
    bool ChkDialogDistance(int32_t playerIndex) const;
    // A dialog character, alive and near, whose "NpcEnv"."DefDialgChk" allows the player.
    bool ChkDialog(int32_t playerIndex);
    void Dialog(int32_t playerIndex);
    void ModDialgueRef(int32_t delta) { m_DialogRef += delta; }
    int32_t GetDialgueRef() const { return m_DialogRef; }
    const char* GetSpawnGroupName() const { return m_SpawnGroup; }
    // The current motion is the prayer act of the player rules.
    bool IsPraying() const;
    // A body just arrived: within 1999 ms of entering the map, unless it is a first login
    // within 30 s of coming online. False for other actors.
    bool IsMapFresh() const;
    // The drop sector: start 0 in front (else 32768), span angle in degrees, radius r.
    void SetDropObjPosRange(int32_t front, int32_t angle, int32_t r);
    // The scripted drop of the death punisher.
    void ResetDropHit(uint32_t itemRule, int32_t itemMin, int32_t itemMax, uint32_t moneyRule, uint32_t money2Rule,
                      int32_t moneyMin, int32_t moneyMax, int32_t rateMin, int32_t rateMax) {
        m_DeathPunisher.ResetDropHit(itemRule, itemMin, itemMax, moneyRule, money2Rule, moneyMin, moneyMax, rateMin,
                                     rateMax);
    }
    int32_t GetPlantLandLv() const { return m_ValueBuff[0]; }
    int32_t GetOutputAddLv() const { return m_ValueBuff[1]; }
    int32_t GetExtPlantLv() const { return m_ValueBuff[2]; }
    int32_t GetCurUpLvHouseAttr() const { return m_ValueBuff[3]; }
    // A house (template 659) raises the level of one kind by 1: the house level, then value
    // slots 0..2 (planting land, output, extra plants); other actors are left alone.
    void HouseLevelUp();
    void HousePlantLandLvUp();
    void HouseOutputAddLvUp();
    void HouseExtPlantLvUp();
    // The house level table's planting lands and output addition at the house's levels.
    int32_t GetPlantLandNum() const;
    int32_t GetPrePlantLandNum() const;
    int32_t GetOutputAddition() const;
    bool IsTeammate(const SNpc* npc) const;
    bool IsCaptain() const { return (m_Unary[npc_unary_stateflag] & 0x800) != 0; }
    // A free ground spot for one object dropped around the body, r the largest random
    // distance (below 1: the default); false off a map.
    bool FindDropablePos(SLogicVectorBase& out, int32_t r);
    // The scripts' drops through the death punisher: count items of a template (or of its text
    // form, nothing when it does not read) owned by player, a status object, and a task item.
    void ThrowItem(int32_t genre, int32_t detail, int32_t particular, int32_t level, int32_t count,
                   SPlayer* player, int32_t extra);
    void ThrowItemStr(const char* text, int32_t count, SPlayer* player, int32_t extra);
    // The two int arguments are not used.
    void ThrowStatus(uint32_t status, uint32_t objTemplate, int32_t, SPlayer* player, int32_t);
    void TaskDropItem(uint32_t taskId, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                      int32_t countMin, int32_t countMax, int32_t percent, SPlayer* player, uint32_t direct,
                      uint32_t taskBound);

    // ---- actions (zor_npcact.cpp)
    bool IsReviving() const { return m_Action.GetDoing() == npc_doing_revive; }
    // A dead body whose death action has run its course and now waits for a revive.
    bool IsWatingRevive() const { return m_Action.IsWaitingRevive(); }
    bool IsCasting() const { return m_Action.GetDoing() == npc_doing_cast; }
    bool CanActSkill(uint32_t skill) const { return m_Action.ChkCanActSkill(skill) == 0; }
    // Moves the area of the skill being cast (the action keeps the change).
    // Steers the area of the skill being cast at angle degrees from the facing with the skill's
    // change speed (nothing when the speed is not above 0).
    void ChkChgSkillEnvByDir(int32_t angle);
    void ChkChgSkillEnv(const SLogicVectorBase& velocity, const SLogicVectorBase& accel, int32_t limit) {
        m_Action.ChkChgSkillEnv(velocity, accel, limit);
    }
    bool CanSkill() const { return (m_Unary[npc_unary_stateflag] & 0x2) == 0; }
    // 1 when the action machine is in the asked state: 0 landing, 1 hurt normally, 2 casting,
    // 3 running; 0 otherwise.
    int32_t JudgeActionState(int32_t kind) const;
    // The vertical speed of the base motion environment.
    int32_t GetBaseEnvSpeedZ() const;
    bool IsDoSpecial(int32_t id) const;
    int32_t GetPassiveSkill() const;
    // Learns the template's skills (ids 1..4000 of its skill columns) as usable.
    void LoadSkillTemplate();
    int32_t GetAIAtkAttr() const;
    int32_t GetAIParam(int32_t i) const;
    int32_t GetDialogActStyle() const;
    // "npc_z_zpeed_lv_%d_prof%d" of level 1..3 and the profession; 0 otherwise.
    int32_t GetJumpZSpeed(int32_t level) const;
    // A world-to-client script call "ManualCast"(skill); always 1.
    int32_t ManualCastSkill(uint32_t skillId);
    void StartSpecial(int32_t act, int32_t a2, int32_t a3, int32_t a4, int32_t a5, int32_t a6, int32_t a7,
                      int32_t a8, int32_t standFirst, int32_t a10 = 1);
    void StartSpecialToNpc(SNpc* toward, int32_t act, int32_t a2, int32_t a3, int32_t a4, int32_t a5,
                           int32_t a6, int32_t dir, int32_t a8, int32_t a9 = 0);
    void EndSpecial();
    void OnTakeDrug(int32_t act);
    void ForceJump(int32_t moveDir, int32_t faceDir, int32_t moving, int32_t level, int32_t z, int32_t flags);
    void ForceJumpDir(int32_t angle, int32_t dist);
    void ForceChgJumpDir(int32_t dir, int32_t x);
    // Message 63 to everyone around; PackJump fills 26 bytes.
    void BroadcastJump(const SLogicVectorBase& v, uint32_t level, uint32_t flags);
    uint32_t PackJump(std::span<uint8_t> buf, const SLogicVectorBase& v, uint32_t level,
                      uint32_t flags) const;
    void ForceDodge(int32_t dir, int32_t actDir, int32_t distType);
    // Message 66 (11 bytes) and message 87 (7 bytes).
    void CastEF(uint32_t effect, int32_t broadcast, const SNpc* target);
    uint32_t PackCastEF(std::span<uint8_t> buf, uint32_t effect, const SNpc* target) const;
    void SyncCastResult(uint32_t result, uint32_t b, int32_t broadcast);
    uint32_t PackCastResult(std::span<uint8_t> buf, uint32_t result, uint32_t b) const;
    void EnableWeakness(int32_t i, int32_t on);
    // Weak points of the act-shaped barrier in the map geometry: the parts of its collision
    // object whose flag is at least 0x200000; 0 without such a barrier.
    int32_t GetWeaknessCnt() const;
    // The frame count of an act of the current figure (0 without it), and its mean speed per
    // frame on each axis (the key displacements summed, divided by the frames; zero without).
    int32_t GetActionFrame(int32_t act) const;
    void CalcActSpeed(int32_t act, SLogicVectorBase& out) const;
    // Jumping with the body in the air (position type 0).
    bool IsJumpSkying() const;
    // The script's views of the action machine.
    void ChkCancelSkill() { m_Action.ChkCancelCurSkill(); }
    uint32_t GetDeadTime() const { return m_Action.GetDeadTime(); }
    int32_t CanActDodge(int32_t distType) const { return m_Action.CanActDodge(distType) ? 1 : 0; }
    uint32_t GetCurCastSkillID() const { return m_Action.GetCurCastingSkill(); }
    // The three parameters of the skill being cast; false (nothing written) when not casting.
    bool GetCurCastParam(int32_t& p1, int32_t& p2, int32_t& p3) const;
    // Script casts (zor_npccastskill.cpp). CanCast: 1 when the skill could be cast at the target
    // now. CastSkillTo: casts through the action machine, learning a skill that is not saved at
    // level 2 when it is missing; 1 when the cast started. ContiCastSkill continues the running
    // cast with the skill, else casts it without a target. ImeCastSkillTo casts skill 1..4000 at
    // once, without a doing.
    int32_t CanCast(uint32_t skillId, SNpc* target);
    int32_t CastSkillTo(uint32_t skillId, SNpc* target);
    void ContiCastSkill(uint32_t skillId);
    void ImeCastSkillTo(uint32_t skillId, SNpc* target);
    // Frames the current cast has run, and the same in milliseconds.
    int32_t GetCurCastTime() const { return int32_t(m_Action.GetCurCastingTime()); }
    int32_t GetCurCastMinisconds() const { return GetCurCastTime() * 50; }
    // "skill_attr_group" of the skill being cast, 0 when none.
    int32_t GetCurCastSkillGrp() const;
    // Steering of the running cast (zor_npccastdir.cpp): dir the yaw, pitch the pitch, pursuit
    // the pursuit direction (-1 keeps it). Nothing happens unless the actor is casting.
    void UpdateCastDir(int32_t dir, int32_t pitch, int32_t pursuit, int32_t representType);
    void DirectUpdateCastDir(int32_t dir, int32_t pitch, int32_t pursuit, int32_t representType);
    // The client's turn of its cast: only when the action may turn.
    void ChkUpdateCastDir(int32_t dir, int32_t pitch, int32_t pursuit);
    // The client's turn toward a point: beyond 48 units it faces a point far along dir from there.
    void ChkUpdatePosCastDir(const SLogicVectorBase& point, int32_t dir, int32_t pitch, int32_t pursuit);
    // Cast hooks (zor_npcskillhooks.cpp): the skill to cast (possibly another) or 0 to refuse;
    // the end of a cast's start, which enters the fight state and starts the cooldowns.
    uint32_t OnSkillBeginOut(int32_t target, uint32_t skillId);
    void OnSkillEndOut(uint32_t skillId);

    // ---- hurt, catch (zor_npchurt.cpp)
    void ForceHurt(SNpcMinistunType type, int32_t hurtType, int32_t dir, int32_t a4, int32_t a5, int32_t a6,
                   int32_t a7, int32_t a8, int32_t a9, uint32_t a10, int32_t a11, uint32_t a12);
    // Message 38 (36 bytes) to the players around; the hurt type is not sent.
    void SyncHurtaway(SNpcMinistunType type, int32_t hurtType, int32_t dir, int32_t a4, int32_t a5,
                      int32_t a6, int32_t a7, int32_t a8, int32_t a9, uint32_t a10, int32_t a11,
                      uint32_t a12);
    uint32_t PackHurtaway(std::span<uint8_t> buf, SNpcMinistunType type, int32_t dir, int32_t a4, int32_t a5,
                          int32_t a6, int32_t a7, int32_t a8, int32_t a9, uint32_t a10, int32_t a11,
                          uint32_t a12) const;
    void ForceHurtawayWithSync(int32_t dir, int32_t a, int32_t b, int32_t c, int32_t d, int32_t e, int32_t f);
    void CancelHurtDizz();
    // Message 39 (5 bytes): the own client only for a body when not broadcast.
    void SyncHurtDizzCancel(int32_t broadcast);
    bool IsHurtState() const;
    int32_t GetDeltaAtkPauseTime() const;
    int32_t GetPopupP() const;
    int32_t GetPopupSpeedLimit() const;
    int32_t GetPopupTimesLimit() const;
    void OnSkyAtked();
    void ForceMuddledness(int32_t on);
    void ForceCatched(SNpc* catcher, int32_t action, int32_t passenger = 0);
    void OnCatchSucess(int32_t caughtIndex);
    void OnCatchFailed();
    void CancelCatched(uint32_t how = 0);
    void ReqCancelCatched();
    void ForceThrow(uint32_t how);
    // Pulls this actor toward a point (or an actor, nothing for null) over time steps.
    void ForceCombatSuck(const SLogicVectorBase& point, int32_t dist, int32_t time);
    void ForceCombatSuck(SNpc* toward, int32_t dist, int32_t time);
    // Pulls the hostile actors between the own body radius and radius toward this one.
    void AreaCombatSuck(int32_t maxDist, int32_t time, int32_t radius);
    bool IsCatched() const { return m_Action.GetCatcher() >= 0; }
    SNpc* GetCatcher() const;
    SNpc* GetCatched() const;
    bool CanbeCatchedBy(const SNpc* catcher) const;
    int32_t GetCatchedTime() const;
    // Lying on the ground after a knock-up; skill hits tell landing actors apart by it.
    bool IsLanding() const { return m_Action.IsLanding(); }
    // Still flying from a knock-away that a hit ordered (hurt type 2), not yet touched down.
    bool IsCmdHurtawaySkying() const { return m_Action.IsHurtawaySkying(); }
    // Casting a guard (a skill of defence use 19) whose act is not done: harm taken turns into
    // the keep honor of its caster.
    bool IsKeepProtecting() const;

    // ---- targets, fight state, PK mode, trigger values and shared statuses (zor_npctarget.cpp)
    // -1 clears; an index that is not a live actor changes nothing.
    void SetTarget(int32_t index);
    void SetTargetNpc(SNpc* npc) { SetTarget(npc != nullptr ? npc->GetIndex() : -1); }
    // The target changed from the old index and id: no kind of actor reacts to it.
    void OnTargetChged(int32_t /*oldIndex*/, uint32_t /*oldId*/) {}
    void ValidateTarget();
    SNpc* GetTargetNpc();
    int32_t GetTargetIdx() const { return m_TargetIdx; }
    void ResetSkillTarget(int32_t index);
    const SNpcValidater& GetSkillTarget() const { return m_SkillTarget; }
    bool IsInRange(const SNpc* other, int32_t r) const;
    // Whether the actor at index passes the filter flags (0x1 .. 0x20) as a skill target.
    bool IsAttackTarget(int32_t index, uint32_t flags) const;
    bool IsFightState() const { return (m_Unary[npc_unary_stateflag] & kNpcStateFight) != 0; }
    // holdOpen: the state lasts until set again; else it ends after 600 once-a-second checks.
    void SetFightState(int32_t on, int32_t holdOpen);
    void ChkFightState();
    bool IsFightStateAutoChg() const;
    uint32_t GetFightCounter() const { return m_FightCounter; }
    void ReqChgPKMode(int32_t mode);
    int32_t GetAiTriggerVal(int32_t i) const;
    void ModAiTriggerVal(int32_t i, int32_t delta);
    void ModAITriggerValDec(int32_t i, int32_t delta);
    int32_t GetAiTriggerDec(int32_t i) const;
    void ChkDecAITriggerVal();
    bool ChkAiTriggerVal(int32_t i, int32_t delta) const;
    unsigned int AddStatusTo(SNpc* target, uint32_t tpl, uint32_t x1, uint32_t x2, int32_t x3, uint32_t x4,
                             uint32_t x5);
    void ShareStatus(uint32_t tpl, uint32_t x1, uint32_t x2, int32_t x3, uint32_t x4, int32_t toTeam,
                     uint32_t x6);
    // Player bodies only. A body in a team leaves the team's statuses to its team agent;
    // without a team and with selfIfNoTeam set the body's own list adds or removes.
    void AddTeamStatusByTplId(uint32_t tpl, int32_t x, int32_t selfIfNoTeam);
    void RmvTeamStatusByTplId(uint32_t tpl, int32_t x, int32_t selfIfNoTeam);
    void RmvTeamStatusByCate(int32_t cate, int32_t x, int32_t selfIfNoTeam);
    // A body in a team evens out the life of the members near it (range -1: the whole copy).
    void AvgTeamBlood(int32_t range, uint32_t effect, int32_t p1, int32_t p2);
    void AddAroundStatusByTplId(uint32_t tpl, int32_t radius, uint32_t flags, uint32_t x4, uint32_t x5,
                                int32_t x6, uint32_t x7, uint32_t x8);
    void RmvAroundStatusByTplId(uint32_t tpl, int32_t radius, uint32_t flags);
    bool SyncIme() const;
    // A body's AI trigger decays from the player rules (at creation).
    void LoadAiTriggerDec();
    int32_t GetDefUnfightWeaponRes() const { return 1; }

    // ---- damage intake (zor_npcdamage.cpp)
    // The life and mana a hit applies once the statuses have seen it.
    void CalcDamage(int32_t attacker, const SOutputDamageInfo* records, int32_t attackerLevel, int& life,
                    int& mana, int a, unsigned int b, int zeroIsHit, int zeroAsDamage);
    void RecvDamage(int32_t attacker, int life, int mana, int d1, int d2, int d3, int d4, int d5,
                    SSkill* skill);
    void OnRecvDamage(int32_t attacker, int mana, int life, SSkill* skill);
    void CombatModLifeV(int delta, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks);
    void CombatModLifeP(int percent, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks);
    void CombatModManaV(int delta, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks);
    void CombatModManaP(int percent, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks);
    void ComModLife(int kind, int value, SNpc* source = nullptr, unsigned int skillId = 0,
                    int sourceKind = 1);
    void ComModMana(int kind, int value, SNpc* source = nullptr, unsigned int skillId = 0,
                    int sourceKind = 1);
    void OnHurt(int value);
    // A dodge began: the statuses hear of it.
    void OnDodgeAction() { m_StatusList.OnDodged(); }
    void ForceNoDamage(int on) { m_NoDamage += on != 0 ? 1 : -1; }
    void ForceNoCtrl(int on) { m_NoCtrl += on != 0 ? 1 : -1; }
    int32_t GetNoDamage() const { return m_NoDamage; }
    void SetNoDamageApply(int on) { m_NoDamageApply = on != 0 ? 1 : 0; }
    uint32_t GetNoDamageApply() const { return m_NoDamageApply; }
    int IsHitContriable() const { return m_Type == npc_type_player || m_Type == npc_type_normal ? 1 : 0; }
    // 7 for NPCs; 5 for a knight or archer body, else 6.
    int32_t GetAttackDmgType() const;

    // ---- calls into the AIs (zor_npcaihooks.cpp)
    // The owner of this summoned actor was damaged: its AI hears it.
    void OnOwnerRecvDamage(int32_t attacker, int mana, int life, SSkill* skill);
    // to's AI, when it has one, queues the interaction event from this actor.
    void SendInterActEvent(SNpc* to, int p1, int p2, int p3, int p4, int p5);
    // This AI's threat on target, passed to the friendly AIs of the nine zones around within
    // range on x and y (every one for range 0); the actor itself too unless skipSelf.
    void BroadcastThreat(SNpc* target, int range, unsigned skipSelf);

    // ---- death and revive (zor_npcdeath.cpp)
    bool IsActDead() const { return m_Action.GetDoing() == npc_doing_death; }
    void ForceDead(int32_t killer, int32_t vx, int32_t vy, int32_t vz, int32_t g, int32_t kind);
    void KillSelf(SNpc* killer);
    void ForceImeDead();
    void PretendDead(SNpc* killer);
    // The live actor at the killer index while a death is processed, else null.
    SNpc* GetKillerNpc() const;
    uint32_t GetDeathMode() const { return m_DeathMode; }
    void SetDeathMode(uint32_t mode) { m_DeathMode = mode; }
    void ForceGhostDeath(int on) { SetSvrComFlag(kNpcSvrFlagGhostDeath, on != 0); }
    // The frames the corpse lies (template column npcta_deathlieframe), 0 without a template.
    int32_t GetDeathLieFrame() const;
    // The steps a revive waits and the movie played on death (template columns), 0 without.
    int32_t GetReviveWaitFrame() const;
    int32_t GetDeathMovieId() const;
    bool NeedDeathGhost() const;
    void TriggerGhost();
    void OnDeathAction();
    void OnDeathComplete();
    void AddDeathStatus();
    void AddReviveStatus();
    bool DeathRmv() const { return m_Type != npc_type_player; }
    void ExcRevive(int how);
    void ForceRevive() { m_Action.ForceRevive(); }
    void OnReviveAction();
    void BroadcastRevive();

    // ---- ministun lines (zor_npcministun.cpp)
    void SetMinistunLine(int32_t v);
    void SetPhyMinistunLine(int32_t v);
    void SetMagMinistunLine(int32_t v);
    void ModMinistunLV(int32_t delta);
    void ModPhyMinistunLV(int32_t delta);
    void ModMagMinistunLV(int32_t delta);
    void ModMinistunLP(int32_t p);
    void ModPhyMinistunLP(int32_t p);
    void ModMagMinistunLP(int32_t p);
    void SetMinistunLinePercent(int32_t p);
    void SetPhyMinistunLinePercent(int32_t p);
    void SetMagMinistunLinePercent(int32_t p);
    int32_t GetMinistunLinePercent() const;
    int32_t GetPhyMinistunLinePercent() const;
    int32_t GetMagMinistunLinePercent() const;
    int32_t GetMinistunLinePByType(int32_t type) const;
    void EnableMinsitunL(int32_t type, int32_t on);
    bool IsMinistunTypeEnabled(int32_t type) const;
    void RecvMinistun(int32_t attacker, int32_t amount);
    void ChkMinistunRecovery();
    void ChkMinistunRecovery(uint32_t nowMs);
    void LockMinistunRecovery() { ++m_MinistunLock; }
    int32_t GetMinistunLock() const { return m_MinistunLock; }
    void UnlockMinistunRecovery();
    void ChkSpecialMinistunRecovery();
    void SetPhyMinistunRecSpeed(int32_t r) { m_PhyMinistunRecov = r; }
    void SetMagMinistunRecSpeed(int32_t r) { m_MagMinistunRecov = r; }
    bool IsNoCtrling() const { return m_NoCtrl > 0; }
    // Dodging (doing 13) while uncontrolled.
    bool IsNoCtrlDoding() const { return m_Action.GetDoing() == npc_doing_dodge && IsNoCtrling(); }
    int32_t GetMinistunDmgP() const;
    int32_t GetMinistunLRecType() const;
    int32_t GetMinistunLRecParam() const;
    // "npc_ministun_resist_common" for NPCs, "npc_ministun_resist_prof_%d" for a body.
    int32_t GetMinistunResistContent() const;
    int32_t GetForceMinistunType() const;
    int32_t GetForceMinistunParam() const;
    int32_t GetPhyForceMinistunTime() const;
    int32_t GetMagForceMinistunTime() const;
    // The element of the largest current attack above 0 (the first on ties), -1 for none.
    int32_t GetMaxElemDmgType() const;
    // For a body, bit 1 << that element (0 for none); 0 for NPCs.
    int32_t GetAttackElemDmgType() const;

    // ---- own barrier (zor_npcbarrier.cpp)
    // The space the actor's body takes up on its map. AddBarrier builds it from the actor and
    // enters it into the map's obstacle table when the actor causes a barrier; RmvBarrier
    // takes it out. Both do nothing off a map or on a map without dynamic obstacles.
    void AddBarrier();
    void RmvBarrier();
    // Barrier type not 0 and state flag 0x8 set.
    bool CauseBarrier() const;
    // Sets or clears state flag 0x8 and builds the barrier again for the new state.
    void SetCauseBarrier(uint32_t on);
    // Template special flag 0x20: the barrier comes off while the actor is knocked into the air.
    bool NeedSkyRmvBarrier() const;
    // The barrier that the actor's own collision checks pass through (null: none).
    void ResetColExcepter(SLogicBarrier* barrier) { m_Barrier.m_ColExcepter = barrier; }
    // Which barriers stop the actor's moves (the obstacles whose mask shares a bit): 0 none
    // without state flag 0x100 or off a map with barriers; 6 with special flag bit 20; else by
    // the own barrier: 4 (scene objects only) while it is not in the map or of kind 0, 5 for a
    // body, 6 for another actor with a barrier, 7 for a scene object.
    int32_t GetMoveCollideFilter() const;
    // The collision check flags of the actor's moves: the map's barrier style, -1 off a map.
    int32_t GetCollideChkFlag() const;
    // What the actor stands on, asked of the map geometry with its barrier and filter: 0 in the
    // air, 1 on the ground or a barrier, 2 inside a barrier (2 off a map); hit the barrier met.
    int32_t UpdatePosType(SLogicBarrier** hit);
    // A dialog character's or scene object's barrier that is its act's shape follows the act.
    void UpdateActBarrier();
    // The collision shape of an act of the current figure, and of the current act; -1 for none.
    int32_t GetActBarrier(int32_t act) const;
    int32_t GetCurActBarrier() const;
    SLogicBarrier& GetBarrier() { return m_Barrier; }
    bool IsBarrierAttached() const { return m_Barrier.m_Attached != 0; }

private:
    // Moves each carried actor by the offset deltaOf gives it, through its space check; drops
    // the records of actors gone or bound elsewhere.
    void MoveBinded(const std::function<SLogicVectorBase(const SNpc&)>& deltaOf);
    // The map's spawn table when the actor's spawn row is in it, else null.
    const STabConfigHelper* SpawnRowCfg() const;
    // The three lines share their arithmetic: line i of 0..2, its maximum compound 8 + i.
    int32_t MinistunMax(int i) const { return m_Compound[8 + i].Get(compound_current_idx); }
    void StoreMinistun(int i, int32_t v);
    void ModMinistunV(int i, int32_t delta);
    void ModMinistunP(int i, int32_t p);
    void SetMinistunPercent(int i, int32_t p);
    int32_t MinistunPercent(int i) const;
    // Calls visit(actor) for each live actor of the nine zones around, except this one; a
    // true answer stops the walk.
    template <class Visit>
    void ForEachAround(Visit visit);
    // The nearest actor around within range that passes keep; null for none.
    template <class Keep>
    SNpc* Nearest(int32_t range, Keep keep);
    // Figure column col of the current figure (0 without a row) times compound speed / 100;
    // unless raw, a column value above 1024 counts in 1024ths.
    int32_t FigureDist(int col, uint32_t speed, int raw) const;
    // The actor's flag tracker follows a new position.
    void MoveMapFlag();
    // The shared path of CombatModLifeV and CombatModManaV: kind 0 life, 1 mana.
    void CombatModV(int kind, int delta, SNpc* source, unsigned int skillId, int sourceKind, int hitMarks);
    friend class SNpcNumeric;

    void OnResChged(int created, int notify);
    void MarkCompound(uint32_t id, uint32_t member, int32_t oldCurrent);
    void MarkRange(uint32_t kind, uint32_t end, uint32_t member, int32_t oldCurrent);
    void ClampLifeToMax();
    void ClampManaToMax();
    // The level fix of a value by its column of the player level table (method 1, element for
    // the element columns) and its map parameter (method 2).
    int32_t LvFix(int32_t value, int fixCol, int fixParam, int element) const;
    int32_t LvFixMember(int32_t value, uint32_t member, int fixCol, int fixParam) const;
    void SendToOwnClient(const void* msg, uint32_t len) const;
    // The barrier's position and facing follow the actor's.
    void MoveBarrier();

    // What the 20 Hz pass reads of every actor comes first, in few cache lines. The store
    // starts every record 16 bytes into a line, so lines begin at offsets 48, 112, 176 ...:
    // kind, template, map binding, position and facing fill the first 48 bytes; the unary
    // attributes (action speed, state flags, figure) and the id that validates the actor the
    // next line, all a standing actor's step reads of this part; the move and direction marks
    // lead the third line, which the action machine's step state completes (its layout in
    // zor_npcaction.h goes on from offset 144).
    uint32_t m_DestroyFlag = 0;
    SNpcType m_Type = npc_type_normal;
    int32_t m_OwnPlayerIdx = -1;
    uint32_t m_TemplateId = 0;
    int32_t m_MapIdx = -1;
    int32_t m_ZoneIdx = -1;
    SLogicVectorBase m_Pos{-1, -1, -1};
    uint32_t m_Dir = 0;
    uint32_t m_WantedDir = 0;
    uint32_t m_PosChanged = 1;  // position or direction changed
    int32_t m_Unary[npc_unary_num] = {};
    uint32_t m_Id = 0;
    int32_t m_Index = -1;
    uint32_t m_StepCount = 0;
    uint32_t m_LastMoveStep = 0;
    uint32_t m_Moved = 0;
    uint32_t m_CurTrap = 0;  // the trap row of the map the actor stands in; 0 none
    int32_t m_RunFailCnt = 0;
    uint32_t m_MapFlagId = 0;  // the id of the actor's flag tracker on its map; 0 none
    uint32_t m_LastDirMsgMs = 0;
    uint8_t m_DirChanged = 0;
    SNpcAction m_Action;
    // 2. names
    char m_Name[kNpcNameSize] = {};
    char m_AppendName[kNpcNameSize] = {};
    // 3. run messages sent
    uint32_t m_RunMsgCount = 0;
    // 4-6. description, value buffers
    char m_Describe[kNpcDescSize] = {};
    int32_t m_ValueBuff[6] = {};
    int32_t m_UnValueBuff[2] = {};
    // 9. spawn position
    SLogicVectorBase m_SpawnPos{-1, -1, -1};
    // 11. attribute block
    int32_t m_Profession = 0;
    int32_t m_Level = 1;
    int32_t m_Life = 100;
    int32_t m_Mana = 100;
    int32_t m_Ministun[3] = {100, 0, 0};
    int32_t m_WeaponEnergy = 0;
    SCompoundVar m_Compound[kNpcCompoundNum];
    SRangeVar m_Range[kNpcRangeNum];
    uint32_t m_Figures[kNpcFigureSlots] = {};
    uint32_t m_Titles[kNpcTitleSlots] = {};
    // 13. stand-to-relax times (50 ms steps)
    uint32_t m_Stand2Relax[2] = {};
    // 14. components
    SNpcNumeric m_Numeric;
    SNpcStatusList m_StatusList;
    SNpcSkillList m_SkillList;
    // 15, 19. combat values and common state
    int32_t m_KillExp = 0;
    int32_t m_Strength = 0;
    int32_t m_StrengthRecov = 0;
    int32_t m_PhyMinistunRecov = 0;
    int32_t m_MagMinistunRecov = 0;
    uint32_t m_ServerFlags = 0;
    uint32_t m_Visible = 1;
    uint32_t m_BirthTime = 0;
    uint32_t m_DropId = 0;
    uint32_t m_UserId = 0;
    char m_MasterName[kNpcNameSize] = {};
    // 20. change marks: unary, compound (bit m, bit 3 current), range (bit m + 4e), figures
    // (bit 0 value, bit 1 hidden), titles, and the summaries
    uint8_t m_UnaryMark[npc_unary_num] = {};
    uint8_t m_CompoundMark[kNpcCompoundNum] = {};
    uint8_t m_RangeMark[kNpcRangeNum] = {};
    uint8_t m_FigureMark[kNpcFigureSlots] = {};
    uint8_t m_TitleMark[kNpcTitleSlots] = {};
    uint8_t m_TitlesChanged = 0;
    uint8_t m_TitleEverChanged = 0;
    uint8_t m_FiguresChanged = 0;
    uint8_t m_HideChanged = 0;
    uint8_t m_AttrChanged = 0;
    uint8_t m_LifeManaMark = 0;
    uint8_t m_SpecialMinistunMark = 0;
    uint8_t m_CombatValMark = 0;
    uint8_t m_SyncPeriod = 5;
    // 21. recovery time
    uint32_t m_RecoveryMs = 0;
    // 23. owner
    SNpcValidater m_Owner;
    int32_t m_PetIdx = -1;
    // 26. UUIDs
    char m_UUID[50] = {};
    uint32_t m_UUIDCrc = 0;
    char m_MasterUUID[50] = {};
    int32_t m_MasterPlayerIdx = -1;
    // components of the death and the damage intake
    SDeathPunisher m_DeathPunisher;
    SNpcAI m_AI;
    int32_t m_KillerIdx = -1;  // set while a death or pretend death is processed
    uint32_t m_DeathMode = 0;
    int32_t m_NoDamage = 0;
    int32_t m_NoCtrl = 0;
    uint32_t m_NoDamageApply = 0;
    // ministun recovery: the time of the last ministun or refill (0 none) and the lock
    uint32_t m_MinistunTime = 0;
    int32_t m_MinistunLock = 0;
    // followers, pet, binders and dialogs
    uint32_t m_CreatureFlags = 0;    // bit 1: dies without an owner
    uint32_t m_LifeCountdown = ~0u;  // seconds, all ones for none
    std::map<uint32_t, SNpcValidater> m_Followers;
    uint64_t m_FollowerCursor = 0;  // the next follower id NextFollower looks at
    uint32_t m_FollowerIdCounter = kNpcFollowerIdBase;
    std::vector<SNpcBindRec> m_Binds;
    SNpcValidater m_Binder;
    int32_t m_DialogRef = 0;
    // targets, fight state, trigger values, traps
    int32_t m_TargetIdx = -1;  // its id is unary 4
    SNpcValidater m_SkillTarget;
    uint32_t m_FightCounter = 0;  // ~0: the fight state does not end by itself
    int32_t m_AiTrigger[kNpcAiTriggerNum] = {};
    int32_t m_AiTriggerDec[kNpcAiTriggerNum] = {};
    // saving
    uint32_t m_ForceSave = 0;
    uint32_t m_LastSaveTime = 0;  // process clock seconds
    // movement
    char m_SpawnGroup[kNpcNameSize] = {};
    uint32_t m_RandSeed = 0;  // mixed into the AI's random numbers (SNpcAI::Rand)
    // The own barrier; follows the position and facing while attached (zor_npcbarrier.cpp).
    SLogicBarrier m_Barrier;
};
