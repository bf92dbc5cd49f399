// Death and revive of an actor: the guard against a second death, the death processing the
// death action calls back, the removal of a dead NPC and the revive.
#include <cstring>

#include "actor/zor_actorproto.h"
#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "actor/zor_npctemplateset.h"
#include "db/log/zor_worldstatisticmgr.h"
#include "map/zor_map.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptcallhelper.h"
#include "script/zor_scriptenv.h"
#include "server/zor_servercore.h"
#include "social/zor_wplayerteamagent.h"

namespace {

constexpr uint32_t kReviveMsgLength = 5;
// Template function bit of a boss, whose death its map records.
constexpr int32_t kNpcFuncBoss = 256;
// Barrier auto flag bit of a barrier raised by itself, which the death takes down.
constexpr int32_t kCollideAutoRaised = 1;
// The map type on which a dead body with team mates about becomes a ghost.
constexpr int32_t kGhostMapType = 1;

// Calls "NpcEnv".name(npc, other); other may be null (nil).
void CallNpcEnv(const char* name, SNpc* npc, SNpc* other, bool withOther) {
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr) return;
    SScriptCallHelper call(env, SSDataPath("NpcEnv", name), 0);
    // The arguments go in after the call object is built and before DoCall, in the order the
    // script function receives them.
    if (!call.IsValid() || !env->PushVal(SSCRIPTOBJARG{npc, "SNpc"})) return;
    if (withOther && !(other != nullptr ? env->PushVal(SSCRIPTOBJARG{other, "SNpc"}) : env->PushVal()))
        return;
    call.DoCall();
}

// A "PlayerCommonVar" key of the player configuration by its name; 0 when it is missing.
int32_t PlayerCfgInt(const char* name) {
    const SPlayerCfg* cfg = SGetPlayerCfg();
    const SIniConfigDecleration& dec = SPlayerCfg::m_Creator.GetDecleration();
    if (cfg == nullptr || dec.empty()) return 0;
    const auto& keys = dec[kPlayerCommonVar].keys;
    for (size_t k = 0; k < keys.size(); ++k) {
        // A key's place in the declaration is also its index for GetInt, which is why the
        // declaration is searched and not the loaded values.
        if (keys[k].name == name) return cfg->GetInt(kPlayerCommonVar, int(k));
    }
    return 0;
}

void AddOwnStatus(SNpc* npc, int32_t templateId) {
    // A template id of 0 or less means that no status is configured, so callers can pass a missing
    // setting straight in.
    if (templateId > 0) {
        npc->GetStatusList().AddStatus(npc->GetIndex(), uint32_t(templateId), 0, 0, 0, 0, nullptr, 0, 0,
                                       kStatusPersistKeep);
    }
}

void AddTemplateStatus(SNpc* npc, int col) {
    SNpcTemplateQueryer t(npc->GetTemplateId());
    if (t.IsValid()) AddOwnStatus(npc, t.GetInt(col));
}

}  // namespace

// Gives a result only while a death is being processed, as m_KillerIdx goes back to -1 afterwards.
// It is also null for a death without a killer, such as that of a dismissed follower.
SNpc* SNpc::GetKillerNpc() const {
    if (m_KillerIdx < 0) return nullptr;
    SNpc* npc = g_NpcStore.GetNpc(m_KillerIdx);
    return npc != nullptr && npc->IsValid() ? npc : nullptr;
}

void SNpc::ForceDead(int32_t killer, int32_t vx, int32_t vy, int32_t vz, int32_t g, int32_t kind) {
    // A death that a status script starts while this one is processed is the same death.
    if (IsDead() || m_KillerIdx != -1) return;
    // Must be set before the action starts, because the death processing that the action calls
    // back reads the killer from here.
    m_KillerIdx = killer;
    m_Action.ForceDead(vx, vy, vz, g, kind);
    m_KillerIdx = -1;
    // Needed for deaths that did not come from lost life, such as KillSelf, where the actor may
    // still have plenty left.
    SetLife(0);
}

void SNpc::KillSelf(SNpc* killer) {
    const int32_t k = killer != nullptr ? killer->GetIndex() : m_Index;
    // Comes before ForceDead, since DoPulish runs inside the death processing and must already
    // know about this killer.
    m_DeathPunisher.RefreshBelong(k);
    ForceDead(k, 0, 0, 0, 0, 0);
}

