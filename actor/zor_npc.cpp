/*
 * Brings one actor to life in its pool slot, fills it from a template, tears it down and answers
 * questions about it. Init resets the object, registers its id with g_NpcStore and starts its
 * parts; LoadFromTemplate then needs that state, and Unit undoes it. Most queries keep no copy:
 * they look up the template, figure or map spawn row again on each call, keyed by the ids held in
 * the actor. References between actors go by index and id together and are resolved through the
 * store when used.
 */
#include "actor/zor_npc.h"

#include <algorithm>
#include <cstring>

#include "actor/zor_npccfg.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "map/zor_map.h"
#include "map/zor_mapcfgfamilies.h"
#include "player/zor_player.h"
#include "runtime/zor_crc.h"
#include "runtime/zor_time.h"
#include "runtime/zor_uuid.h"
#include "server/zor_servercore.h"

// Counts slot resets, template loads and type changes of actors. Each thread has its own count, so
// values from two threads can't be compared.
constinit thread_local uint64_t g_NpcPlaceEpoch = 0;

namespace {

// GetRPFlag falls back to this when neither the template nor the figure supplies a flag.
constexpr int32_t kDefaultRPFlag = 15;
constexpr int32_t kSpecialNoAttackBit = 1 << 21;
constexpr int kSpawnFlagCol = 28;  // of the map's spawn configuration
constexpr int kSpawnDirCol = 7;
constexpr int kSpawnMovieRoleCol = 20;

// Cuts text that doesn't fit to size - 1 characters and still terminates it; null becomes an empty
// string.
void CopyText(char* out, size_t size, const char* text) {
    snprintf(out, size, "%s", text != nullptr ? text : "");
}

}  // namespace

// ---- SNpcValidater

SNpc* SNpcValidater::Get() const {
    // The id is matched along with the index because slots are reused: Unit notes id 0 for the
    // slot and the next Init notes a new one, so an old reference finds nothing. An actor waiting
    // for destruction counts as gone too.
    SNpc* npc = g_NpcStore.GetNpc(m_Index, m_Id);
    return npc != nullptr && !npc->IsDestroyPending() ? npc : nullptr;
}

bool SNpcValidater::IsValid() const {
    return Get() != nullptr;
}

bool SNpcValidater::IsValidInMap(int32_t mapIndex) const {
    const SNpc* npc = Get();
    const SMap* map = g_Maps.Get(mapIndex);
    return npc != nullptr && map != nullptr && map->IsValid() && npc->GetMapIdx() == mapIndex;
}

bool SNpcValidater::IsValidToNpc(int32_t npcIndex) const {
    // The other actor is looked up by index alone, so whoever holds that slot now is the one whose
    // map is compared.
    const SNpc* other = g_NpcStore.GetNpc(npcIndex);
    return other != nullptr && other->IsValid() && IsValidInMap(other->GetMapIdx());
}

// ---- life

bool SNpc::Init(int32_t index, uint32_t id) {
    *this = SNpc();
    // The assignment above wiped the whole object, so the identity and the parts must be set after
    // it; anything stored earlier would be lost.
    ++g_NpcPlaceEpoch;
    m_Index = index;
    m_Id = id;
    m_RandSeed = id;
    g_NpcStore.NoteId(index, this, id);
    m_Unary[npc_unary_1] = -1;
    m_Unary[npc_unary_stateflag] = kNpcStateInit;
    m_Unary[npc_unary_actacc] = 100;
    // -1 means the actor comes from no spawn row; the spawn queries below test for it.
    m_Unary[npc_unary_spawnid] = -1;
    for (uint32_t c : {0u, 1u, 2u, 3u, 59u}) m_Compound[c].Set(compound_base_idx, 100);
    m_Numeric.Bind(this);
    m_StatusList.Init(index);
    m_Action.Init(index);
    m_Action.ForceStand();  // a new actor stands
    m_AI.Init(index);
    m_DeathPunisher.Init(index);
    m_SkillList.Init(index);
    const SNpcCfg* cfg = SGetNpcCfg();
    const int32_t relax = cfg != nullptr ? cfg->GetInt(kNpcCommonVar, kNpcRelaxInterval) : 0;
    m_Stand2Relax[0] = m_Stand2Relax[1] = uint32_t(relax);
    m_BirthTime = uint32_t(SGetTime());
    m_RecoveryMs = SGetMilliSecondes();
    m_LastSaveTime = SUnixTimeStamp();
    return true;
}

