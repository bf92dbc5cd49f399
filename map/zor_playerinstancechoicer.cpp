/*
 * Keeps a player's enter and completion counts per instance map and level, and runs the window in
 * which he or his team's captain picks a slot, mode and level. The counts sit in one vector sorted
 * by key; single changes go through ChgCount, which also tells the client and marks the data for
 * saving. The Req methods check the window state and hand a team's request to the team agent,
 * while a lone player's is carried out here. The selection feeds ChkEnterCond and ReqEnter;
 * OnEnterMap then counts the entry and OnGameEnd the completion.
 */
#include "map/zor_playerinstancechoicer.h"

#include <algorithm>
#include <cstdio>
#include <utility>
#include <vector>

#include "actor/zor_npc.h"
#include "map/zor_instancechoice.h"
#include "map/zor_instlimitcodec.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_maptemplate.h"
#include "map/zor_maptplcols.h"
#include "map/zor_playerinstanceclean.h"
#include "map/zor_wplayerinstance.h"
#include "player/zor_clientcall.h"
#include "player/zor_cwplayershrdata.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "social/zor_wplayerteamagent.h"

namespace {

constexpr int32_t kLevels = 3;
constexpr int32_t kLimitDaily = 0;
constexpr int32_t kLimitWeekly = 1;

int32_t TplLvInt(uint32_t templateId, const char* pattern, int32_t lv) {
    // A level outside 0 to 2 reads as 0, which callers take as no limit, no minimum or no transfer
    // map.
    if (lv < 0 || lv >= kLevels) return 0;
    return SMapTemplateQueryer(templateId).GetInt(SMapTplLvCol(pattern, lv));
}

// The number of slots the group's window offers; 0 without the row.
int32_t SlotCount(const SInstanceChoiceQueryer& row) {
    return row.IsValid() ? std::min(row.GetInt(kInstChoiceMapCountCol), kInstChoiceSlots) : 0;
}

uint32_t SlotMap(const SInstanceChoiceQueryer& row, int32_t slot) {
    if (!row.IsValid() || slot < 0 || slot >= kInstChoiceSlots) return 0;
    // A negative cell becomes 0, meaning no map; without the max, -1 would turn into template
    // 4294967295.
    return uint32_t(std::max(row.GetInt(SInstChoiceCol(slot, kInstChoiceMapId)), 0));
}

SPlayer* LivePlayer(int32_t index) {
    SPlayer* player = g_Players.Get(index);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// The first record whose key is not below key.
template <typename Records>
auto LowerBound(Records& records, const SInstanceTemplateKey& key) {
    return std::lower_bound(records.begin(), records.end(), key, [](const auto& rec, const auto& k) {
        return SPlayerInstanceChoicer::SKeyLess()(rec.key, k);
    });
}

struct SOpened {
    uint32_t map;
    int32_t lv;
};

}  // namespace

// Out of line so the header needs no codec; every search that orders keys is in this file,
// where it inlines.
uint64_t SPlayerInstanceChoicer::SKeyLess::Order(const SInstanceTemplateKey& key) {
    // The key is ordered as one 64-bit number made of its eight bytes; the assert stops the build
    // if the key changes size.
    static_assert(sizeof key == sizeof(uint64_t));
    return SNetByteReader(&key, sizeof key).U64();
}

void SPlayerInstanceChoicer::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Group = 0;
    // -1 means no slot is chosen, and SlotMap answers it with map 0. The records are not touched
    // here; Unit empties them.
    m_SelSlot = -1;
    m_SelLv = 0;
    m_SelMode = 0;
    m_WindowState = kWindowClosed;
}

void SPlayerInstanceChoicer::Unit() {
    m_Records.clear();
    SPlayerFacet::Unit();
}

// ---- persistence

