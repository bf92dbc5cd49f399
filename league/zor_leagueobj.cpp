/*
 * Holds one league's state on this world and sends it to the members who are present. Init sets
 * the defaults, the setters change single values, and SyncAllInfoTo packs the state for one client
 * once m_Complete is set. Registration keeps player indices in m_Members; broadcasts look players
 * up from those indices at send time, so a stale index is skipped. IterPlayer and the unregister
 * methods share m_MemberCursor, which lets a member leave in the middle of a walk. House actors
 * load in two steps: LoadMembNpcs starts a query, and ProcessDBRet later hands the rows to the map
 * arranger.
 */
#include "league/zor_leagueobj.h"

#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "db/zor_dbprocs.h"
#include "league/zor_leaguecfg.h"
#include "league/zor_leaguemgr.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercall.h"
#include "server/zor_centercomm.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"

using namespace leagueproto;

namespace {

// Bit masks by position: 4094 is bits 1 to 11, 766 is bits 1 to 7 and 9, and 14 is bits 1 to 3.
// The last two positions start with no power. Bit 0 is in none of them.
constexpr uint32_t kInitPowers[kLeaguePositionNum] = {4094, 766, 14, 0, 0};
constexpr int32_t kSkillIdMax = 4000;
constexpr int32_t kPowerMax = 2048;
// The house actor template of the land maps.
constexpr int kHouseNpcTemplate = 659;

// Null for an empty slot and also for a player who is present but not valid, so callers need one
// test.
SPlayer* ValidPlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// Copies at most most characters of text into a field of size bytes, the rest zeroed.
void CopyText(char* out, size_t size, const char* text, size_t most) {
    std::memset(out, 0, size);
    if (text == nullptr) return;
    // Keeps at least one zero at the end: with size 32 and most 32 it copies up to 31 characters,
    // with most 20 up to 20.
    std::memcpy(out, text, strnlen(text, most < size ? most : size - 1));
}

}  // namespace

// Inverse of GetMapTmpIdByLandArea; -1 marks a template that is no league land, as 0 is a real
// area.
int32_t GetLandAreaByMapTmpId(uint32_t mapTemplate) {
    for (int32_t area = 0; area < kLeagueLandAreaNum; ++area) {
        if (g_LeagueMapTmpId[area] == mapTemplate) return area;
    }
    return -1;
}

uint32_t GetMapTmpIdByLandArea(int32_t area) {
    return area >= 0 && area < kLeagueLandAreaNum ? g_LeagueMapTmpId[area] : 0;
}

// Leaves m_Members and m_Shr as they are; Unit is what clears those two.
void SLeagueObj::Init(const char* id) {
    std::memset(m_LeaderId, 0, sizeof m_LeaderId);
    std::memset(m_Name, 0, sizeof m_Name);
    std::memset(m_LeaderName, 0, sizeof m_LeaderName);
    for (int32_t& value : m_Unary) value = 0;
    for (SCompoundVar& var : m_Compound) var = SCompoundVar{};
    std::memset(m_Bulletin, 0, sizeof m_Bulletin);
    std::memset(m_Declaration, 0, sizeof m_Declaration);
    // Zero is a usable build index in GetLeagueBuildLv, so these two fields start at -1 after the
    // general zeroing above.
    m_Unary[league_unary_cur_build] = -1;
    m_Unary[league_unary_discuss_skill] = -1;
    m_PrayData.Init();
    m_WarLimit[0] = 4;
    m_WarLimit[1] = 0;
    m_WarLimit[2] = 1;
    m_ApplyLeaderState = 0;
    m_LeaderProf = 0;
    const SLeagueCfg* cfg = SGetLeagueCfg();
    for (int32_t pos = 0; pos < kLeaguePositionNum; ++pos) {
        SetPositionName(pos, cfg != nullptr ? cfg->GetStr(kLgSecPosition, kLgPosName0 + pos) : "",
                        kPosNameMax);
        m_Positions[pos].power = kInitPowers[pos];
    }
    m_Skills.clear();
    for (int32_t slot = 0; cfg != nullptr && slot < kLgSkillSlotNum; ++slot) {
        // Ids outside 1..4000 are skipped, so an unset slot adds nothing. Accepted skills start at
        // level 0, and an id repeated in two slots gives one entry.
        const int skill = cfg->GetInt(kLgSecSkill, kLgSkill0 + slot);
        if (skill >= 1 && skill <= kSkillIdMax) m_Skills[uint32_t(skill)] = 0;
    }
    std::memset(m_UUID, 0, sizeof m_UUID);
    if (id != nullptr) std::memcpy(m_UUID, id, strnlen(id, kIdSize));
    // While this is 0, SyncAllInfoTo sends nothing, so a client is not shown these defaults as
    // league data.
    m_Complete = 0;
    m_MemberCursor = m_Members.end();
}

