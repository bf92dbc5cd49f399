// SMissle's messages to clients: the full state, the basic state and the removal, to one
// player or to the players of the missile's zone and its neighbours. All little-endian.
#include "map/zor_zone.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcore.h"
#include "skill/zor_missle.h"
#include "skill/zor_skillproto.h"

namespace {

constexpr uint8_t kRmvCollideDead = 0;
constexpr uint8_t kRmvPlain = 2;

// A vector as three 32-bit fields, or as three 16-bit ones.
void PutVec(SByteWriter& p, const SLogicVectorBase& v) {
    p.I32(v.x).I32(v.y).I32(v.z);
}
// Keeps the low 16 bits of each field: -2 goes out as 65534 and is -2 again for a reader that
// takes it as signed, but a value outside the 16-bit range loses its high bits.
void PutVec16(SByteWriter& p, const SLogicVectorBase& v) {
    p.U16(uint16_t(v.x)).U16(uint16_t(v.y)).U16(uint16_t(v.z));
}

}  // namespace

// Returns the bytes written, or 0 when room is too small, which the senders take as nothing to
// send. The first byte tells the reader which layout follows: the move-line one carries the age in
// 32 bits, the other in 16, so the two can't be read alike.
int32_t SMissle::PackSyncAll(uint8_t* buf, int32_t room) const {
    const bool line = m_MoveKind == missle_move_comline;
    if (room < (line ? kSyncAllLineLen : kSyncAllLen)) return 0;
    SByteWriter p(buf, size_t(room));
    p.U8(line ? kMissleMsgSyncAllLine : kMissleMsgSyncAll);
    p.U32(m_MissleId);
    p.U16(m_TemplateId);
    p.U16(m_SkillId);
    if (!line) {
        PutVec(p, m_Pos);
        PutVec(p, m_Dir);
        p.U16(uint32_t(m_Speed));
        p.U16(uint32_t(m_ZSpeed));
        p.U32(m_LauncherId);
        p.U32(m_TargetId);
        p.U16(uint32_t(m_Age));
        return int32_t(p.Pos());
    }
    p.U32(m_LauncherId);
    p.U32(m_TargetId);
    p.U32(uint32_t(m_Age));
    for (int32_t s : m_LineScale) p.U8(uint32_t(s));
    PutVec16(p, m_LineRot);
    PutVec(p, m_Pos);
    PutVec16(p, m_CondVel);
    p.U8(uint32_t(m_Cond));
    p.U16(uint32_t(m_LineFrame));
    p.U8(uint32_t(m_SpeedBoundsValid));
    return int32_t(p.Pos());
}

int32_t SMissle::PackBasic(uint8_t* buf, int32_t room) const {
    const bool line = m_MoveKind == missle_move_comline;
    if (room < (line ? kBasicLineLen : kBasicLen)) return 0;
    SByteWriter p(buf, size_t(room));
    p.U8(line ? kMissleMsgBasicLine : kMissleMsgBasic);
    p.U32(m_MissleId);
    PutVec(p, m_Pos);
    if (line) {
        PutVec16(p, m_CondVel);
        p.U8(uint32_t(m_Cond));
        p.U16(uint32_t(m_LineFrame));
    } else {
        p.U16(uint32_t(m_Speed));
        p.U16(uint32_t(m_ZSpeed));
    }
    p.U8(uint32_t(m_SpeedBoundsValid));
    return int32_t(p.Pos());
}

// A missile with kHiddenLifeLeft ticks or fewer left is not worth showing any more; a maximum life
// of -1 means it has no end and is shown.
bool SMissle::NeedSync() const {
    const int32_t maxLife = GetMaxLifeTime();
    return maxLife == -1 || maxLife - m_Age > kHiddenLifeLeft;
}

bool SMissle::NeedContiSync() const {
    return m_LifeTime == -1 && m_MoveKind == missle_move_comline;
}

void SMissle::SyncAll(int32_t player) const {
    if (m_Vanished != 0 || SLivePlayer(player) == nullptr || !NeedSync()) return;
    // The move-line layout is the longer one, 49 bytes plus the scales against 47, so a buffer of
    // its size holds either.
    uint8_t buf[kSyncAllLineLen];
    if (const int32_t len = PackSyncAll(buf, sizeof buf)) SSendMsgToPlayer(player, buf, uint32_t(len), 0);
}

void SMissle::SyncAll(SZone* zone) const {
    if (m_Vanished != 0 || zone == nullptr || !NeedSync()) return;
    uint8_t buf[kSyncAllLineLen];
    if (const int32_t len = PackSyncAll(buf, sizeof buf)) zone->SendMsgToZonePlayer(buf, uint32_t(len), -1, 0, 0);
}

void SMissle::BroadcastAll() const {
    if (m_Vanished != 0 || !NeedSync()) return;
    uint8_t buf[kSyncAllLineLen];
    if (const int32_t len = PackSyncAll(buf, sizeof buf)) SendToZone(buf, uint32_t(len));
}

// Checks neither m_Vanished nor NeedSync, unlike BroadcastAll, so that decision rests with the
// caller.
void SMissle::BroadcastBasicProb() const {
    uint8_t buf[kBasicLineLen];
    if (const int32_t len = PackBasic(buf, sizeof buf)) SendToZone(buf, uint32_t(len));
}

void SMissle::Rmv(uint8_t kind) const {
    uint8_t buf[kRmvLen];
    SByteWriter p(buf, sizeof buf);
    p.U8(kMissleMsgRmv);
    p.U32(m_MissleId);
    p.U8(kind);
    SendToZone(buf, kRmvLen);
}

// A missile stopped by a block is reported as a collision death, any other as a plain removal.
void SMissle::BroadcastRmv() const {
    Rmv(m_Blocked != 0 ? kRmvCollideDead : kRmvPlain);
}

void SMissle::BroadcastCollideDead() const {
    Rmv(kRmvCollideDead);
}

// Tells one player in the plain form even if the missile was blocked, and also works for a
// vanished missile.
void SMissle::SyncRmv(int32_t player) const {
    if (SLivePlayer(player) == nullptr) return;
    uint8_t buf[kRmvLen];
    SByteWriter p(buf, sizeof buf);
    p.U8(kMissleMsgRmv);
    p.U32(m_MissleId);
    p.U8(kRmvPlain);
    SSendMsgToPlayer(player, buf, kRmvLen, 0);
}

// The message goes first because SendToZone looks up the missile's zone at that moment, before
// DoVanish changes its state.
void SMissle::ForceCollideDead() {
    BroadcastCollideDead();
    DoVanish(1);
}

// Without a zone there is nobody to tell and the message is dropped.
void SMissle::SendToZone(const uint8_t* data, uint32_t len) const {
    if (SZone* zone = GetZone()) zone->BroadCast(data, len, -1, 0, 0);
}