bool SPlayerInstanceChoicer::LoadFromBuff(const uint8_t* blob, int32_t length) {
    // No data is a player without saved counts and succeeds; only a null or too short blob with a
    // positive length fails.
    if (length <= 0) return true;
    if (blob == nullptr || length < kHeadSize) return false;
    // The head is the version byte followed by the record count at offset 1.
    const int32_t count = SByteReader(blob, size_t(length)).At<int32_t>(1);
    if (count <= 0) return true;
    const int32_t size = blob[0] == 2 ? kRecordSize : blob[0] == 1 ? kRecordSizeV1 : 0;
    // A version other than 1 or 2 loads no records but still reports success.
    if (size == 0) return true;
    // The count is capped by what the bytes can hold: a head that claims 10 records with room for
    // 3 loads 3, and an incomplete last record is ignored.
    const int32_t n = std::min(count, (length - kHeadSize) / size);
    // The bulk decode needs an empty vector. When there are records already, or it refuses the
    // data, each record goes through ChgCount, which finds its sorted place and lets a later
    // duplicate overwrite an earlier one.
    if (!m_Records.empty() || !DecodeSorted(blob + kHeadSize, n, size)) {
        for (int32_t i = 0; i < n; ++i) {
            const SRecord r = SInstLimitCodec::Read(blob + kHeadSize + size * i, size);
            ChgEnterTimes(r.key, r.rec.enterCnt);
            ChgCmpTimes(r.key, r.rec.cmpCnt);
        }
    }
    return true;
}

bool SPlayerInstanceChoicer::DecodeSorted(const uint8_t* at, int32_t n, int32_t size) {
    m_Records.resize(size_t(n));
    const int32_t kept = SInstLimitCodec::DecodeSorted(at, n, size, m_Records.data());
    if (kept < 0) {
        // Partly decoded records must go, because LoadFromBuff now adds them all again one by one.
        m_Records.clear();
        return false;
    }
    m_Records.resize(size_t(kept));
    if (m_Records.empty() || LivePlayer(m_PlayerIndex) == nullptr) return true;
    for (const SRecord& r : m_Records) {
        // Sends what the record-by-record path would send: a record with 2 entries and 1
        // completion gives (2, 0) and then (2, 1), and a count of 0 sends nothing.
        if (r.rec.enterCnt != 0) SendRecord(r.key, {r.rec.enterCnt, 0});
        if (r.rec.cmpCnt != 0) SendRecord(r.key, r.rec);
    }
    SetDirty();
    return true;
}

int32_t SPlayerInstanceChoicer::WriteBuff(uint8_t* buffer, int32_t capacity) const {
    // With more than kMaxSavedRecords records, those with the highest keys are not written.
    const uint32_t count = uint32_t(std::min<size_t>(m_Records.size(), kMaxSavedRecords));
    const int32_t bytes = kHeadSize + kRecordSize * int32_t(count);
    // -1 means the buffer is missing or too small; nothing has been written then.
    if (buffer == nullptr || capacity < bytes) return -1;
    SByteWriter(buffer, size_t(capacity)).U8(kSaveVersion).U32(count);
    SInstLimitCodec::Encode(m_Records.data(), int32_t(count), buffer + kHeadSize);
    return bytes;
}

bool SPlayerInstanceChoicer::Save(unsigned char* context, uint32_t contextLength) const {
    uint8_t blob[kMaxSaveSize];
    const int32_t bytes = WriteBuff(blob, kMaxSaveSize);
    return SQueueSetRoleData(m_PlayerIndex, "InstLimit", blob, uint32_t(bytes), context, contextLength);
}

void SPlayerInstanceChoicer::ResetPeriod(int32_t limitType) {
    for (const SRecord& r : m_Records) {
        const SMapTemplateQueryer row(r.key.templateId);
        if (!row.IsValid() || r.rec.enterCnt == 0) continue;
        // A record with a level outside 0 to 2 reads type 0 here and so falls under the daily
        // reset.
        if (TplLvInt(r.key.templateId, "map_instance_timeslimittype_lv_%d", r.key.level) != limitType)
            continue;
        // The key is already stored, so ChgCount changes it in place; an insert would invalidate
        // the iterators of this loop. The record stays, and so does its completion count.
        ChgEnterTimes(r.key, 0);
    }
}