// Runs inside ForceDead while the killer is still recorded. The killer's side is served first,
// then the actor's own statuses, punisher, script and AI, and only then are its pet, followers and
// barrier removed.
void SNpc::OnDeathAction() {
    SMap* map = GetMap();
    if (map == nullptr) return;
    SPlayer* dead = IsPlayerBody() ? GetPlayer() : nullptr;
    if (dead != nullptr) {
        // The player's death handling may move it: what follows belongs to the old map.
        dead->OnDeath(m_KillerIdx);
        if (GetMap() != map) return;
    }
    if (!IsPlayerBody() && ChkFunctionType(kNpcFuncBoss)) map->OnBossDead(this);
    SNpc* killer = GetKillerNpc();
    if (killer != nullptr) {
        killer->GetStatusList().OnDeathOut(m_Index);
        // A creature's kill is also credited to its owner, so the owner's status list hears of it
        // as well.
        SNpc* master = killer->IsCreature() ? killer->GetOwner() : nullptr;
        if (master != nullptr && master->IsPlayerBody()) master->GetStatusList().OnDeathOut(m_Index);
        // The master may be missing or may not be a player, so the result is tested again before
        // it is used.
        SNpc* killerBody = killer->IsPlayerBody() ? killer : master;
        SWorldStatisticMgr* stats = SGetWorldStatistic();
        if (killerBody != nullptr && killerBody->IsPlayerBody()) {
            AddOwnStatus(killerBody, PlayerCfgInt("player_killnpc_buffid"));
            // The kill counts in the killer's instance state and the death in the dead player's.
            if (SPlayer* player = killerBody->GetPlayer()) player->GetInstanceAgent().OnKilling(this);
            if (stats != nullptr) stats->CommonNpcDeathChg(m_TemplateId);
        }
        if (dead != nullptr) {
            dead->GetInstanceAgent().OnKilled(killer);
            // The two tests do not cover every killer: one of gamer type that is not a player body
            // is counted in neither statistic.
            if (stats != nullptr && !killer->IsGamerType()) stats->CommonPVEDeath(m_Profession, m_Level);
            if (stats != nullptr && killer->IsPlayerBody())
                stats->CommonPVPDeath(m_Profession, killer->GetProfession(), m_Level);
        }
    }
    // Added before OnDeathIn, so the template's death status is already on the list when the list
    // is told of the death.
    AddDeathStatus();
    m_StatusList.OnDeathIn(m_KillerIdx);
    m_DeathPunisher.DoPulish();
    if (!IsGamerType()) CallNpcEnv("DefDeathFunc", this, killer, true);
    // The killer is looked up again, so one that stopped being valid during the hooks above
    // reaches the AI as null.
    if (m_AI.GetAIType() != 0) m_AI.OnDeath(GetKillerNpc());
    DismissCreature();
    DissmissAllFollower();
    if ((GetCollideAuto() & kCollideAutoRaised) != 0) RmvBarrier();
}

// This getter and the two after it ask the template on each call and answer 0 when the template is
// not valid.
int32_t SNpc::GetDeathLieFrame() const {
    const SNpcTemplateQueryer t(m_TemplateId);
    return t.IsValid() ? t.GetInt(kNpcTaDeathLieFrame) : 0;
}

int32_t SNpc::GetReviveWaitFrame() const {
    const SNpcTemplateQueryer t(m_TemplateId);
    return t.IsValid() ? t.GetInt(kNpcTaReviveFrame) : 0;
}

int32_t SNpc::GetDeathMovieId() const {
    const SNpcTemplateQueryer t(m_TemplateId);
    return t.IsValid() ? t.GetInt(kNpcTaDeathMovieId) : 0;
}

// The server flag decides alone, without a look at map or team. Otherwise the map type must match
// and the team must have more than one member on the map.
bool SNpc::NeedDeathGhost() const {
    if (m_Type != npc_type_player) return false;
    if ((m_ServerFlags & kNpcSvrFlagGhostDeath) != 0) return true;
    const SMap* map = GetMap();
    SPlayer* player = GetPlayer();
    return map != nullptr && map->GetMapType() == kGhostMapType && player != nullptr &&
           player->GetTeamAgent().GetMapTeamMembCnt() > 1;
}