// Empties the member set without touching the players' own links to this mirror; DettachAllMember
// is the method that drops those, so it has to run while the set is still filled.
void SLeagueObj::Unit() {
    m_Members.clear();
    m_MemberCursor = m_Members.end();
    m_Skills.clear();
    m_PrayData.Unit();
    m_Shr = nullptr;
    m_Complete = 0;
}

int32_t SLeagueObj::GetUnaryAttr(int32_t index) const {
    return index >= 0 && index < league_unary_num ? m_Unary[index] : 0;
}

void SLeagueObj::SetUnaryAttr(int32_t index, int32_t value) {
    // An equal value returns here, so the two hooks below run on a change of value and not on a
    // repeated sync of the same number.
    if (index < 0 || index >= league_unary_num || m_Unary[index] == value) return;
    // Stored before the hooks run, so they read the new value.
    m_Unary[index] = value;
    if (index == league_unary_level) SSOTLeagueLvUp();
    if (index == league_unary_member_count) SSOTLeagueMemAdd();
}

int32_t SLeagueObj::GetCompoundAttr(int32_t type) const {
    return type >= 0 && type < kLeagueCompoundNum ? m_Compound[type].Current() : 0;
}

void SLeagueObj::SetCompoundAttr(int32_t type, int32_t member, int32_t value) {
    if (type < 0 || type >= kLeagueCompoundNum || member < 0 || member >= int32_t(compound_memnum)) return;
    if (m_Compound[type].Get(SCompoundVarMemIdx(member)) == value) return;
    m_Compound[type].Set(SCompoundVarMemIdx(member), value);
}

int32_t SLeagueObj::GetLeagueBuildLv(int32_t build) const {
    if (build == 0) return m_Unary[league_unary_level];
    // Relies on the five building levels lying side by side in the attribute enum: build 3 reads
    // league_unary_coffers_level + 2.
    if (build >= 1 && build <= 5) return m_Unary[league_unary_coffers_level + build - 1];
    return 0;
}

const char* SLeagueObj::GetPositionName(int32_t pos) const {
    return pos >= 0 && pos < kLeaguePositionNum ? m_Positions[pos].name : "";
}

uint32_t SLeagueObj::GetPositionPower(int32_t pos) const {
    return pos >= 0 && pos < kLeaguePositionNum ? m_Positions[pos].power : 0;
}

// True when the position shares at least one bit with power, so a mask of several bits passes on
// any one of them. With the default 14 (2 + 4 + 8), position 2 has power 8 but not 16. A league
// not in the created state grants nothing, whatever the position.
bool SLeagueObj::HavePower(int32_t pos, uint32_t power) const {
    if (m_Unary[league_unary_state] != kLeagueStateCreated || pos < 0 || pos >= kLeaguePositionNum)
        return false;
    if (power < 1 || power > uint32_t(kPowerMax)) return false;
    return (m_Positions[pos].power & power) != 0;
}

int32_t SLeagueObj::GetFreeLandCntByArea(int32_t area) const {
    return area >= 0 && area < kLeagueLandAreaNum ? m_Unary[league_unary_free_land_a + area] : 0;
}

int32_t SLeagueObj::GetFreeLandCnt() const {
    int32_t sum = 0;
    for (int32_t area = 0; area < kLeagueLandAreaNum; ++area) sum += GetFreeLandCntByArea(area);
    return sum;
}

void SLeagueObj::RequireLand(SPlayer* player, int32_t land) const {
    if (player != nullptr) player->GetLeague().RspApplyLand(0, land);
}

// pos indexes the array directly, so the caller must keep it within 0..kLeaguePositionNum - 1. A
// null name leaves the field empty.
void SLeagueObj::SetPositionName(int32_t pos, const char* name, size_t most) {
    CopyText(m_Positions[pos].name, kPosNameField, name, most);
}