bool SNpc::Init(int32_t index, uint32_t id, uint32_t templateId, int32_t level, int32_t difficulty, int32_t,
                int32_t) {
    // When the load fails the actor is still initialised and registered under its id, so the
    // caller has to release it with Unit.
    return Init(index, id) && LoadFromTemplate(templateId, level, difficulty);
}

bool SNpc::LoadFromTemplate(uint32_t templateId, int32_t level, int32_t difficulty) {
    SNpcTemplateQueryer t(templateId);
    // Both checks come before the first write, so a refused load leaves the actor as it was.
    if (level > kNpcMaxLevel || !t.IsValid()) return false;
    m_Level = level;
    m_TemplateId = templateId;
    CopyText(m_Name, sizeof(m_Name), t.GetStr(kNpcTaName));
    m_Type = SNpcType(t.GetInt(kNpcTaType));
    m_Unary[npc_unary_pkmode] = t.GetInt(kNpcTaPKMode);
    // Flags are or-ed in so that kNpcStateInit, set by Init, survives. A player body causes a
    // barrier whatever its template says.
    if (t.GetInt(kNpcTaBarrier) != 0 || m_Type == npc_type_player)
        m_Unary[npc_unary_stateflag] |= kNpcStateCauseBarrier;
    if ((t.GetInt(kNpcTaSpecialFlag) & kSpecialNoAttackBit) != 0)
        m_Unary[npc_unary_stateflag] |= kNpcStateNoAttack;
    m_MasterUUID[0] = '\0';
    m_MasterName[0] = '\0';
    memset(m_UUID, 0, sizeof(m_UUID));
    // A template with a fixed UUID gives the same one to every actor made from it; otherwise each
    // actor gets a generated one.
    const char* fixed = t.GetStr(kNpcTaSaveUUID);
    if (fixed[0] != '\0') {
        CopyText(m_UUID, sizeof(m_UUID), fixed);
    } else {
        SUUID uuid;
        SUUID::Generate(uuid);
        uuid.ToString(m_UUID, sizeof(m_UUID));
    }
    // The checksum covers the full buffer, not just the text, so the bytes behind the terminator
    // count. That is why the buffer is zeroed before it is filled, here and in SetUUID.
    m_UUIDCrc = SToCrc32(reinterpret_cast<const unsigned char*>(m_UUID), int(sizeof(m_UUID)));
    m_DropId = uint32_t(t.GetInt(kNpcTaDrop));
    m_Compound[2].Set(compound_append_idx, t.GetInt(kNpcTaRunSpeed));
    m_Compound[4].Set(compound_base_idx, t.GetInt(kNpcTaAttackSpeed));
    if (m_Type != npc_type_player) {
        if (level != 0) {
            LoadLevelAttr(difficulty);
            LoadSkillTemplate();
        }
        LoadBaseCompAttr(difficulty);
        // Current life, mana and the three ministun values start from the base values, so this
        // must follow the attribute loads above.
        m_Life = m_Compound[0].Get(compound_base_idx);
        m_Mana = m_Compound[1].Get(compound_base_idx);
        for (int i = 0; i < 3; ++i) m_Ministun[i] = m_Compound[8 + i].Get(compound_base_idx);
    } else {
        // Player templates are numbered from 1 in pairs, one per sex within a profession: 1 gives
        // sex 0, profession 0; 2 gives sex 1, profession 0; 5 gives sex 0, profession 2.
        m_Unary[npc_unary_sex] = int32_t((templateId - 1) & 1);
        m_Profession = int32_t((templateId - 1) >> 1);
        LoadAiTriggerDec();
    }
    // Strength columns are laid out by difficulty starting at -1: -1 reads column 0, 0 reads 1 and
    // 2 reads 3. Any other difficulty falls back to column 0.
    const int slot = difficulty >= -1 && difficulty <= 2 ? difficulty + 1 : 0;
    m_Compound[11].Set(compound_base_idx, t.GetInt(kNpcTaStrengthLmt + slot));
    m_Strength = m_Compound[11].Get(compound_base_idx);
    m_StrengthRecov = t.GetInt(kNpcTaStrengthRecov + slot);
    m_Unary[npc_unary_figureres] = t.GetInt(kNpcTaRes);
    ++g_NpcPlaceEpoch;
    if (m_Type != npc_type_player) {
        // A negative type is raised to 0 first, since the unsigned cast would turn it into a huge
        // number.
        m_AI.SetAIType(uint32_t(std::max(t.GetInt(kNpcTaAIType), 0)));
        m_AI.LoadFromTemplate(templateId, uint32_t(level), uint32_t(difficulty));
    }
    if (m_Type == npc_type_player) {
        for (uint32_t& f : m_Figures) f = 1;
    }
    OnResChged(1, 1);
    return true;
}

