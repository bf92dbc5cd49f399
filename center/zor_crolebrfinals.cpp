/*
 * Keeps one role's battle race values in memory and converts the finals part to and from a fixed
 * blob for the database. Init must run first, since it picks the save routine and the kind that
 * decides which setters work. Setters drop calls for the wrong kind; accepted changes to blob
 * values raise a save flag, drained later by SaveStrategy, and a sync flag that is also passed on
 * to the manager. Loading overwrites the finals values and raises just the sync flag.
 */
#include "center/zor_crolebrfinals.h"

#include <cstring>

#include "center/zor_centerbattleracemgr.h"
#include "db/zor_dbprocs.h"
#include "runtime/zor_bytecodec.h"

bool SCRoleBRFinals::Init(int32_t kind, const char* roleUUID, const char* name, int32_t prof, int32_t sex,
                          int32_t level, uint32_t svrId, int32_t combat) {
    if (roleUUID == nullptr || roleUUID[0] == 0 || name == nullptr || name[0] == 0) return false;
    std::memset(m_Name, 0, sizeof m_Name);
    // At most 16 bytes are copied into the zeroed 17-byte array, so the name stays terminated
    // however long the input is.
    std::memcpy(m_Name, name, strnlen(name, kNameSize - 1));
    std::memset(m_RoleUUID, 0, sizeof m_RoleUUID);
    std::memcpy(m_RoleUUID, roleUUID, strnlen(roleUUID, kBRRoleIdSize - 1));
    m_Prof = prof;
    m_Sex = sex;
    m_Level = level;
    m_SvrId = svrId;
    m_Combat = combat;
    m_Kind = kind;
    m_QWins = m_QLosses = 0;
    m_SyncDirty = 0;
    m_AgainstIdx = -1;
    m_Group = 0;
    m_DrawLots = m_EnterFinals = 0;
    m_Place = 0;
    std::memset(m_Rounds, 0, sizeof m_Rounds);
    m_SaveStrategy = &SCRoleBRFinals::SaveFinalsData;
    m_SaveDirty = 0;
    return true;
}

void SCRoleBRFinals::SetName(const char* name) {
    if (name == nullptr || name[0] == 0) return;
    std::memset(m_Name, 0, sizeof m_Name);
    std::memcpy(m_Name, name, strnlen(name, kNameSize - 1));
}

void SCRoleBRFinals::Changed() {
    MakeSaveDirtyFlag(0);
    MarkSyncDataFlag();
}

void SCRoleBRFinals::SetRound(int32_t round, SRoundValue v, int32_t value) {
    // The unchanged-value test matters: without it a repeated call would cause a database write
    // and a synchronisation for nothing.
    if (!IsFinalist() || round < 0 || round >= kBRRoundNum || value < 0 || m_Rounds[round][v] == value)
        return;
    m_Rounds[round][v] = value;
    Changed();
}

void SCRoleBRFinals::SetCurAgainstIdx(int32_t index) {
    if (!IsFinalist() || index < 0 || index >= kBRAgainstNum || index == m_AgainstIdx) return;
    m_AgainstIdx = index;
    Changed();
}

void SCRoleBRFinals::SetCurAgainstGrpID(int32_t group) {
    // Group 0, set by Init, means none yet and cannot be set again from here.
    if (!IsFinalist() || (group != 1 && group != 2) || group == m_Group) return;
    m_Group = group;
    Changed();
}

void SCRoleBRFinals::SetDrawLotsEnable(uint32_t flag) {
    if (!IsFinalist() || flag == m_DrawLots) return;
    m_DrawLots = flag;
    Changed();
}

void SCRoleBRFinals::SetFinalsRank(int32_t place) {
    if (!IsFinalist() || place == m_Place) return;
    m_Place = place;
    MarkSyncDataFlag();
}

void SCRoleBRFinals::SetEnterFinalsEnable(uint32_t flag) {
    // Raises neither flag; the value is not part of the blob.
    if (IsFinalist()) m_EnterFinals = flag;
}

void SCRoleBRFinals::SetQWinTimes(int32_t count) {
    if (m_Kind == kQualifier && count >= 0) m_QWins = count;
}

void SCRoleBRFinals::SetQLoseTimes(int32_t count) {
    if (m_Kind == kQualifier && count >= 0) m_QLosses = count;
}

void SCRoleBRFinals::MakeSaveDirtyFlag(uint32_t type) {
    if (type == 0) m_SaveDirty = 1;
}

void SCRoleBRFinals::MarkSyncDataFlag() {
    m_SyncDirty = 1;
    if (SCenterBattleRaceMgr* mgr = SGetCenterBattleRaceMgr())
        mgr->MarkBRSyncDetailMaskFlag(SCenterBattleRaceMgr::kSyncFinalists);
}

void SCRoleBRFinals::SaveStrategy() {
    // Several changes between two calls end up in one write, because the whole blob is rebuilt
    // from the current values.
    if (m_SaveStrategy == nullptr || m_SaveDirty == 0) return;
    (this->*m_SaveStrategy)();
    m_SaveDirty = 0;
}

void SCRoleBRFinals::BuildFinalsData(uint8_t (&blob)[kBlobSize]) const {
    SByteWriter out(blob, sizeof blob);
    const bool finalist = IsFinalist();
    out.U16(0)
        .U8(finalist && m_AgainstIdx >= 0 ? uint8_t(m_AgainstIdx) : kNoAgainst)
        .U8(finalist ? uint8_t(m_Group) : 0)
        .U8(finalist ? uint8_t(m_DrawLots) : 0);
    // Each round takes four 4-byte values and one byte, 17 in total; with the 5 bytes of head,
    // three rounds give 5 + 3 * 17 = 56, which is kBlobSize. OnLoadFinalsData must read in the
    // same order.
    for (int32_t r = 0; r < kBRRoundNum; ++r)
        out.U32(uint32_t(GetFlowerNum(r)))
            .U32(uint32_t(GetEggNum(r)))
            .U32(uint32_t(GetWagerIB(r)))
            .U32(uint32_t(GetWagerBindMoney(r)))
            .U8(uint8_t(GetSubWinTimes(r)));
}

int32_t SCRoleBRFinals::SaveFinalsData() {
    if (SCenterBattleRaceMgr::IsChild()) return 0;
    uint8_t blob[kBlobSize];
    BuildFinalsData(blob);
    return SDBSetBattleRaceFinalsData(m_RoleUUID, SBinary{blob, kBlobSize}, nullptr, 0, -1);
}

void SCRoleBRFinals::OnLoadFinalsData(const uint8_t* blob, uint32_t length) {
    if (SCenterBattleRaceMgr::IsChild() || blob == nullptr || length < kBlobSize) return;
    SByteReader in(blob, kBlobSize);
    in.U16();
    // A stored 255 stays 255 here instead of becoming -1; BuildFinalsData writes either one back
    // as 255.
    m_AgainstIdx = in.U8();
    m_Group = in.U8();
    m_DrawLots = in.U8();
    for (int32_t r = 0; r < kBRRoundNum; ++r) {
        m_Rounds[r][kFlower] = int32_t(in.U32());
        m_Rounds[r][kEgg] = int32_t(in.U32());
        m_Rounds[r][kWagerIB] = int32_t(in.U32());
        m_Rounds[r][kWagerBindMoney] = int32_t(in.U32());
        m_Rounds[r][kSubWin] = in.U8();
    }
    // The values have just come from the database, so they need to reach the children but not be
    // saved again.
    MarkSyncDataFlag();
}
