/*
 * Collects the damage of a skill's hits in groups of records and turns them into the 'H' messages
 * that players see. A group is opened at m_CurGroup and filled through the calls that test
 * IsFilling; once it is closed, m_CurGroup has moved past it, so the last closed group sits at
 * m_CurGroup - 1. SyncCurHit sends that group, while m_ApplyIdx follows behind as Apply is called
 * for one group after another. When it catches up, the groups are emptied and both indices return
 * to 0. The Pack methods only write bytes, and the Sync methods choose who receives them.
 */
#include "skill/zor_damagehelper.h"

#include <cstring>

#include "actor/zor_npc.h"
#include "map/zor_map.h"
#include "map/zor_wplayerinstance.h"
#include "npc/zor_motiondata.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"
#include "skill/zor_missle.h"
#include "skill/zor_skill.h"
#include "skill/zor_skillproto.h"

namespace {

// Second byte of the message. The summary lists a hit's victims for the attacker's player, the
// detail tells one player about one victim, the hurt reaction is broadcast by the victim, and
// honor carries the honor bits alone.
enum SDamageMsgKind : uint8_t {
    dmg_msg_summary = 0,
    dmg_msg_detail = 1,
    dmg_msg_hurt = 2,
    dmg_msg_honor = 3
};
// Victims whose representation flag has this bit show damage numbers.
constexpr int32_t kRPShowDamage = 8;
constexpr uint32_t kSendDeferrable = 1;
// 5 bytes of head, 4 of source id, 4 of actor id and 2 of honor bits. SyncHonor sends its whole
// buffer, so a change to that layout must change this number too.
constexpr int kHonorLength = 15;
// Fills the hit sequence byte of messages that belong to no counted hit.
constexpr uint8_t kSingleHitSeq = 255;
// The hit key's flags (bit 0: the hit is shown split) and its split count.
constexpr uint32_t kHitKeyFlags = 521;
constexpr uint32_t kHitKeySplitCount = 525;
constexpr uint8_t kHitFlagSplit = 1;
// Broadcast of a hurt reaction: the victim's own player too, affinity 1, priority 1, to all.
constexpr int kBroadcastAffinity = 1;
constexpr int kBroadcastPriority = 1;
constexpr uint32_t kBroadcastNoLimit = 0xFFFFFFFFu;
constexpr int kBroadcastAll = 0;

// The player that controls an actor: a body's own, else the owner's.
SPlayer* ControllingPlayer(const SNpc& npc) {
    return npc.IsPlayerBody() ? npc.GetPlayer() : npc.GetOwnerPlayer();
}

bool ShowsDamage(const SNpc& npc) {
    return (npc.GetRPFlag() & kRPShowDamage) != 0;
}

// The 'H' head shared by the summary, detail and honor messages up to the source.
SByteWriter& PutHead(SByteWriter& p, uint8_t kind, int hitSeq, int split, int sourceKind) {
    return p.U8(kDamageMsg).U8(kind).U8(uint8_t(hitSeq)).U8(uint8_t(split)).U8(uint8_t(sourceKind));
}

}  // namespace

// Also restarts the hit counter, which Apply leaves alone.
void SDamageHelper::Clear() {
    for (SDamageRecGroup& g : m_Groups) g.Clear();
    m_CurGroup = m_HitCounter = m_ApplyIdx = 0;
}

// Fails when all kGroupNum groups are taken. The slot is emptied first, since records and honor
// bits of earlier use may still be in it; hitIdx is kept for the split count looked up when the
// hit is sent.
bool SDamageHelper::BeginDamageGroup(int hitIdx) {
    if (m_CurGroup > kGroupNum - 1) return false;
    m_Groups[m_CurGroup].Clear();
    m_Groups[m_CurGroup].hitIdx = hitIdx;
    return true;
}

void SDamageHelper::PushDamageRecord(const SDamageRecord& r) {
    // A record pushed while no group is open is dropped without notice.
    if (IsFilling()) m_Groups[m_CurGroup].Push(r);
}