void SPlayerInstanceChoicer::DayClean() {
    ResetPeriod(kLimitDaily);
}

void SPlayerInstanceChoicer::WeekClean() {
    ResetPeriod(kLimitWeekly);
}

// ---- counts

SPlayerInstanceChoicer::SRecords::const_iterator SPlayerInstanceChoicer::Find(
    const SInstanceTemplateKey& key) const {
    const auto it = LowerBound(m_Records, key);
    // LowerBound gives the first key not below the wanted one, so the keys are equal exactly when
    // the wanted one is not below it either.
    return it != m_Records.end() && !SKeyLess()(key, it->key) ? it : m_Records.end();
}

int32_t SPlayerInstanceChoicer::GetEnterTimes(uint32_t templateId, int32_t lv) const {
    const auto it = Find({templateId, lv});
    return it != m_Records.end() ? it->rec.enterCnt : 0;
}

int32_t SPlayerInstanceChoicer::GetCmpTimes(uint32_t templateId, int32_t lv) const {
    const auto it = Find({templateId, lv});
    return it != m_Records.end() ? it->rec.cmpCnt : 0;
}

int32_t SPlayerInstanceChoicer::GetEnterTimesLimit(uint32_t templateId, int32_t lv) const {
    return TplLvInt(templateId, "map_instance_timeslimit_lv_%d", lv);
}

int32_t SPlayerInstanceChoicer::GetAvalbleTimes(uint32_t templateId, int32_t lv) const {
    const int32_t limit = GetEnterTimesLimit(templateId, lv);
    // No limit gives 0, not "unlimited". With a limit of 3, one entry leaves 2, and 5 entries give
    // -2.
    return limit >= 1 ? limit - GetEnterTimes(templateId, lv) : 0;
}

bool SPlayerInstanceChoicer::HasEntered(uint32_t templateId, int32_t lv) const {
    // Level -1 asks for any level. That needs the scan below, because Find works on an exact key
    // only.
    if (lv != -1) return GetCmpTimes(templateId, lv) != 0;
    for (const SRecord& r : m_Records) {
        if (r.key.templateId == templateId && r.rec.cmpCnt != 0) return true;
    }
    return false;
}

void SPlayerInstanceChoicer::ChgCount(const SInstanceTemplateKey& key, int32_t n, bool completion) {
    auto it = LowerBound(m_Records, key);
    const bool found = it != m_Records.end() && !SKeyLess()(key, it->key);
    const SInsRec old = found ? it->rec : SInsRec{};
    // An unchanged count stops here, so setting 0 for an unknown key makes no record, sends
    // nothing and does not mark the data for saving.
    if ((completion ? old.cmpCnt : old.enterCnt) == n) return;
    // Inserting at the lower bound keeps the vector sorted, which every binary search here depends
    // on.
    if (!found) it = m_Records.insert(it, SRecord{key, {}});
    SInsRec& rec = it->rec;
    (completion ? rec.cmpCnt : rec.enterCnt) = n;
    SendRecord(key, rec);
    SetDirty();
}

void SPlayerInstanceChoicer::ChgEnterTimes(const SInstanceTemplateKey& key, int32_t n) {
    ChgCount(key, n, false);
}

void SPlayerInstanceChoicer::ChgCmpTimes(const SInstanceTemplateKey& key, int32_t n) {
    ChgCount(key, n, true);
}

void SPlayerInstanceChoicer::ModEnterTimes(const SInstanceTemplateKey& key, int32_t delta) {
    // The sum is made in 64 bits and then clamped, so 2 entries with a delta of -5 give 0 and a
    // sum past the int32 range stays at INT32_MAX.
    const int64_t n = int64_t{GetEnterTimes(key.templateId, key.level)} + delta;
    ChgEnterTimes(key, int32_t(std::clamp<int64_t>(n, 0, INT32_MAX)));
}