// Barrier, map flag, followers and parts are released first, while the index, id and map of the
// actor still hold; only then is the identity cleared.
void SNpc::Unit() {
    RmvBarrier();
    m_Barrier = SLogicBarrier{};
    UnbindMapFlag();
    DissmissAllFollower();
    DismissCreature();
    RmvBinder();
    m_StatusList.Unit();
    m_SkillList.Unit();
    m_Numeric.Unit();
    m_Action.Unit();
    m_AI.Unit();
    // Must run before m_Index becomes -1, as the index tells the store which slot to clear.
    g_NpcStore.NoteId(m_Index, this, 0);
    m_Id = 0;
    m_Index = -1;
    m_OwnPlayerIdx = -1;
    m_MapIdx = -1;
    m_ZoneIdx = -1;
}

// The store keeps its own note of the id, so the two must change together or lookups by index and
// id would miss the actor.
void SNpc::SetId(uint32_t id) {
    m_Id = id;
    g_NpcStore.NoteId(m_Index, this, id);
}

void SNpc::SetType(SNpcType type) {
    // Setting the same type again does nothing, so OnTypeChg runs on real changes only.
    if (type == m_Type) return;
    m_Type = type;
    ++g_NpcPlaceEpoch;
    OnTypeChg();
}

uint32_t SNpc::GetBornedTime() const {
    return uint32_t(SGetTime()) - m_BirthTime;
}

void SNpc::ExtendBornedTime(uint32_t seconds) {
    // Moves the birth time so that the age equals seconds, whatever it was before: after a call
    // with 30, GetBornedTime returns 30 within the same second.
    m_BirthTime = uint32_t(SGetTime()) - seconds;
}

// An invalid map is reported as null, so callers need only the null test.
SMap* SNpc::GetMap() const {
    SMap* map = g_Maps.Get(m_MapIdx);
    return map != nullptr && map->IsValid() ? map : nullptr;
}

SZone* SNpc::GetZone() const {
    SMap* map = GetMap();
    return map != nullptr ? map->GetZone(m_ZoneIdx) : nullptr;
}

uint32_t SNpc::GetMapTemplateId() const {
    const SMap* map = GetMap();
    return map != nullptr ? map->GetTemplateId() : 0;
}