// Without shared data the change is dropped, not kept for later; the same holds for the two
// setters below.
void SLeagueObj::ModWorldRegCnt(int32_t n) {
    if (m_Shr != nullptr) m_Shr->ModWorldShrIData(league_shrw_reg_cnt, n);
}

void SLeagueObj::ChgActiveLmtCnt(int32_t n) {
    if (m_Shr != nullptr) m_Shr->ChgCWShrIData(league_shrcw_active_lmt, n);
}

void SLeagueObj::SetLeagueCabFlag(int32_t n) {
    if (m_Shr != nullptr) m_Shr->ChgCWShrIData(league_shrcw_cab_flag, n);
}

int32_t SLeagueObj::GetLeagueCabFlag() const {
    // -1 tells a league without shared data from one whose flag is 0; the count below gives 0 in
    // that case instead.
    return m_Shr != nullptr ? m_Shr->GetCWShrIData(league_shrcw_cab_flag) : -1;
}

int32_t SLeagueObj::GetCurEnterWarMapMemCnt() const {
    return m_Shr != nullptr ? m_Shr->GetWorldShrIData(league_shrw_war_map_memb) : 0;
}

// format must take a string, an integer and a string in that order: league name, world id, player
// name. The player name is empty when the index has no valid player, and text past 255 characters
// is cut.
void SLeagueObj::LogMemb(const char* format, int32_t index) const {
    const SPlayer* player = ValidPlayer(index);
    char text[256];
    std::snprintf(text, sizeof text, format, m_Name, int(SGetCurWorldId()),
                  player != nullptr ? player->GetName() : "");
    SSysDbgLog(text, kSysLogServer, kSysLevelImportant, kSysLogNoDb);
}

// A repeated registration is logged but still gets the full sync. OnlyRegMemb differs in sending
// nothing.
void SLeagueObj::RegMemb(int32_t index) {
    if (!m_Members.insert(index).second)
        LogMemb("RegMemb failed, player is already in this world,LgName=%s,WorldID=%d,PlyName=%s\n", index);
    SyncAllInfoTo(index);
}

void SLeagueObj::OnlyRegMemb(int32_t index) {
    if (!m_Members.insert(index).second)
        LogMemb("OnlyRegMemb failed, player is already in this world,LgName=%s,WorldID=%d,PlyName=%s\n",
                index);
}

void SLeagueObj::UnregMemb(int32_t index) {
    // Erasing an entry invalidates an iterator that points to it, so the cursor steps on first. If
    // IterPlayer would next return member 7 and 7 leaves, the walk goes on with the one after it.
    if (m_MemberCursor != m_Members.end() && *m_MemberCursor == index) ++m_MemberCursor;
    if (m_Members.erase(index) == 0)
        LogMemb("UnregMemb failed, player is not in this world,LgName=%s,WorldID=%d,PlyName=%s\n", index);
}

void SLeagueObj::OnUnregMemb(int32_t index) {
    // Same cursor step as in UnregMemb, and needed for the same reason.
    if (m_MemberCursor != m_Members.end() && *m_MemberCursor == index) ++m_MemberCursor;
    if (m_Members.erase(index) == 0)
        LogMemb("OnUnregMemb failed, player not in this world,LgName=%s,WorldID=%d,PlyName=%s\n", index);
}

void SLeagueObj::DettachAllMember() {
    // Each member drops its link first: the mirror is destroyed right after this.
    for (int32_t index : m_Members) {
        // A player whose link already points to another mirror is passed over, so that link
        // survives. The loop walks m_Members itself, which is why the set is emptied after it and
        // not entry by entry.
        SPlayer* player = ValidPlayer(index);
        if (player != nullptr && player->GetLeague().GetLeagueObj() == this)
            player->GetLeague().LeagueUnRegOp();
    }
    m_Members.clear();
    m_MemberCursor = m_Members.end();
}

SPlayer* SLeagueObj::IterPlayer() {
    while (m_MemberCursor != m_Members.end()) {
        // The cursor moves on before the player is returned, so the caller may unregister that
        // player and continue. Empty slots are skipped, but IsValid is not checked here, unlike in
        // ValidPlayer.
        SPlayer* player = g_Players.Get(*m_MemberCursor++);
        if (player != nullptr) return player;
    }
    return nullptr;
}