void SPlayerInstanceChoicer::SendRecord(const SInstanceTemplateKey& key, const SInsRec& rec) const {
    // Without a live player the count has still changed; only the message is left out, and
    // SetDirty does nothing either.
    if (LivePlayer(m_PlayerIndex) == nullptr) return;
    uint8_t msg[kRecordMsgSize];
    SByteWriter(msg, sizeof msg)
        .U8(kRecordMsgId)
        .U16(uint16_t(key.templateId))
        .U8(uint8_t(key.level))
        .U8(uint8_t(rec.enterCnt))
        .U16(uint16_t(rec.cmpCnt));
    SSendMsgToPlayer(m_PlayerIndex, msg, kRecordMsgSize, 0);
}

void SPlayerInstanceChoicer::SetDirty() const {
    if (SPlayer* player = LivePlayer(m_PlayerIndex)) player->GetDBMgr().SetDirtyFlag(kDBInstLimit, 1);
}

uint32_t SPlayerInstanceChoicer::KeyMap(uint32_t templateId) {
    static const int32_t kChoiceCol = SMapTplCol("map_choice_id");
    const int32_t choice = SMapTemplateQueryer(templateId).GetInt(kChoiceCol);
    // Templates with the same map_choice_id share their counts: template 120 with choice id 100 is
    // counted under 100, one without a choice id under its own id.
    return choice > 0 ? uint32_t(choice) : templateId;
}

void SPlayerInstanceChoicer::OnEnterMap(uint32_t templateId, int32_t lv) {
    const uint32_t key = KeyMap(templateId);
    const SInstanceChoice* choice = SGetInstanceChoice();
    // Only a level that the choice table offers and that has an entry limit is counted; entries to
    // an unlimited level leave no trace in the records.
    if (choice == nullptr || !choice->HasChoice(key, lv) || GetEnterTimesLimit(key, lv) <= 0) return;
    ModEnterTimes({key, lv}, 1);
}

void SPlayerInstanceChoicer::OnGameEnd(uint32_t templateId, int32_t lv, int32_t times) {
    const uint32_t key = KeyMap(templateId);
    const SInstanceChoice* choice = SGetInstanceChoice();
    if (choice == nullptr || !choice->HasChoice(key, lv) || lv < 0 || lv >= kLevels || times < 1) return;
    const int32_t done = GetCmpTimes(key, lv);
    // From the second completion on only the count grows. What follows runs once per map and
    // level, while its completion count is still 0.
    if (done >= 1)
        return ChgCmpTimes({key, lv}, int32_t(std::min<int64_t>(int64_t{done} + times, INT32_MAX)));
    std::vector<SOpened> opened;
    bool lowerRecord = false;
    for (int32_t l = 0; l < lv; ++l) {
        if (!choice->IsLvEnabled(key, l)) continue;
        // This must look before ChgCmpTimes below, which creates the very record it asks about.
        lowerRecord = lowerRecord || Find({key, l}) != m_Records.end();
        if (GetCmpTimes(key, l) != 0) continue;
        // Finishing a higher level first also completes the enabled levels below it: a first win
        // on level 2 gives levels 0 and 1 one completion each, if they had none.
        ChgCmpTimes({key, l}, 1);
        opened.push_back({key, l});
    }
    if (lv + 1 < kLevels && choice->IsLvEnabled(key, lv + 1)) opened.push_back({key, lv + 1});
    for (int32_t i = 0; i < choice->GetTriggerMapCnt(key, lv); ++i) {
        uint32_t map = 0;
        int32_t lowest = 0, condLv = 0;
        choice->GetTriggerMap(i, key, lv, map, lowest, condLv);
        // A trigger with condition level -1 opens its map on a win at any level, but only if no
        // enabled lower level had a record before this call.
        if (condLv == -1 && !lowerRecord) opened.push_back({map, lowest});
        // A trigger for exactly this level lists its map with its lowest level, except after a win
        // on the top level 2, when level 3 is sent instead.
        if (condLv == lv) opened.push_back({map, lv == kLevels - 1 ? kLevels : lowest});
    }
    if (!opened.empty()) {
        uint8_t buf[kClientCallBuffer];
        const int32_t header = SS2CRPCPackHeader("InstOpen", buf, kClientCallBuffer);
        if (header >= 0) {
            SScriptValPacker packer(buf + header, kClientCallBuffer - header);
            for (const SOpened& o : opened) {
                if (!(packer.BeginPushTable() && packer.PushVal("uMapId") && packer.PushVal(o.map) &&
                      packer.PushVal("nLv") && packer.PushVal(int(o.lv)) && packer.EndPushTable()))
                    break;
            }
            SSendMsgToPlayer(m_PlayerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
        }
    }
    // The count was 0 on this path, so times is the whole new count.
    ChgCmpTimes({key, lv}, times);
}

// ---- window and selection

bool SPlayerInstanceChoicer::CanChoice() const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    // A member's window only follows the team's choice, so it may not choose, whatever the team
    // state says.
    if (player == nullptr || m_WindowState == kWindowMember) return false;
    return player->IsInTeam() == 0 || player->GetTeamAgent().IsCaptain();
}