void SDamageHelper::EnableGroupApply(uint32_t flag) {
    if (IsFilling()) m_Groups[m_CurGroup].apply = flag;
}

void SDamageHelper::MarkCurGroupHonor(int bits) {
    if (IsFilling()) m_Groups[m_CurGroup].honor |= uint32_t(bits);
}

int SDamageHelper::GetCurGroupHonor() const {
    return IsFilling() ? int(m_Groups[m_CurGroup].honor) : 0;
}

const SDamageRecord* SDamageHelper::GetRecord(int g, int i) const {
    // The pointer leads into the group's own storage, so what it shows lasts only until the group
    // is cleared or filled again.
    return IsClosed(g) && i >= 0 && i < m_Groups[g].count ? &m_Groups[g].records[i] : nullptr;
}

int SDamageHelper::GetLastGroupHonor() const {
    // m_CurGroup may equal kGroupNum when all groups are closed; the last one is then kGroupNum -
    // 1 and still valid, hence the <= here.
    return m_CurGroup >= 1 && m_CurGroup <= kGroupNum ? int(m_Groups[m_CurGroup - 1].honor) : 0;
}

void SDamageHelper::ClearLastGroupHonor() {
    if (m_CurGroup >= 1 && m_CurGroup <= kGroupNum) m_Groups[m_CurGroup - 1].honor = 0;
}

int SDamageHelper::GetApplyGroupHonor() const {
    return m_ApplyIdx >= 0 && m_ApplyIdx < kGroupNum ? int(m_Groups[m_ApplyIdx].honor) : 0;
}

void SDamageHelper::MarkApplyGroupHonor(int bits) {
    if (m_ApplyIdx >= 0 && m_ApplyIdx < kGroupNum) m_Groups[m_ApplyIdx].honor |= uint32_t(bits);
}

bool SDamageHelper::IsCurGroupNeedApply() const {
    return m_ApplyIdx >= 0 && m_ApplyIdx < kGroupNum && m_Groups[m_ApplyIdx].apply != 0;
}

// Called once for each group applied. With three closed groups the first two calls only raise
// m_ApplyIdx to 1 and 2; the third reaches 3, empties the groups and starts both indices over. The
// hit counter stays, so the next hits keep counting up.
void SDamageHelper::Apply() {
    if (++m_ApplyIdx != m_CurGroup) return;
    for (int g = 0; g < m_CurGroup && g < kGroupNum; ++g) m_Groups[g].Clear();
    m_CurGroup = m_ApplyIdx = 0;
}

// ---- messages

int SDamageHelper::PackDmg(uint8_t* buf, int room, uint32_t victimId, int life, int mana, int miss,
                           int hitMarks, int attackerLife, int attackerMana, int extraMark) {
    if (buf == nullptr || room < 6) return 0;
    uint16_t flags = 0;
    SByteWriter p(buf, size_t(room));
    p.U32(victimId).U16(0);  // the flags, known last
    // The fields follow each other in the order of their flag bits, so the reader depends on the
    // order of these lines. A miss has a flag but no field.
    if (hitMarks != 0) flags |= 0x01, p.U8(uint8_t(hitMarks));
    if (extraMark != 0) flags |= 0x02, p.U8(uint8_t(extraMark));
    if (life != 0) flags |= 0x04, p.I32(life);
    if (mana != 0) flags |= 0x08, p.U16(uint16_t(mana));
    if (miss != 0) flags |= 0x10;
    if (attackerLife != 0) flags |= 0x20, p.U16(uint16_t(attackerLife));
    if (attackerMana != 0) flags |= 0x40, p.U16(uint16_t(attackerMana));
    p.PutAt(4, flags);
    return p.Ok() ? int(p.Pos()) : 0;
}

int SDamageHelper::SplitCount(const SNpc& attacker, const SSkill& skill, int hitIdx) {
    const SMotionSkillDmgKeyFrame* key = skill.GetDmgData(attacker, hitIdx);
    // The hit's own key data wins if it is flagged as split; otherwise the skill's general count
    // is used.
    if (key != nullptr && (key->GetU8(kHitKeyFlags) & kHitFlagSplit) != 0)
        return key->GetU8(kHitKeySplitCount);
    return skill.SplitCombat();
}

