// The battle race's cross-server push and the war server's binary pages on a child: the war
// server pushes its state block and finalist records (every second the changes, in full when a
// child connects or a game master asks); a child applies the push to its mirror and hands the
// war server's ranking pages to the asking player's world.
#include <cstdio>
#include <cstring>
#include <vector>

#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerbrsend.h"
#include "runtime/zor_bytecodec.h"

namespace {

// Keeps a child's copy of the race in step with the war server through one binary message format.
// On the war server m_SyncDirty decides whether a push is due, m_SyncMask which sections go in,
// and each record's own mark which finalists. BuildSyncData clears these marks as it writes, so a
// change is sent only once. On the child ProcessWarSvrMsg picks a handler by the third byte.
// Writer and reader share fixed offsets and record sizes, so both sides must change together.
constexpr uint8_t kSubSync = 0;
[[maybe_unused]] constexpr uint8_t kSubQualifyRank = 1;
[[maybe_unused]] constexpr uint8_t kSubOpRank = 2;
constexpr uint32_t kFlagState = 1;
constexpr uint32_t kFlagFinalists = 2;
constexpr uint32_t kFlagClear = 4;
// Two bytes of message kind, one of handler number, four of flags and four of state block length:
// 2 + 1 + 4 + 4 = 11.
constexpr size_t kPushHead = 11;
constexpr size_t kWarPageRole = 3;
constexpr size_t kWarQualifyBody = 53;  // total, kind, 0, n, then the rows
// The two byte record count sits right after the role id, at bytes 53 and 54, so the records start
// at 55.
constexpr size_t kWarOpCount = 53;
constexpr size_t kWarOpRecords = 55;
constexpr size_t kOpRecord = 27;
constexpr uint32_t kOpRecordsMax = 22;

}  // namespace

// Indexed by the third byte of the message, so the order must follow the kSub numbers. Another
// handler also needs a larger array and a higher bound in ProcessWarSvrMsg.
const SCenterBattleRaceMgr::SWarHandler SCenterBattleRaceMgr::m_WarSvrProtocolProcess[3] = {
    &SCenterBattleRaceMgr::ProcessWarSvrSyncData,
    &SCenterBattleRaceMgr::ProcessWarSvrSrhBattleRank,
    &SCenterBattleRaceMgr::ProcessWarSvrSrhOpRank,
};

void SCenterBattleRaceMgr::SyncBRData() {
    DoSyncBRData(-1, 0, 0);
}

void SCenterBattleRaceMgr::ForceSyncAllData() {
    DoSyncBRData(-1, 1, 1);
}

void SCenterBattleRaceMgr::OnChildSvrConnect(int32_t slot) {
    // The full push to one child clears the marks of what changed: the changes not yet pushed
    // go to every child first, or the children linked already would never get them.
    SyncBRData();
    // Force is needed here: the push above has just left m_SyncDirty at 0, and an unforced call
    // would return without sending.
    DoSyncBRData(slot, 1, 1);
}

// Writes one record of exactly kFinalistRecord bytes, in the order ProcessWarSvrSyncData reads it.
// A role that is not a finalist still fills every field, with zeros or kNoAgainst, because the
// reader steps by a fixed size.
void SCenterBattleRaceMgr::WriteFinalistRecord(const SCRoleBRFinals& r, SByteWriter& w) {
    const bool finalist = r.IsFinalist();
    w.Text(r.GetRoleUUID(), kBRRoleIdSize).Text(r.GetName(), SCRoleBRFinals::kNameSize).U32(r.GetSvrID());
    w.U8(uint8_t(r.GetProf()))
        .U8(uint8_t(r.GetSex()))
        .U8(uint8_t(r.GetLevel()))
        .U32(uint32_t(r.GetCombatVal()));
    w.U8(finalist ? uint8_t(r.GetFinalsRank()) : 0);
    // A missing pairing is negative and does not fit an unsigned byte, so kNoAgainst stands for it
    // and the child turns it back into -1.
    w.U8(finalist && r.GetCurAgainstIdx() >= 0 ? uint8_t(r.GetCurAgainstIdx()) : SCRoleBRFinals::kNoAgainst);
    w.U8(finalist ? uint8_t(r.GetCurAgainstGrpID()) : 0).U8(finalist ? uint8_t(r.GetDrawLotsEnable()) : 0);
    for (int32_t round = 0; round < kBRRoundNum; ++round) {
        w.U32(uint32_t(r.GetFlowerNum(round))).U32(uint32_t(r.GetEggNum(round)));
        w.U32(uint32_t(r.GetWagerIB(round))).U32(uint32_t(r.GetWagerBindMoney(round)));
        w.U8(uint8_t(r.GetSubWinTimes(round)));
    }
}