bool SPlayerInstanceChoicer::InChoiceUI() const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    return player != nullptr && player->GetSvrUIState().GetCurUIType() == player_svr_ui_instancechoicer;
}

void SPlayerInstanceChoicer::ReqOpen(uint32_t group) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player == nullptr || InChoiceUI()) return;
    if (player->IsInTeam() != 0) return player->GetTeamAgent().ReqChooseInstance(group);
    player->GetSvrUIState().OpenInstanceChoicer(group, 0);
}

void SPlayerInstanceChoicer::Open(uint32_t group, uint32_t asMember) {
    // An unknown group leaves the window state and the old selection as they were.
    if (!SInstanceChoiceQueryer(group).IsValid()) return;
    m_Group = group;
    m_SelLv = 0;
    m_SelMode = 0;
    m_SelSlot = -1;
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIData(player_shrw_team_trap, 1);
    if (asMember != 0) {
        // A member gets his state but no client call from here.
        m_WindowState = kWindowMember;
        return;
    }
    m_WindowState = kWindowChooser;
    SSendClientCall(m_PlayerIndex, "OpenInsCho", group);
}

void SPlayerInstanceChoicer::ReqClose() {
    if (!CanChoice() || !InChoiceUI()) return;
    // Not null, because CanChoice and InChoiceUI both fail without a live player; the other Req
    // methods rely on the same check. CanChoice has also turned away team members who are not the
    // captain.
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (m_WindowState == kWindowChooser && player->IsInTeam() != 0)
        return player->GetTeamAgent().ReqSelInstanceClose();
    player->GetSvrUIState().Close();
}

void SPlayerInstanceChoicer::Close(uint32_t asMember) {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player != nullptr && player->GetShrData() != nullptr)
        player->GetShrData()->ChgWorldShrIData(player_shrw_team_trap, 0);
    if (m_WindowState == kWindowChooser) {
        m_WindowState = kWindowClosed;
        SSendClientCall(m_PlayerIndex, "CloseInsCho");
    }
    if (asMember != 0) m_WindowState = kWindowMember;
}

void SPlayerInstanceChoicer::ReqSelInstance(int32_t slot) {
    if (!CanChoice() || !InChoiceUI()) return;
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player->IsInTeam() != 0) return player->GetTeamAgent().ReqSelInstance(slot);
    SelInstance(slot);
}

void SPlayerInstanceChoicer::ReqSelMode(int32_t mode) {
    if (!CanChoice() || !InChoiceUI()) return;
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player->IsInTeam() != 0) return player->GetTeamAgent().ReqSelInstanceMode(uint32_t(mode));
    SelMode(mode);
}

void SPlayerInstanceChoicer::ReqSelLv(int32_t lv) {
    if (!CanChoice() || !InChoiceUI()) return;
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player->IsInTeam() != 0) return player->GetTeamAgent().ReqSelInstanceLv(lv);
    SelLv(lv);
    // Map 0 and level -1 stand for the current selection. A failed check only reports its code;
    // the level stays chosen.
    if (const int32_t code = ChkEnterCond(0, -1); code != kEnterOk) SendFaildCond(code, player->GetID());
}