// An index without a valid player is ignored silently, so the senders below need no check of their
// own.
void SLeagueObj::SendTo(int32_t index, const void* data, uint32_t length) const {
    if (SPlayer* player = ValidPlayer(index)) player->SendMsgToClient(data, length, 0);
}

void SLeagueObj::Broadcast(const void* data, uint32_t length) {
    for (int32_t index : m_Members) SendTo(index, data, length);
}

// excepted is a player id, not an index as in m_Members; 0 leaves nobody out. The power test goes
// through the player's own league facet, which knows his position.
void SLeagueObj::BroadcastPower(uint32_t power, const void* data, uint32_t length, uint32_t excepted) {
    for (int32_t index : m_Members) {
        SPlayer* player = ValidPlayer(index);
        if (player == nullptr || (excepted != 0 && player->GetID() == excepted)) continue;
        if (player->GetLeague().HavePower(power)) player->SendMsgToClient(data, length, 0);
    }
}

// The caller's buffer must hold league_unary_num records, each one byte of index and four bytes of
// value. The return value is the number of records, not of bytes.
int32_t SLeagueObj::PackUnary(uint8_t* buffer) const {
    SByteWriter out(buffer, size_t(league_unary_num) * kAttrRecordLen);
    for (int32_t i = 0; i < league_unary_num; ++i) out.U8(uint8_t(i)).I32(m_Unary[i]);
    return league_unary_num;
}

int32_t SLeagueObj::PackCompound(uint8_t* buffer) const {
    SByteWriter out(buffer, size_t(kLeagueCompoundNum) * kAttrRecordLen);
    // Sends the current value of each variable; its other members stay on the server.
    for (int32_t i = 0; i < kLeagueCompoundNum; ++i) out.U8(uint8_t(i)).I32(m_Compound[i].Current());
    return kLeagueCompoundNum;
}

void SLeagueObj::SyncUnaryAttrTo(int32_t index) {
    uint8_t msg[2 + league_unary_num * kAttrRecordLen] = {kClientFamily, kS2CInfoUnary};
    PackUnary(msg + 2);
    SendTo(index, msg, sizeof msg);
}

void SLeagueObj::SyncCompoundAttrTo(int32_t index) {
    uint8_t msg[2 + kLeagueCompoundNum * kAttrRecordLen] = {kClientFamily, kS2CInfoCompound};
    PackCompound(msg + 2);
    SendTo(index, msg, sizeof msg);
}

void SLeagueObj::SyncInfoBaseTo(int32_t index) {
    uint8_t msg[2 + 2 * kNameField];
    SByteWriter(msg, sizeof msg)
        .U8(kClientFamily)
        .U8(kS2CInfoBase)
        .Text(m_Name, kNameField)
        .Text(m_LeaderName, kNameField);
    SendTo(index, msg, sizeof msg);
}

void SLeagueObj::SyncInfoBulletinTo(int32_t index) {
    uint8_t msg[2 + kTextMax + 1];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kS2CInfoBulletin).CText(m_Bulletin);
    // Sends the bytes written, not the whole buffer, as the bulletin varies in length.
    SendTo(index, msg, uint32_t(out.Pos()));
}