// Fills the buffer, which must hold kSyncMax bytes, and returns the used length. It also clears
// the marks of what it wrote, so calling it without sending the result loses those changes.
uint32_t SCenterBattleRaceMgr::BuildSyncData(uint8_t* buf, uint32_t force, uint32_t full) {
    (void)force;
    SByteWriter w(buf, kSyncMax);
    w.U16(kWarRankKind).U8(kSubSync).U32(0).U32(0);
    uint32_t flags = 0;
    if (full != 0 || (m_SyncMask & kSyncState) != 0) {
        // SaveToBuff writes straight into the buffer behind the writer's back, so the writer is
        // then moved past the block by hand and the length is patched into the head at byte 7.
        const uint32_t length = SaveToBuff(buf + kPushHead, kSyncMax - uint32_t(kPushHead));
        w.PutAt<uint32_t>(7, length);
        w.Skip(length);
        flags |= kFlagState;
        m_SyncMask &= ~kSyncState;
    }
    // A full push also tells the child to empty its copy first, so finalists that no longer exist
    // here do not linger there.
    if (full != 0 || (m_SyncMask & kSyncCleared) != 0) {
        flags |= kFlagClear;
        m_SyncMask &= ~kSyncCleared;
    }
    if (full != 0 || (m_SyncMask & kSyncFinalists) != 0) {
        for (int32_t p = 0; p < kBRPositionNum; ++p) {
            SCRoleBRFinals* r = FindRoleByUUID(m_Against.GetPositionRole(0, p));
            // A position without a record is passed over, and a push of changes takes only the
            // records marked as changed.
            if (r == nullptr || (full == 0 && r->GetSyncDirty() == 0) || w.Left() < kFinalistRecord) continue;
            WriteFinalistRecord(*r, w);
            r->ClearSyncDirty();
        }
        flags |= kFlagFinalists;
        m_SyncMask &= ~kSyncFinalists;
    }
    // The flags are known only after all sections are written, so they replace the zero put at
    // byte 3.
    w.PutAt<uint32_t>(3, flags);
    return uint32_t(w.Pos());
}

// A negative slot addresses every child, any other just that one. Force skips only the test for
// changes; a center that is not the war server never pushes.
void SCenterBattleRaceMgr::DoSyncBRData(int32_t slot, uint32_t force, uint32_t full) {
    if (!IsWarSvr()) return;
    if (force == 0 && m_SyncDirty == 0) return;
    std::vector<uint8_t> buf(kSyncMax, 0);
    const uint32_t length = BuildSyncData(buf.data(), force, full);
    if (slot >= 0) {
        SSendMsgToChildSvr(uint32_t(slot), buf.data(), length);
    } else {
        SGCrossSvr* cross = SGetCrossSvr();
        const int32_t count = cross != nullptr ? cross->GetChildCnt() : 0;
        for (int32_t s = 0; s < count; ++s) SSendMsgToChildSvr(uint32_t(s), buf.data(), length);
    }
    m_SyncDirty = 0;
}

void SCenterBattleRaceMgr::ProcessWarSvrMsg(const uint8_t* msg, uint32_t length) {
    // The length test stands first because the kind and the handler number are read from the first
    // three bytes.
    if (msg == nullptr || length < 3 || SByteReader(msg, length).At<uint16_t>(0) != kWarRankKind ||
        msg[2] > 2)
        return;
    (this->*m_WarSvrProtocolProcess[msg[2]])(msg, length);
}

