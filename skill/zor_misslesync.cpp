// SMissle's messages to clients: the full state, the basic state and the removal, to one
// player or to the players of the missile's zone and its neighbours. All little-endian.
#include <cstring>

#include "map/zor_zone.h"
#include "player/zor_player.h"
#include "server/zor_worldcore.h"
#include "skill/zor_missle.h"

namespace {

constexpr uint8_t kMsgSyncAll = 0x5C;
constexpr uint8_t kMsgSyncAllLine = 0x5D;
constexpr uint8_t kMsgBasicLine = 0x5E;
constexpr uint8_t kMsgRmv = 0x5F;
constexpr uint8_t kMsgBasic = 0x60;
constexpr uint8_t kRmvCollideDead = 0;
constexpr uint8_t kRmvPlain = 2;

// Appends little-endian fields to a buffer the caller sized.
class SPacker {
public:
    explicit SPacker(uint8_t* buf) : m_Buf(buf) {}
    void U8(uint32_t v) { m_Buf[m_Len++] = uint8_t(v); }
    void U16(uint32_t v) { Put(v, 2); }
    void U32(uint32_t v) { Put(v, 4); }
    void Vec(const SLogicVectorBase& v) {
        U32(uint32_t(v.x));
        U32(uint32_t(v.y));
        U32(uint32_t(v.z));
    }
    void Vec16(const SLogicVectorBase& v) {
        U16(uint32_t(v.x));
        U16(uint32_t(v.y));
        U16(uint32_t(v.z));
    }
    int32_t Len() const { return m_Len; }

private:
    void Put(uint32_t v, int n) {
        for (int i = 0; i < n; ++i) m_Buf[m_Len++] = uint8_t(v >> (8 * i));
    }
    uint8_t* m_Buf;
    int32_t m_Len = 0;
};

}  // namespace

int32_t SMissle::PackSyncAll(uint8_t* buf, int32_t room) const {
    const bool line = m_MoveKind == missle_move_comline;
    if (room < (line ? kSyncAllLineLen : kSyncAllLen)) return 0;
    SPacker p(buf);
    p.U8(line ? kMsgSyncAllLine : kMsgSyncAll);
    p.U32(m_MissleId);
    p.U16(m_TemplateId);
    p.U16(m_SkillId);
    if (!line) {
        p.Vec(m_Pos);
        p.Vec(m_Dir);
        p.U16(uint32_t(m_Speed));
        p.U16(uint32_t(m_ZSpeed));
        p.U32(m_LauncherId);
        p.U32(m_TargetId);
        p.U16(uint32_t(m_Age));
        return p.Len();
    }
    p.U32(m_LauncherId);
    p.U32(m_TargetId);
    p.U32(uint32_t(m_Age));
    for (int32_t s : m_LineScale) p.U8(uint32_t(s));
    p.Vec16(m_LineRot);
    p.Vec(m_Pos);
    p.Vec16(m_CondVel);
    p.U8(uint32_t(m_Cond));
    p.U16(uint32_t(m_LineFrame));
    p.U8(uint32_t(m_SpeedBoundsValid));
    return p.Len();
}

int32_t SMissle::PackBasic(uint8_t* buf, int32_t room) const {
    const bool line = m_MoveKind == missle_move_comline;
    if (room < (line ? kBasicLineLen : kBasicLen)) return 0;
    SPacker p(buf);
    p.U8(line ? kMsgBasicLine : kMsgBasic);
    p.U32(m_MissleId);
    p.Vec(m_Pos);
    if (line) {
        p.Vec16(m_CondVel);
        p.U8(uint32_t(m_Cond));
        p.U16(uint32_t(m_LineFrame));
    } else {
        p.U16(uint32_t(m_Speed));
        p.U16(uint32_t(m_ZSpeed));
    }
    p.U8(uint32_t(m_SpeedBoundsValid));
    return p.Len();
}

bool SMissle::NeedSync() const {
    const int32_t maxLife = GetMaxLifeTime();
    return maxLife == -1 || maxLife - m_Age > kHiddenLifeLeft;
}

bool SMissle::NeedContiSync() const {
    return m_LifeTime == -1 && m_MoveKind == missle_move_comline;
}

void SMissle::SyncAll(int32_t player) const {
    if (m_Vanished != 0 || SLivePlayer(player) == nullptr || !NeedSync()) return;
    uint8_t buf[kSyncAllLineLen];
    if (const int32_t len = PackSyncAll(buf, sizeof buf)) SSendMsgToPlayer(player, buf, uint32_t(len), 0);
}

void SMissle::SyncAll(SZone* zone) const {
    if (m_Vanished != 0 || zone == nullptr || !NeedSync()) return;
    uint8_t buf[kSyncAllLineLen];
    if (const int32_t len = PackSyncAll(buf, sizeof buf)) zone->BroadCast(buf, uint32_t(len), -1, 0, 0);
}

void SMissle::BroadcastAll() const {
    SyncAll(GetZone());
}

void SMissle::BroadcastBasicProb() const {
    uint8_t buf[kBasicLineLen];
    if (const int32_t len = PackBasic(buf, sizeof buf)) SendToZone(buf, uint32_t(len));
}

void SMissle::Rmv(uint8_t kind) const {
    uint8_t buf[kRmvLen];
    SPacker p(buf);
    p.U8(kMsgRmv);
    p.U32(m_MissleId);
    p.U8(kind);
    SendToZone(buf, kRmvLen);
}

void SMissle::BroadcastRmv() const {
    Rmv(m_Blocked != 0 ? kRmvCollideDead : kRmvPlain);
}

void SMissle::BroadcastCollideDead() const {
    Rmv(kRmvCollideDead);
}

void SMissle::SyncRmv(int32_t player) const {
    if (SLivePlayer(player) == nullptr) return;
    uint8_t buf[kRmvLen];
    SPacker p(buf);
    p.U8(kMsgRmv);
    p.U32(m_MissleId);
    p.U8(kRmvPlain);
    SSendMsgToPlayer(player, buf, kRmvLen, 0);
}

void SMissle::ForceCollideDead() {
    BroadcastCollideDead();
    DoVanish(1);
}

void SMissle::SendToZone(const uint8_t* data, uint32_t len) const {
    if (SZone* zone = GetZone()) zone->BroadCast(data, len, -1, 0, 0);
}