// Sends the last closed group: a summary to the attacker's player, then details and hurt reactions
// for each record. It must run after the group is closed and before Apply clears it.
void SDamageHelper::SyncCurHit(int attackerIndex, const SSkill* skill, int missleIndex) {
    if (skill == nullptr) return;
    // A missile's hit names the missile's template as its source.
    const SMissle* missle = SSkillLiveMissle(missleIndex);
    const uint8_t sourceKind = missle != nullptr ? kDamageSourceMissle : kDamageSourceSkill;
    const uint32_t sourceId = missle != nullptr ? missle->GetTemplateId() : skill->GetSkillId();
    // The counter is one past the hit being sent, so the first hit has number 0, and -1 means that
    // there has been none.
    const int hitSeq = m_HitCounter - 1;
    if (hitSeq < 0 || m_CurGroup < 1 || m_CurGroup > kGroupNum) return;
    SDamageRecGroup& group = m_Groups[m_CurGroup - 1];
    if (group.count == 0) return;
    SNpc* attacker = SSkillValidNpc(attackerIndex);
    if (attacker == nullptr) return;
    const int split = SplitCount(*attacker, *skill, group.hitIdx);
    SPlayer* own = attacker->IsGamerType() ? ControllingPlayer(*attacker) : nullptr;
    if (own != nullptr) {
        uint8_t buf[kMsgRoom];
        SByteWriter p(buf, sizeof buf);
        PutHead(p, dmg_msg_summary, hitSeq, split, sourceKind).U32(sourceId).U32(attacker->GetId());
        p.U16(uint16_t(group.honor));
        // The number of entries is known only after the loop, so a 0 holds its place until PutAt.
        const size_t countAt = p.Pos();
        p.U8(0);
        uint8_t entries = 0;
        int hits = 0;
        // The combo: each hit that counts raises the player's hit count, which a gaming
        // instance records as it grows.
        const int32_t combo = own->GetSyncAttr(kSyncHitCnt);
        const SMap* map = attacker->GetMap();
        const bool gaming = map != nullptr && map->IsGamingInstance();
        for (int i = 0; i < group.count; ++i) {
            const SDamageRecord& r = group.records[i];
            const SNpc* victim = r.victim.Get();
            if (victim == nullptr) continue;
            // 18 bytes is the largest entry PackDmg can write: 4 + 2 + 1 + 1 + 4 + 2 + 2 + 2. A
            // victim that no longer fits is left out of the message but still counts for the combo
            // below.
            if (ShowsDamage(*victim) && p.Left() >= 18) {
                // Records hold damage as a positive number and messages hold the change, so 120
                // damage is sent as -120.
                p.Skip(size_t(PackDmg(p.Cur(), int(p.Left()), victim->GetId(), -r.lifeDamage, -r.manaDamage,
                                      r.miss, r.hitMarks, -r.attackerLifeDamage, -r.attackerManaDamage,
                                      r.extraMark)));
                ++entries;
            }
            if (victim->IsHitContriable() != 0 && r.hurtType != damage_hurt_none &&
                r.hurtType != damage_hurt_pause) {
                ++hits;
                if (gaming) own->GetInstanceAgent().OnAttackedTarget(combo + hits);
            }
        }
        p.PutAt(countAt, entries);
        if (hits != 0) own->ModHitCnt(hits);
        if (entries != 0) SSendMsgToPlayer(own->GetIndex(), buf, uint32_t(p.Pos()), kSendDeferrable);
    }
    for (int i = 0; i < group.count; ++i) {
        const SDamageRecord& r = group.records[i];
        const SNpc* victim = r.victim.Get();
        SPlayer* theirs = victim != nullptr ? ControllingPlayer(*victim) : nullptr;
        // The attacker's player already has this victim in the summary, so only a different player
        // gets the detail.
        if (theirs != nullptr && theirs != own)
            SyncDetail(theirs->GetIndex(), attackerIndex, r.victim.GetIndex(), sourceKind, sourceId,
                       -r.lifeDamage, -r.manaDamage, r.miss, r.hitMarks, -r.attackerLifeDamage,
                       -r.attackerManaDamage, hitSeq, split, r.extraMark);
        if (r.hurtType != damage_hurt_none) {
            // The parameters P1 to P9 are hp[0] to hp[8]; the hit direction stands between P3 and
            // P4 in the call.
            const int32_t* hp = r.hurtParam;
            SyncHurt(sourceKind, sourceId, attackerIndex, r.victim.GetIndex(), hitSeq, r.ministunType,
                     r.hurtType, hp[0], hp[1], hp[2], r.hitDir, hp[3], hp[4], hp[5], hp[6], hp[7], hp[8],
                     split);
        }
    }
    // The honor bits went out with the summary. Clearing them keeps a later SyncHonor from sending
    // them again.
    group.honor = 0;
}