bool SPlayerInstanceChoicer::SelInstance(int32_t slot) {
    const SInstanceChoiceQueryer row(m_Group);
    // Choosing the same slot again, or having no valid group, counts as success but sends nothing.
    if (slot == m_SelSlot || !row.IsValid()) return true;
    if (slot < 0 || slot >= SlotCount(row)) return false;
    m_SelSlot = slot;
    SSendClientCall(m_PlayerIndex, "SelIns", slot);
    return true;
}

bool SPlayerInstanceChoicer::SelMode(int32_t mode) {
    if (mode == m_SelMode) return true;
    if (mode != 0 && mode != 1) return false;
    SSendClientCall(m_PlayerIndex, "SelInsMod", mode);
    m_SelMode = mode;
    return true;
}

bool SPlayerInstanceChoicer::SelLv(int32_t lv) {
    if (lv == m_SelLv || !SInstanceChoiceQueryer(m_Group).IsValid()) return true;
    if (lv < 0 || lv >= kLevels) return false;
    SSendClientCall(m_PlayerIndex, "SelInsLv", lv);
    m_SelLv = lv;
    return true;
}

void SPlayerInstanceChoicer::SendFaildCond(int32_t code, uint32_t playerId) const {
    SSendClientCall(m_PlayerIndex, "SelInsRes", code, playerId);
}

void SPlayerInstanceChoicer::ReqCanEnter() {
    // CanChoice is not asked here, so a member may also request the list.
    if (!InChoiceUI()) return;
    SPlayer* player = LivePlayer(m_PlayerIndex);
    if (player->IsInTeam() != 0) return player->GetTeamAgent().ReqInstanceCanEnter();
    SendCanEnterList([this](uint32_t map, int32_t lv) { return ChkEnterCond(map, lv); });
}

void SPlayerInstanceChoicer::SendCanEnterList(const std::function<int32_t(uint32_t, int32_t)>& cond) const {
    const SInstanceChoiceQueryer row(m_Group);
    if (!row.IsValid()) return;
    uint8_t buf[kClientCallBuffer];
    const int32_t header = SS2CRPCPackHeader("InsCanE", buf, kClientCallBuffer);
    if (header < 0) return;
    SScriptValPacker packer(buf + header, kClientCallBuffer - header);
    bool packed = true;
    // One table per slot and level: 4 offered slots give 12, each with the code that cond returns.
    // The first one that does not fit ends both loops.
    for (int32_t s = 0; packed && s < SlotCount(row); ++s) {
        for (int32_t l = 0; packed && l < kLevels; ++l) {
            packed = packer.BeginPushTable() && packer.PushVal("sl") && packer.PushVal(int(s)) &&
                     packer.PushVal("lv") && packer.PushVal(int(l)) && packer.PushVal("Cd") &&
                     packer.PushVal(int(cond(SlotMap(row, s), l))) && packer.EndPushTable();
        }
    }
    SSendMsgToPlayer(m_PlayerIndex, buf, uint32_t(header + packer.GetPackedSize()), 0);
}

uint32_t SPlayerInstanceChoicer::GetCurSelInstanceMap() const {
    const SInstanceChoiceQueryer row(m_Group);
    if (!row.IsValid() || m_SelLv > 2 || m_SelMode > 1) return 0;
    return SlotMap(row, m_SelSlot);
}

uint32_t SPlayerInstanceChoicer::GetCurSelInstanceEnterMap() const {
    const uint32_t map = GetCurSelInstanceMap();
    // A level can lead to a map of its own: slot map 100 with transfer id 205 for the chosen level
    // enters 205, and without a positive id it enters 100.
    const int32_t trans = TplLvInt(map, "map_instance_trans_id_%d", m_SelLv);
    return trans > 0 ? uint32_t(trans) : map;
}

