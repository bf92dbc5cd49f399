// The league messages to every world (module 11, subs 2 to 23): each is built from the league's
// fields through the byte codec in its fixed layout and dropped when it would pass its bound.
#include <cstring>

#include "league/zor_cleagueobj.h"
#include "league/zor_cleagueproto.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"

using namespace cleagueproto;

namespace {

std::string_view Cut(const char* text, size_t most) {
    if (text == nullptr) return {};
    return std::string_view(text, strnlen(text, most));
}

}  // namespace

bool SCLeagueObj::SendToWorlds(const uint8_t* msg, uint32_t len) const {
    return SSendMsgToWorld(kAllWorlds, msg, len);
}

void SCLeagueObj::Head(uint8_t* msg, uint8_t sub) const {
    SByteWriter w(msg, kHead);
    w.U8(kWorldModule).U8(sub).Field(m_LeagueId, kIdSize);
}

bool SCLeagueObj::SyncAllInfo(const char* bulletin, const char* declaration, const char* const names[5],
                              int32_t warA, int32_t warB, int32_t warC) {
    uint8_t msg[kInfoAllMax + 1] = {};
    Head(msg, kSubInfoAll);
    SByteWriter w(msg, kInfoAllMax);
    const int32_t* u = m_Unary;
    w.Seek(kHead)
        .Text(m_LeagueName, kNameSize)
        .Field(m_LeaderId, kIdSize)
        .Text(leaderName, kNameSize)
        .U8(uint8_t(leaderProf))
        .U8(uint8_t(u[league_unary_level]))
        .U8(uint8_t(u[league_unary_state]))
        .U16(uint16_t(u[league_unary_memcnt]));
    for (int b = league_build_coffers; b <= league_build_college; ++b) w.U8(uint8_t(GetBuildLevel(b)));
    w.U8(uint8_t(applyLeaderState)).I32(u[league_unary_gold]);
    for (SLeagueShrCenterWorldWIData v :
         {league_shrcw_arms_grab, league_shrcw_arms_stolen, league_shrcw_arms_goods,
          league_shrcw_arms_add_day, league_shrcw_arms_dec_day})
        w.I32(m_ShrData.GetCWShrIData(v));
    w.I32(u[league_unary_prosperity]).I32(u[league_unary_popularity]).I32(u[league_unary_resource]);
    w.U8(uint8_t(u[league_unary_curbuild]))
        .I32(u[league_unary_buildprogress])
        .I32(u[league_unary_discussexp])
        .I32(u[league_unary_discussskill]);
    for (int area = 0; area < 3; ++area) w.I32(u[league_unary_freeland_a + area]);
    w.U8(uint8_t(m_ShrData.GetCWShrIData(league_shrcw_active_lmt)))
        .U8(uint8_t(warA))
        .I32(warB)
        .U16(uint16_t(warC));
    for (int p = 0; p < 5; ++p)
        w.Text(names != nullptr ? names[p] : nullptr, kPosNameField).U32(positionPower[p]);
    w.U8(uint8_t(m_Skills.size()));
    const size_t prayLenAt = w.Pos();
    w.I32(0);
    for (const auto& [id, level] : m_Skills) w.U32(id).U16(uint16_t(level));
    const int pray = prayData.SaveToBuff(w.Cur(), int(w.Left()));
    w.Skip(size_t(pray)).PutAt<int32_t>(prayLenAt, pray);
    w.CText(Cut(bulletin, kTextMax)).CText(Cut(declaration, kTextMax));
    return w.Ok() && SendToWorlds(msg, uint32_t(w.Pos()));
}

bool SCLeagueObj::SyncBulletin(const char* text, uint32_t save) {
    uint8_t msg[kHead + kTextMax + 1];
    Head(msg, kSubBulletin);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).CText(Cut(text, kTextMax));
    if (save != 0) SaveBulletin(text);
    return SendToWorlds(msg, uint32_t(w.Pos()));
}

bool SCLeagueObj::SyncDeclaration(const char* text, uint32_t save) {
    uint8_t msg[kHead + kTextMax + 1];
    Head(msg, kSubDeclaration);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).CText(Cut(text, kTextMax));
    if (save != 0) SaveDeclaration(text);
    return SendToWorlds(msg, uint32_t(w.Pos()));
}

bool SCLeagueObj::SyncInfoBase() {
    uint8_t msg[kInfoBaseLen];
    Head(msg, kSubInfoBase);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead)
        .Field(m_LeaderId, kIdSize)
        .Text(m_LeagueName, kNameSize)
        .Text(leaderName, kNameSize)
        .U8(uint8_t(leaderProf));
    return SendToWorlds(msg, sizeof msg);
}

uint32_t SCLeagueObj::PackUnary(uint8_t* out) {
    SByteWriter w(out, league_unary_num * kUnaryEntry);
    uint32_t n = 0;
    for (int32_t i = 0; i < league_unary_num; ++i) {
        if (unaryChanged[i] == 0) continue;
        w.U8(uint8_t(i)).I32(m_Unary[i]);
        unaryChanged[i] = 0;
        ++n;
    }
    return n;
}