void SDamageHelper::SyncDetail(int playerIndex, int attackerIndex, int victimIndex, int sourceKind,
                               uint32_t sourceId, int life, int mana, int miss, int hitMarks,
                               int attackerLife, int attackerMana, int hitSeq, int split, int extraMark) {
    SPlayer* player = g_Players.Get(playerIndex);
    if (player == nullptr || !player->IsValid()) return;
    const SNpc* attacker = SSkillValidNpc(attackerIndex);
    const SNpc* victim = SSkillValidNpc(victimIndex);
    // A victim that shows no damage numbers ends the call, whereas one that is gone is still
    // reported, with id 0.
    if (victim != nullptr && !ShowsDamage(*victim)) return;
    uint8_t buf[kMsgRoom];
    SByteWriter p(buf, sizeof buf);
    // The source id has 16 bits here but 32 in the summary and honor messages.
    PutHead(p, dmg_msg_detail, hitSeq, split, sourceKind).U16(uint16_t(sourceId));
    p.U32(attacker != nullptr ? attacker->GetId() : 0u);
    const int n = PackDmg(p.Cur(), int(p.Left()), victim != nullptr ? victim->GetId() : 0u, life, mana, miss,
                          hitMarks, attackerLife, attackerMana, extraMark);
    // PackDmg wrote behind the writer's position without moving it, so its length is added here.
    SSendMsgToPlayer(playerIndex, buf, uint32_t(p.Pos()) + uint32_t(n), kSendDeferrable);
}

int SDamageHelper::PackHurt(uint8_t* buf, uint32_t sourceKind, uint32_t sourceId, uint32_t attackerId,
                            uint32_t victimId, int hitSeq, int ministunType, int hurtType, const int32_t* hp,
                            int hitDir, int split) {
    // Returns 0, meaning nothing to send, for no reaction or a type past the last known one.
    if (hurtType == damage_hurt_none || hurtType > damage_hurt_nostun) return 0;
    // buf must offer kMsgRoom bytes, as no size is passed in.
    SByteWriter p(buf, kMsgRoom);
    p.U8(kDamageMsg).U8(uint8_t(dmg_msg_hurt)).U8(uint8_t(hitSeq)).U8(uint8_t(split)).U32(attackerId);
    // One byte holds both types, the hurt type in the high 4 bits and the ministun type in the low
    // 4: 3 and 2 give 0x32.
    p.U32(victimId).U8(uint8_t(hurtType << 4 | (ministunType & 15))).U8(uint8_t(sourceKind)).U32(sourceId);
    // hp holds P1..P9.
    switch (hurtType) {
        case damage_hurt_normal:
            p.I32(hp[2]).I32(hp[3]).I32(hp[4]).U16(uint16_t(hp[0])).U8(uint8_t(hp[5])).U16(uint16_t(hp[1]));
            break;
        // The only layout that carries the hit direction.
        case damage_hurt_away:
            p.I32(hp[0]).I32(hp[1]).I32(hp[2]);
            p.U16(uint16_t(hp[5])).U16(uint16_t(hp[6])).U16(uint16_t(hitDir)).U16(uint16_t(hp[3]));
            p.U8(uint8_t(hp[4])).U8(uint8_t(hp[7])).U8(uint8_t(hp[8]));
            break;
        case damage_hurt_back:
            p.U16(uint16_t(hp[1])).U16(uint16_t(hp[0])).I32(hp[2]).I32(hp[3]).I32(hp[4]);
            break;
        default:
            p.U8(uint8_t(hp[0])).U16(uint16_t(hp[1]));
            break;
    }
    return int(p.Pos());
}