uint32_t SPlayerInstanceChoicer::GetCurSelInstanceMapEnterPos() const {
    const SInstanceChoiceQueryer row(m_Group);
    if (!row.IsValid() || m_SelLv > 2 || m_SelMode > 1) return 0;
    if (m_SelSlot >= 0 && m_SelSlot < kInstChoiceSlots) {
        // The slot's own position comes first; only without a positive one does the default
        // position of the map actually entered apply.
        const int32_t pos = row.GetInt(SInstChoiceCol(m_SelSlot, kInstChoiceEnterPos));
        if (pos > 0) return uint32_t(pos);
    }
    static const int32_t kEnterPosCol = SMapTplCol("map_def_enterpos");
    return uint32_t(std::max(SMapTemplateQueryer(GetCurSelInstanceEnterMap()).GetInt(kEnterPosCol), 0));
}

// ---- entry

bool SPlayerInstanceChoicer::LowerLvDone(uint32_t key, int32_t lv) const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    // The team registry does not name the captain: only a captain's own completions are known.
    if (player->IsInTeam() != 0 && !player->GetTeamAgent().IsCaptain()) return false;
    // The caller must pass a level above the lowest: level 0 would ask for -1, which HasEntered
    // reads as any level.
    return HasEntered(key, lv - 1);
}

// Runs its checks in a fixed order and returns the first failure, so the order decides which
// reason the player sees. Changing it changes the reported code, not who gets in.
int32_t SPlayerInstanceChoicer::ChkEnterCond(uint32_t map, int32_t lv) const {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    const SInstanceChoice* choice = SGetInstanceChoice();
    if (player == nullptr || choice == nullptr) return kEnterBadRequest;
    if (map == 0) {
        const SInstanceChoiceQueryer row(m_Group);
        if (!row.IsValid()) return kEnterBadRequest;
        map = SlotMap(row, m_SelSlot);
    }
    // Limits, counts and conditions are all kept under the shared key, not under the map passed
    // in.
    const uint32_t key = KeyMap(map);
    if (player->CanEnterGameInstance() == 0) return kEnterNoGameInstance;
    if (player->GetInstanceClean().IsInstCleaning() != 0) return kEnterSweeping;
    if (!SMapTemplateQueryer(key).IsValid()) return kEnterBadRequest;
    if (lv < 0) lv = m_SelLv;
    if (lv < 0 || lv >= kLevels) return kEnterBadRequest;
    const SMapSet* maps = SGetMapSet();
    if (maps == nullptr) return kEnterBadRequest;
    // A code other than 0 from the basic check is passed on unchanged.
    if (const int32_t code = maps->BasicChkCanEnter(key, m_PlayerIndex, lv, kBasicCheckMask); code != 0)
        return code;
    const int32_t limit = GetEnterTimesLimit(key, lv);
    // With a limit of 3, a count of 2 still gets in and a count of 3 is refused.
    if (limit > 0 && GetEnterTimes(key, lv) >= limit) return kEnterLimitReached;
    const int32_t need = TplLvInt(key, "map_instance_playerlimit_lv_%d", lv);
    if (need > 0 && need > player->GetRltPlayerCnt()) return kEnterFewPlayers;
    const int32_t lowest = choice->GetLowestLv(key);
    // Above the lowest level, the level just below must have been completed.
    if (lv > lowest && !LowerLvDone(key, lv)) return kEnterCondNotMet;
    // The condition is that of the lowest level, whichever level is asked for. A map below 1 means
    // there is none.
    const uint32_t condMap = GetFaildEnterCondMapId(key, lowest);
    if (int32_t(condMap) < 1) return kEnterOk;
    // A condition level of -1 accepts a completion of the condition map on any level.
    return HasEntered(condMap, GetFailedEnterCondLv(key, lowest)) ? kEnterOk : kEnterCondNotMet;
}

namespace {

// The condition map and level of a template's level in the choice table.
std::pair<uint32_t, int32_t> EnterCondOf(uint32_t templateId, int32_t lv) {
    // Without the choice table the pair stays 0, 0, and map 0 means no condition to ChkEnterCond.
    std::pair<uint32_t, int32_t> cond{0, 0};
    if (const SInstanceChoice* choice = SGetInstanceChoice())
        choice->GetCondMap(templateId, lv, cond.first, cond.second);
    return cond;
}

}  // namespace