// The order and width of the fields are the client's message layout, so a change here needs the
// same change in the client.
void SLeagueObj::SyncAllInfoTo(int32_t index) {
    if (m_Complete == 0) return;
    uint8_t praySave[kPraySaveMax];
    uint8_t msg[kClientAllMax];
    SByteWriter out(msg, sizeof msg);
    out.U8(kClientFamily).U8(kS2CInfoAll).Text(m_Name, kNameField).Text(m_LeaderName, kNameField);
    out.U8(uint8_t(m_Unary[league_unary_level])).U8(uint8_t(m_Unary[league_unary_state]));
    out.U16(uint16_t(m_Unary[league_unary_member_count]));
    // The five building levels go out in the order of builds 1 to 5 in GetLeagueBuildLv.
    for (int32_t b = 0; b < 5; ++b) out.U8(uint8_t(m_Unary[league_unary_coffers_level + b]));
    out.U8(uint8_t(m_ApplyLeaderState)).I32(m_Unary[league_unary_gold]);
    // Zeros stand in when there is no shared data, so the fields after these keep their offsets.
    for (int32_t slot = league_shrcw_arms_grab; slot <= league_shrcw_arms_dec_day; ++slot)
        out.I32(m_Shr != nullptr ? m_Shr->GetCWShrIData(SLeagueShrCenterWorldWIData(slot)) : 0);
    out.I32(m_Unary[league_unary_prosperity])
        .I32(m_Unary[league_unary_popularity])
        .I32(m_Unary[league_unary_resource]);
    // Written as a signed byte so that the initial -1 arrives as -1.
    out.I8(int8_t(m_Unary[league_unary_cur_build]));
    out.I32(m_Unary[league_unary_cur_progress]).I32(m_Unary[league_unary_discuss_exp]);
    out.I32(m_Unary[league_unary_discuss_skill]);
    for (int32_t area = 0; area < kLeagueLandAreaNum; ++area)
        out.I32(m_Unary[league_unary_free_land_a + area]);
    out.U8(uint8_t(m_Unary[league_unary_active_left]));
    for (const SPosition& pos : m_Positions) out.Text(pos.name, kPosNameField).U32(pos.power);
    // Packed ahead of its place because its length is sent before the skill list, while the bytes
    // themselves follow that list.
    const int prayLength = m_PrayData.SaveToBuff(praySave, sizeof praySave);
    out.U8(uint8_t(m_Skills.size())).I32(prayLength);
    for (const auto& [skill, level] : m_Skills) out.U32(skill).U16(uint16_t(level));
    out.Bytes(praySave, size_t(prayLength)).CText(m_Bulletin).CText(m_Declaration);
    // If the writer ran out of room, nothing is sent rather than a message cut short.
    if (out.Ok()) SendTo(index, msg, uint32_t(out.Pos()));
}

// Asks the center by league id; the mirror's own fields do not change here.
void SLeagueObj::AddStatus(uint32_t statusId, int32_t n) const {
    SCallCenterRpc("CLeagueMgr:AddStatus", m_UUID, statusId, n);
}

void SLeagueObj::RmvStatus(uint32_t statusId) const {
    SCallCenterRpc("CLeagueMgr:RmvStatus", m_UUID, statusId);
}

int32_t SLeagueObj::LoadMembNpcs(int32_t /*mapIndex*/, const char* text, uint32_t mapTemplate,
                                 uint32_t instanceId, int32_t landArea) const {
    // Returns 1 without a query, so no result will come back and the arranger is not called for
    // this map.
    if (SIsCurSvrDataLimit()) return 1;
    uint8_t ctx[kDbCtxLen];
    // The context travels with the query and returns with its result. After the two leading bytes
    // come the league id at 2..51, the template at 52..55 and the instance at 56..59;
    // ProcessLoadMembNpcs reads the last two through kDbCtxMapAt and kDbCtxInstanceAt, so the
    // layout and those offsets must change together.
    SByteWriter(ctx, sizeof ctx)
        .U8(kDbId)
        .U8(kDbLoadMembNpcs)
        .Bytes(m_UUID, kIdSize)
        .U32(mapTemplate)
        .U32(instanceId);
    return SDBQueryLandAndHouse(m_UUID, text != nullptr ? text : "", kHouseNpcTemplate, landArea, ctx,
                                sizeof ctx, -1);
}

void SLeagueObj::ProcessDBRet(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result != nullptr ? result->GetParam(length) : nullptr;
    // The length is tested before ctx[1] is read, and ProcessLoadMembNpcs relies on this test for
    // its own reads. Results of another kind are dropped.
    if (ctx != nullptr && length >= kDbCtxLen && ctx[1] == kDbLoadMembNpcs) ProcessLoadMembNpcs(result);
}

void SLeagueObj::ProcessLoadMembNpcs(IProcResult* result) {
    uint32_t length = 0;
    const uint8_t* ctx = result->GetParam(length);
    SByteReader in(ctx, length);
    const SMapSet* maps = SGetMapSet();
    // The map is looked up again by template and instance, since it may have gone while the query
    // ran; the rows are then dropped with a log line.
    const SMap* map =
        maps != nullptr ? maps->FindMap(in.At<uint32_t>(kDbCtxMapAt), in.At<uint32_t>(kDbCtxInstanceAt)) : nullptr;
    if (map == nullptr) {
        SSysDbgLog("Load league house npc failed, because MySql callback pMap is SNULL!", kSysLogServer,
                   kSysLevelImportant, kSysLogNoDb);
        return;
    }
    if (SLeagueMgr* leagues = SGetLeagueMgr()) leagues->GetMapArranger().OnNpcsLoaded(result, map->GetIndex());
}