void SCenterBattleRaceMgr::ProcessWarSvrSyncData(const uint8_t* msg, uint32_t length) {
    if (length < kPushHead) return;
    SByteReader head(msg, length);
    const uint32_t flags = head.At<uint32_t>(3);
    const uint32_t block = head.At<uint32_t>(7);
    // Clearing has to come before the state block is loaded, or it would wipe what the same
    // message brings.
    if ((flags & kFlagClear) != 0) {
        m_Against.ClearAllAgainstData();
        ClearRoleData();
    }
    size_t at = kPushHead;
    if ((flags & kFlagState) != 0) {
        // A block longer than the message stops it.
        if (block > length - kPushHead || LoadFromBuff(msg + kPushHead, block) != block) return;
        at += block;
    }
    // The block was checked against the length, so the unsigned subtraction cannot wrap. The loop
    // runs while a whole record is left and ignores a shorter tail.
    for (; (flags & kFlagFinalists) != 0 && length - at >= kFinalistRecord; at += kFinalistRecord) {
        SByteReader r(msg + at, kFinalistRecord);
        char role[kBRRoleIdSize], name[SCRoleBRFinals::kNameSize];
        r.Text(role, sizeof role).Text(name, sizeof name);
        const uint32_t svrId = r.U32();
        const int32_t prof = r.U8(), sex = r.U8(), level = r.U8();
        const int32_t combat = r.I32();
        const int32_t place = r.U8(), against = r.U8(), group = r.U8();
        const uint32_t drawn = r.U8();
        // Each record is built anew and replaces the stored one as a whole, so no old value
        // survives in the child's copy.
        SCRoleBRFinals fresh;
        if (!fresh.Init(SCRoleBRFinals::kFinalist, role, name, prof, sex, level, svrId, combat)) {
            char text[160];
            std::snprintf(text, sizeof text,
                          "ProcessWarSvrSyncData failed, because ply init failed, RoleName = %s\n", name);
            brsend::DebugLog(text);
            return;
        }
        fresh.SetFinalsRank(place);
        fresh.SetCurAgainstIdx(against == SCRoleBRFinals::kNoAgainst ? -1 : against);
        fresh.SetCurAgainstGrpID(group);
        fresh.SetDrawLotsEnable(drawn);
        for (int32_t round = 0; round < kBRRoundNum; ++round) {
            fresh.SetFlowerNum(round, r.I32());
            fresh.SetEggNum(round, r.I32());
            fresh.SetWagerIB(round, r.I32());
            fresh.SetWagerBindMoney(round, r.I32());
            fresh.SetSubWinTimes(round, r.U8());
        }
        // The child only mirrors these values, so the filled record must not count as a local
        // change.
        fresh.ClearSyncDirty();
        m_Finals[role] = fresh;
    }
    RefFinalsPlyStatue();
}

void SCenterBattleRaceMgr::ProcessWarSvrSrhBattleRank(const uint8_t* msg, uint32_t length) {
    if (length < kWarQualifyBody + 4) return;
    char role[kBRRoleIdSize];
    SByteReader(msg + kWarPageRole, kBRRoleIdSize).Text(role, sizeof role);
    SCPlayer* p = brsend::OnlineByUUID(role);
    if (p == nullptr) return;
    const uint32_t rows = std::min<uint32_t>(msg[kWarQualifyBody + 3], kQualifyRankRows);
    // The row count is limited by what the message really holds: a count of 12 with bytes for 10
    // rows forwards 10.
    const uint32_t held = uint32_t((length - kWarQualifyBody - 4) / kQualifyRankRecord);
    const uint32_t n = std::min(rows, held);
    uint8_t page[kWorldRankPageMax] = {};
    SByteWriter w(page, sizeof page);
    // The world gets the player's id in place of the role id. Total, kind and the zero byte are
    // copied as they came, and the count is the checked one.
    w.U8(kWorldModule).U8(kPageQualifyRank).U32(p->GetID());
    w.Bytes(msg + kWarQualifyBody, 3).U8(uint8_t(n)).Bytes(msg + kWarQualifyBody + 4, n * kQualifyRankRecord);
    p->SendMsgToPlayerWorld(page, uint32_t(w.Pos()));
}

void SCenterBattleRaceMgr::ProcessWarSvrSrhOpRank(const uint8_t* msg, uint32_t length) {
    if (length < kWarOpRecords) return;
    char role[kBRRoleIdSize];
    SByteReader(msg + kWarPageRole, kBRRoleIdSize).Text(role, sizeof role);
    SCPlayer* p = brsend::OnlineByUUID(role);
    if (p == nullptr) return;
    const uint32_t rows =
        std::min<uint32_t>(SByteReader(msg, length).At<uint16_t>(kWarOpCount), kOpRecordsMax);
    // For a message of 115 bytes, 115 - 55 = 60 bytes hold 60 / 27 = 2 whole records, so at most 2
    // are passed on.
    const uint32_t n = std::min(rows, uint32_t((length - kWarOpRecords) / kOpRecord));
    // The 8 bytes are module, page, player id and count: 1 + 1 + 4 + 2. The cap of kOpRecordsMax
    // on the rows keeps the copy within the buffer.
    uint8_t page[8 + kOpRecordsMax * kOpRecord] = {};
    SByteWriter w(page, sizeof page);
    w.U8(kWorldModule)
        .U8(kPageOpRank)
        .U32(p->GetID())
        .U16(uint16_t(n))
        .Bytes(msg + kWarOpRecords, n * kOpRecord);
    p->SendMsgToPlayerWorld(page, uint32_t(w.Pos()));
}