uint32_t SPlayerInstanceChoicer::GetFaildEnterCondMapId(uint32_t templateId, int32_t lv) {
    return EnterCondOf(templateId, lv).first;
}

int32_t SPlayerInstanceChoicer::GetFailedEnterCondLv(uint32_t templateId, int32_t lv) {
    return EnterCondOf(templateId, lv).second;
}

void SPlayerInstanceChoicer::ReqEnter() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    const SMapSet* maps = SGetMapSet();
    // Only the chooser's open window can start an entry; this also rules out a null player for the
    // lines below.
    if (player == nullptr || maps == nullptr || !CanChoice() || !InChoiceUI() ||
        m_WindowState != kWindowChooser)
        return;
    if (!SInstanceChoiceQueryer(m_Group).IsValid() || m_SelLv > 2 || m_SelMode > 1 || m_SelSlot < 0 ||
        m_SelSlot > kMaxSlot || !maps->IsInstanceGroupMapSubLvEnabled(m_Group, m_SelSlot, m_SelLv))
        return;
    if (player->IsInTeam() != 0) return player->GetTeamAgent().ReqEnterInstance();
    if (ChkEnterCond(0, -1) != kEnterOk) return;
    // This may be a level's own transfer map. OnEnterMap gets it as it is and finds the key to
    // count under through map_choice_id.
    const uint32_t enterMap = GetCurSelInstanceEnterMap();
    const uint32_t pos = GetCurSelInstanceMapEnterPos();
    const int32_t lv = m_SelLv;
    player->GetSvrUIState().Close();
    SWPlayerInstance& instance = player->GetInstanceAgent();
    instance.ReqResetInstance(enterMap);
    // Only an entry the instance state took counts against the limit.
    if (instance.EnterInstance(enterMap, lv, m_SelMode, 1, pos) == 1) OnEnterMap(enterMap, lv);
}

void SPlayerInstanceChoicer::ReCreateInst() {
    SPlayer* player = LivePlayer(m_PlayerIndex);
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    // Only a map that allows a replay goes on; a player without a map ends here too.
    if (map == nullptr || map->CanReplay() == 0) return;
    if (player->IsInTeam() != 0) {
        // In a team only the captain may restart; another member just gets result 7.
        if (!player->GetTeamAgent().IsCaptain()) return player->GetTeamAgent().SendOPResult(7);
        return player->GetTeamAgent().ReqReCreateInst();
    }
    const uint32_t t = map->GetParentTemplateId();
    const int32_t lv = map->GetInstanceLv();
    // A replay has to pass the same checks as an entry from the window, the entry limit included.
    if (ChkEnterCond(t, lv) != kEnterOk) return SWorldSendPlayerMsg(m_PlayerIndex, kMsgReplayRefused);
    // A dead player is revived first, and then the body gets full life and mana for the new run.
    if (player->IsDead()) player->ExcRevive(kReviveLocal, 0);
    if (SNpc* body = player->GetNpc()) {
        body->SetLifePercent(100);
        body->SetManaPercent(100);
    }
    // Stays 0 when the map has no entry in the choice table; the map's default position is not
    // looked up here.
    uint32_t pos = 0;
    uint32_t group = 0, slot = 0;
    if (const SInstanceChoice* choice = SGetInstanceChoice();
        choice != nullptr && choice->GetChoice(t, group, slot))
        pos = uint32_t(std::max(
            SInstanceChoiceQueryer(group).GetInt(SInstChoiceCol(int32_t(slot), kInstChoiceEnterPos)), 0));
    SWPlayerInstance& instance = player->GetInstanceAgent();
    instance.ReqResetInstance(t);
    // As in ReqEnter, only a result of 1 counts as an entry; a replay always uses mode 0.
    if (instance.EnterInstance(t, lv, 0, 1, pos) == 1) OnEnterMap(t, lv);
}