SPlayer* SNpc::GetPlayer() const {
    if (m_Type != npc_type_player) return nullptr;
    SPlayer* player = g_Players.Get(m_OwnPlayerIdx);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Follows ownership one step only: a creature leads to its owner's player, but an owner that is
// itself a creature gives null.
SPlayer* SNpc::GetRltPlayer() const {
    if (m_Type == npc_type_player) return GetPlayer();
    const SNpc* owner = m_Type == npc_type_creature ? GetOwner() : nullptr;
    return owner != nullptr ? owner->GetPlayer() : nullptr;
}

int32_t SNpc::GetMapRuntimeId() const {
    const SMap* map = GetMap();
    return map != nullptr ? map->GetRuntimeId() : 0;
}

// Looks at body types only, so it can be true while GetRltPlayer returns null because the player
// slot is no longer valid.
bool SNpc::IsGamerType() const {
    if (m_Type == npc_type_player) return true;
    const SNpc* owner = m_Type == npc_type_creature ? GetOwner() : nullptr;
    return owner != nullptr && owner->IsPlayerBody();
}

void SNpc::SetMasterName(const char* text) {
    CopyText(m_MasterName, sizeof(m_MasterName), text);
}

void SNpc::SetUUID(const char* text) {
    memset(m_UUID, 0, sizeof(m_UUID));
    CopyText(m_UUID, sizeof(m_UUID), text);
    m_UUIDCrc = SToCrc32(reinterpret_cast<const unsigned char*>(m_UUID), int(sizeof(m_UUID)));
}

void SNpc::SetSpawnGroup(const char* group) {
    CopyText(m_SpawnGroup, sizeof(m_SpawnGroup), group);
}

void SNpc::SetMasterUUID(const char* text) {
    CopyText(m_MasterUUID, sizeof(m_MasterUUID), text);
}

// ---- template-backed queries

namespace {

// An unknown template reads as 0, which the getters below pass on as their answer.
int TemplateInt(uint32_t templateId, int col) {
    SNpcTemplateQueryer t(templateId);
    return t.IsValid() ? t.GetInt(col) : 0;
}

}  // namespace

int32_t SNpc::GetFunctionType() const {
    return TemplateInt(m_TemplateId, kNpcTaFunction);
}
int32_t SNpc::GetDialgTime() const {
    return TemplateInt(m_TemplateId, kNpcTaDlgTime);
}
int32_t SNpc::GetDiaId() const {
    return TemplateInt(m_TemplateId, kNpcTaDlgId);
}
int32_t SNpc::GetDiaRadius() const {
    return TemplateInt(m_TemplateId, kNpcTaRadius);
}
int32_t SNpc::GetRelaxDiaIntv() const {
    return TemplateInt(m_TemplateId, kNpcTaRelaxDlgIntv);
}
int32_t SNpc::GetDlgMovieStyle() const {
    return TemplateInt(m_TemplateId, kNpcTaDlgMovieStyle);
}
int32_t SNpc::GetSummonMaxCount() const {
    return TemplateInt(m_TemplateId, kNpcTaSummonCount);
}
int32_t SNpc::GetCollideAuto() const {
    return TemplateInt(m_TemplateId, kNpcTaBarrierAutoFlag);
}
bool SNpc::IsSavable() const {
    return TemplateInt(m_TemplateId, kNpcTaCanSave) != 0 && m_UUID[0] != '\0';
}

int32_t SNpc::GetSpecialFlags() const {
    const SNpcTemplateSet* set = SGetNpcTemplateSet();
    return set != nullptr ? set->GetSpecialFlags(m_TemplateId) : 0;
}
int64_t SNpc::GetExp() const {
    const SPlayer* player = IsPlayerBody() ? GetPlayer() : nullptr;
    return player != nullptr ? player->GetExpValue() : 0;
}

int32_t SNpc::GetBarrierType() const {
    return BarrierTypeOf(m_Type, m_TemplateId);
}

// Needs no actor, so the barrier of a type and template can be asked for before one exists.
int32_t SNpc::BarrierTypeOf(SNpcType type, uint32_t templateId) {
    return type == npc_type_player ? 1 : TemplateInt(templateId, kNpcTaBarrier);
}

bool SNpc::IsCate(int32_t category) const {
    SNpcTemplateQueryer t(m_TemplateId);
    if (!t.IsValid()) return false;
    for (int i = 0; i < 3; ++i) {
        // The three category columns must stay adjacent in the template table.
        if (t.GetInt(kNpcTaCate0 + i) == category) return true;
    }
    return false;
}

bool SNpc::IsResChging() const {
    // LoadFromTemplate starts the actor with the template's figure, so a difference means the
    // figure was replaced since.
    return m_Unary[npc_unary_figureres] != TemplateInt(m_TemplateId, kNpcTaRes);
}

int32_t SNpc::GetRPFlag() const {
    SNpcTemplateQueryer t(m_TemplateId);
    // A template that forces its own flag wins over the figure worn at the moment.
    if (t.IsValid() && t.GetInt(kNpcTaForceUseFigureFlag) != 0) return t.GetInt(kNpcTaFigureFlag);
    const SNpcFigureQueryer f{uint32_t(m_Unary[npc_unary_figureres])};
    return f.IsValid() ? f.GetInt(kNpcFigureFlag) : kDefaultRPFlag;
}

bool SNpc::OriginalNeedHeadInfo() const {
    SNpcTemplateQueryer t(m_TemplateId);
    return t.IsValid() && t.GetInt(kNpcTaForceUseFigureFlag) != 0 && (t.GetInt(kNpcTaFigureFlag) & 1) != 0;
}

int32_t SNpc::GetSelType() const {
    if (m_Type == npc_type_player) return 1;
    // Relies on the order of SNpcType: every type declared after npc_type_creature gives 0.
    if (m_Type > npc_type_creature) return 0;
    const int32_t flags = GetSpecialFlags();
    // The first matching bit decides, so flags 0x300 give 4, not 5. The plain type counts only
    // when none of the three is set.
    if ((flags & 0x100) != 0) return 4;
    if ((flags & 0x200) != 0) return 5;
    if ((flags & 0x400) != 0) return 6;
    return m_Type == npc_type_dialoger ? 2 : (m_Type == npc_type_normal ? 3 : 0);
}

int32_t SNpc::GetCollideR() const {
    return FigureR(m_Unary[npc_unary_figureres]);
}

int32_t SNpc::GetCollideH() const {
    return FigureH(m_Unary[npc_unary_figureres]);
}

int32_t SNpc::FigureR(int32_t figure) {
    const SNpcFigureQueryer f{uint32_t(figure)};
    return f.IsValid() ? f.GetInt(kNpcFigureR) : 0;
}

int32_t SNpc::FigureH(int32_t figure) {
    const SNpcFigureQueryer f{uint32_t(figure)};
    return f.IsValid() ? f.GetInt(kNpcFigureH) : 0;
}

int32_t SNpc::GetSpawnFlag() const {
    const int32_t flag = TemplateInt(m_TemplateId, kNpcTaSpawnFlag);
    // A positive template flag overrides the map's spawn row; a missing configuration or negative
    // cell ends as 0.
    if (flag > 0) return flag;
    const int32_t spawn = m_Unary[npc_unary_spawnid];
    if (spawn < 0 || GetMap() == nullptr) return 0;
    const STabConfigHelper* cfg = SGetMapSpawnCfg(GetMapTemplateId());
    const int32_t mapFlag = cfg != nullptr ? cfg->GetInt(spawn, kSpawnFlagCol) : -1;
    return mapFlag >= 0 ? mapFlag : 0;
}

const STabConfigHelper* SNpc::SpawnRowCfg() const {
    const int32_t spawn = m_Unary[npc_unary_spawnid];
    const STabConfigHelper* cfg =
        spawn >= 0 && GetMap() != nullptr ? SGetMapSpawnCfg(GetMapTemplateId()) : nullptr;
    // Returns the table only when the actor's row exists in it, so callers can read that row after
    // a null test alone.
    return cfg != nullptr && spawn < cfg->GetRowNum() ? cfg : nullptr;
}

int32_t SNpc::GetSpawnDir() const {
    const STabConfigHelper* cfg = SpawnRowCfg();
    const int32_t dir = cfg != nullptr ? cfg->GetInt(m_Unary[npc_unary_spawnid], kSpawnDirCol) : 0;
    return dir < 0 ? 0 : dir;
}

const char* SNpc::GetSpawnMovieRoleName() const {
    const STabConfigHelper* cfg = SpawnRowCfg();
    return cfg != nullptr ? cfg->GetStr(m_Unary[npc_unary_spawnid], kSpawnMovieRoleCol) : "";
}