uint32_t SCLeagueObj::PakCompound(uint8_t* out) {
    SByteWriter w(out, league_compound_num * kUnaryEntry);
    uint32_t n = 0;
    for (int32_t i = 0; i < league_compound_num; ++i) {
        if (compoundChanged[i] == 0) continue;
        w.U8(uint8_t(i)).I32(m_Compound[i].Current());
        compoundChanged[i] = 0;
        ++n;
    }
    return n;
}

uint32_t SCLeagueObj::PakShrData(uint8_t* out) {
    uint32_t n = 0;
    for (int32_t i = 0; i < league_shrcw_num; ++i) {
        if (shrChanged[i] == 0) continue;
        out[n++] = uint8_t(i);
        shrChanged[i] = 0;
    }
    return n;
}

bool SCLeagueObj::SendEntries(uint8_t sub, uint32_t (SCLeagueObj::*pack)(uint8_t*), uint32_t entrySize) {
    uint8_t msg[kHead + league_unary_num * kUnaryEntry];
    const uint32_t n = (this->*pack)(msg + kHead);
    if (n == 0) return false;
    Head(msg, sub);
    return SendToWorlds(msg, kHead + n * entrySize);
}

bool SCLeagueObj::SyncUnaryAttr() {
    return SendEntries(kSubUnary, &SCLeagueObj::PackUnary, kUnaryEntry);
}

bool SCLeagueObj::SyncCompoundAttr() {
    return SendEntries(kSubCompound, &SCLeagueObj::PakCompound, kUnaryEntry);
}

bool SCLeagueObj::SyncShrDataAttr() {
    return SendEntries(kSubShrData, &SCLeagueObj::PakShrData, 1);
}

void SCLeagueObj::SyncStrategy() {
    SyncUnaryAttr();
    SyncCompoundAttr();
    SyncShrDataAttr();
}

bool SCLeagueObj::SyncLeagueName(const char* name, uint32_t save) {
    uint8_t msg[kHead + kNameSize];
    Head(msg, kSubLgName);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).CText(Cut(name, kNameSize - 1));
    if (save != 0) SaveLgName(name);
    return SendToWorlds(msg, uint32_t(w.Pos()));
}

bool SCLeagueObj::SyncPositionName(const char* const names[5], uint32_t save) {
    uint8_t msg[kPosNameLen];
    Head(msg, kSubPosName);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead);
    for (int p = 0; p < 5; ++p) w.Text(names[p], kPosNameField);
    if (save != 0) SavePosName(names);
    return SendToWorlds(msg, sizeof msg);
}

bool SCLeagueObj::SyncPositionPower(int32_t position, uint32_t power, uint32_t save) {
    if (position < 0 || position > 4) return false;
    if (save != 0) SavePosPower(position, power);
    positionPower[position] = power;
    uint8_t msg[kPosPowerLen];
    Head(msg, kSubPosPower);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).U8(uint8_t(position)).U32(power);
    return SendToWorlds(msg, sizeof msg);
}

bool SCLeagueObj::SyncLeagusSkill(uint32_t skill, int32_t level, uint32_t save) {
    uint8_t msg[kSkillLen];
    Head(msg, kSubSkill);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).U32(skill).I32(level);
    if (save != 0) SaveData();
    return SendToWorlds(msg, sizeof msg);
}

void SCLeagueObj::SyncPray() {
    if (prayChanged == 0) return;
    uint8_t buf[kBlobMax];
    const int n = prayData.SaveToBuff(buf, int(sizeof buf));
    SyncPrayData(buf, uint32_t(n), 1);
    prayChanged = 0;
}

bool SCLeagueObj::SyncPrayData(const uint8_t* data, uint32_t length, uint32_t markDirty) {
    if (kPrayHead + length > kMsgMax) return false;
    uint8_t msg[kMsgMax];
    Head(msg, kSubPray);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).U32(length).Bytes(data, length);
    if (!SendToWorlds(msg, uint32_t(w.Pos()))) return false;
    if (markDirty != 0) MakeSaveDirtyFlag(kSaveData);
    return true;
}

bool SCLeagueObj::SyncWarLimit(int32_t position, int32_t contribution, int32_t level, uint32_t save) {
    uint8_t msg[kWarLimitLen];
    Head(msg, kSubWarLimit);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).I32(position).I32(contribution).I32(level);
    if (save != 0) SaveWarLimit(position, contribution, level);
    return SendToWorlds(msg, sizeof msg);
}

bool SCLeagueObj::SyncApplyLeaderState() {
    uint8_t msg[kApplyLeaderStateLen];
    Head(msg, kSubApplyLeaderState);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).U32(applyLeaderState);
    return SendToWorlds(msg, sizeof msg);
}

bool SCLeagueObj::SendOflResult(int32_t operation, int32_t result, uint8_t type) {
    uint8_t msg[kOflOpResLen];
    Head(msg, kSubOflOpRes);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).I32(operation).U8(type).I32(result);
    return SendToWorlds(msg, sizeof msg);
}

bool SCLeagueObj::BroadcastPower(int32_t event, uint32_t power, uint32_t exceptPlayerId, int32_t param) {
    uint8_t msg[kBaseEventLen];
    Head(msg, kSubBaseEvent);
    SByteWriter w(msg, sizeof msg);
    w.Seek(kHead).I32(event).U32(power).U32(exceptPlayerId).I32(param);
    return SendToWorlds(msg, sizeof msg);
}