void SDamageHelper::SyncHurt(uint32_t sourceKind, uint32_t sourceId, int attackerIndex, int victimIndex,
                             int hitSeq, int ministunType, int hurtType, int p1, int p2, int p3, int hitDir,
                             int p4, int p5, int p6, int p7, int p8, int p9, int split) {
    SNpc* victim = SSkillValidNpc(victimIndex);
    if (victim == nullptr) return;
    const SNpc* attacker = SSkillValidNpc(attackerIndex);
    const int32_t hp[9] = {p1, p2, p3, p4, p5, p6, p7, p8, p9};
    uint8_t buf[kMsgRoom];
    const int n = PackHurt(buf, sourceKind, sourceId, attacker != nullptr ? attacker->GetId() : 0u,
                           victim->GetId(), hitSeq, ministunType, hurtType, hp, hitDir, split);
    // A reaction that PackHurt refused has length 0 and is not broadcast.
    if (n != 0)
        victim->Broadcast(buf, uint32_t(n), 0, kBroadcastAffinity, kBroadcastPriority, kBroadcastNoLimit,
                          kBroadcastAll);
}

// Sends the honor bits of the last closed group by themselves. It does not clear them, so a second
// call sends them again unless ClearLastGroupHonor or SyncCurHit comes between.
void SDamageHelper::SyncHonor(int actorIndex, uint32_t sourceKind, uint32_t sourceId) const {
    const SNpc* actor = SSkillValidNpc(actorIndex);
    const int honor = GetLastGroupHonor();
    SPlayer* player = actor != nullptr && actor->IsGamerType() ? ControllingPlayer(*actor) : nullptr;
    if (player == nullptr || honor == 0) return;
    uint8_t buf[kHonorLength];
    SByteWriter p(buf, sizeof buf);
    PutHead(p, dmg_msg_honor, kSingleHitSeq, 0, int(sourceKind)).U32(sourceId).U32(actor->GetId());
    p.U16(uint16_t(honor));
    SSendMsgToPlayer(player->GetIndex(), buf, sizeof buf, kSendDeferrable);
}

// Reports damage that belongs to no group, with split count and extra mark 0. The values are
// passed on as they are, so the caller gives changes, negative for a loss, and not damage as in a
// record.
void SDamageHelper::SyncSingle(int attackerIndex, int victimIndex, int sourceKind, uint32_t sourceId,
                               int life, int mana, int miss, int hitMarks, int attackerLife, int attackerMana,
                               int /*spare*/) {
    const SNpc* attacker = SSkillValidNpc(attackerIndex);
    const SNpc* victim = SSkillValidNpc(victimIndex);
    if (attacker == nullptr || victim == nullptr) return;
    SPlayer* own = attacker->IsGamerType() ? ControllingPlayer(*attacker) : nullptr;
    const auto send = [&](const SPlayer* to) {
        SyncDetail(to->GetIndex(), attackerIndex, victimIndex, sourceKind, sourceId, life, mana, miss,
                   hitMarks, attackerLife, attackerMana, kSingleHitSeq, 0, 0);
    };
    if (own != nullptr) send(own);
    SPlayer* theirs = ControllingPlayer(*victim);
    // A player who controls both sides gets one message, not two.
    if (theirs != nullptr && theirs != own) send(theirs);
}