void SNpc::TriggerGhost() {
    AddOwnStatus(this, PlayerCfgInt("player_fade_death_buffid"));
}

// A player's body stays and the rest is left to SPlayer. Another actor loses its statuses and is
// then marked for removal.
void SNpc::OnDeathComplete() {
    if (m_Type == npc_type_player) {
        if (SPlayer* player = GetPlayer()) player->OnDeathComplete();
        return;
    }
    m_StatusList.DirectRmvAll();
    // Actors with a spawn id are also put back to their plain attributes: the appended and
    // percentage parts are cleared, while the other parts are left alone.
    if (m_Unary[npc_unary_spawnid] != -1) {
        m_Unary[npc_unary_stateflag] &= ~kNpcStateFight;
        for (SCompoundVar& c : m_Compound) {
            c.Set(compound_append_idx, 0);
            c.Set(compound_percent_idx, 0);
        }
        for (uint32_t k = 0; k < kNpcRangeNum; ++k) {
            for (uint32_t end = 0; end < 2; ++end) {
                SetRangeAttr(k, end, compound_append_idx, 0);
                SetRangeAttr(k, end, compound_percent_idx, 0);
            }
        }
        SNpcTemplateQueryer t(m_TemplateId);
        // Has to follow the loop, which has just cleared this very slot; the template's run speed
        // is kept in the appended part of attribute 2.
        SetCompoundAttr(2, compound_append_idx, t.IsValid() ? t.GetInt(kNpcTaRunSpeed) : 0);
    }
    ForceImeDead();
}

void SNpc::ForceImeDead() {
    // The pending test makes repeated calls harmless, so the saved entry is deleted and the mark
    // set once.
    if (m_Type == npc_type_player || IsDestroyPending()) return;
    SNpcSet* set = SGetNpcSet();
    if (IsSavable() && set != nullptr) set->DelSavedNpc(m_Index);
    SetDestroyPending();
}

// Runs the punisher as if the actor had died, while it lives on. The killer index must return to
// -1, otherwise ForceDead would take a later real death for one already under way and refuse it.
void SNpc::PretendDead(SNpc* killer) {
    m_KillerIdx = killer != nullptr ? killer->GetIndex() : m_Index;
    m_DeathPunisher.DoPulish();
    m_KillerIdx = -1;
}

void SNpc::AddDeathStatus() {
    AddTemplateStatus(this, kNpcTaBuffOnDeath);
}

void SNpc::AddReviveStatus() {
    AddTemplateStatus(this, kNpcTaBuffOnRevive);
}

// Life, mana and the three ministun values are filled first, so the script, AI and statuses of the
// revive meet a restored actor. A how of 0 runs the revive action at once; another value goes
// through ForceRevive.
void SNpc::ExcRevive(int how) {
    if (m_Type == npc_type_player) return;
    SetLife(GetLifeUpLimit(compound_current_idx));
    SetMana(GetManaUpLimit(compound_current_idx));
    for (int i = 0; i < 3; ++i) StoreMinistun(i, MinistunMax(i));
    if (how == 0)
        OnReviveAction();
    else
        ForceRevive();
}

void SNpc::OnReviveAction() {
    m_DeathPunisher.ClearBelong();
    const SMap* map = GetMap();
    SNpcTemplateQueryer t(m_TemplateId);
    // Without a map this is -1, which fails the range test and keeps the current drop id.
    // Difficulty 2 reads the column two after kNpcTaInstanceDrop0, so those three columns must
    // stay adjacent.
    const int32_t difficulty = map != nullptr ? map->GetInstanceLv() : -1;
    if (t.IsValid() && difficulty >= 0 && difficulty <= 2)
        m_DropId = uint32_t(t.GetInt(kNpcTaInstanceDrop0 + difficulty));
    CallNpcEnv("DefReviveFunc", this, nullptr, false);
    if (m_AI.GetAIType() != 0) m_AI.OnRevive();
    AddReviveStatus();
}

void SNpc::BroadcastRevive() {
    uint8_t buf[kReviveMsgLength];
    // One byte of message id and four of actor id fill the five bytes exactly.
    SByteWriter p(buf, sizeof buf);
    p.U8(kNpcMsgRevive).U32(m_Id);
    Broadcast(buf, p.Pos(), 0, 2, 0, 0xFFFFFFFFu, 0);
}
