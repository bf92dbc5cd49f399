/*
 * Keeps one state byte per achievement and moves it from open to reached to rewarded.
 * GainAchievement takes the first step and pays experience, money and a status at once;
 * RwdAchievement takes the second and hands out the items, so each payment depends on the state
 * found. Both read the row from the current table and mark the record dirty. Only non-zero states
 * are saved; loading puts them back, recomputes the rank score and sends the client the whole
 * array.
 */
#include "player/zor_playerachievement.h"

#include <cstring>

#include "db/log/zor_worldstatisticmgr.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtemplateid.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playerachievecfg.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"

namespace {

constexpr const char* kRecordName = "Achievement";
// Money events of the money log and the world statistics counters of the rewards (unbound, bound).
constexpr int32_t kMoneyEvent[2] = {151, 152};
constexpr int kMoneyStat[2] = {44, 45};

// Pays a money reward through the play-time limiter; the statistics count the amount before it.
void PayMoney(SPlayer& player, bool bound, int amount, uint32_t id) {
    // A row with 0 or a negative amount reaches neither the limiter nor the statistics.
    if (amount <= 0) return;
    const int32_t paid = player.GetAntienthral().FilterMoneyGain(amount);
    if (bound)
        player.BindEarn(paid, kMoneyEvent[1], id, 1);
    else
        player.Earn(paid, kMoneyEvent[0], id, 1);
    // bound converts to 0 or 1 and picks the counter: 44 for unbound money, 45 for bound.
    if (SWorldStatisticMgr* stats = SGetWorldStatistic()) stats->ConcurrencyComChg(kMoneyStat[bound], amount);
}
constexpr int32_t kRewardLogParam = 173;
constexpr uint8_t kStateRewarded = 2;

}  // namespace

void SPlayerAchievement::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    // LoadFromBuff writes only the ids it finds in the record, so it relies on this clearing for
    // all the others.
    std::memset(m_States, 0, sizeof m_States);
}

void SPlayerAchievement::GainAchievement(uint32_t id) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SPlayerAchieveCfg* cfg = SGetPlayerAchieveCfg();
    // Ids start at 1 and the array at 0, so id 512 uses m_States[511]. IsId must be tested before
    // the subscript, because id 0 would wrap to a huge index.
    if (player == nullptr || cfg == nullptr || !IsId(id) || m_States[id - 1] != 0) return;
    const STabRowQueryer row = cfg->GetIdRow(id);
    if (row.GetInt(kAchieveValid) != 1) return;
    // Set before any payment, so a nested call for the same id would stop at the check above, and
    // UpdateRankScore below already counts this id.
    m_States[id - 1] = 1;
    const int exp = row.GetInt(kAchieveExp);
    if (exp > 0) player->GetExp().AddExp(exp, kExpReason, int32_t(id), 1);
    PayMoney(*player, false, row.GetInt(kAchieveMoney), id);
    PayMoney(*player, true, row.GetInt(kAchieveBindMoney), id);
    const int status = row.GetInt(kAchieveBuffId);
    if (status != 0) player->AddStatus(uint32_t(status));
    SSendClientCall(m_PlayerIndex, "GainAch", id);
    UpdateRankScore();
    SetDirty();
}

void SPlayerAchievement::RwdAchievement(uint32_t id) {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SPlayerAchieveCfg* cfg = SGetPlayerAchieveCfg();
    if (player == nullptr || cfg == nullptr || !IsId(id) || m_States[id - 1] != 1) return;
    const STabRowQueryer row = cfg->GetIdRow(id);
    SItemTemplateId items[kAchieveItemNum];
    int32_t parsed = 0;
    for (int i = 0; i < kAchieveItemNum; ++i) {
        // parsed advances only on success, so the next cell overwrites the slot of one that
        // failed. Cells good, bad, good, good leave three templates in items[0] to items[2].
        if (SItemTemplateStr2Id(row.GetStr(kAchieveItemFirst + i), items[parsed])) ++parsed;
    }
    // Room for the whole set is checked before the first item is given. On failure the state stays
    // 1, so the player can ask again after clearing the bag.
    if (player->GetItemList().GetRoomSize(room_itembox, item_roomsize_emptysize) < parsed) {
        SWorldSendItemMsg(m_PlayerIndex, kItemMsgBagFull);
        return;
    }
    for (int32_t i = 0; i < parsed; ++i) {
        const SItemTemplateId& item = items[i];
        if (item.genre == 0 && item.detailType == 0 && item.level == 0) continue;
        player->DoGiftItem(item.genre, item.detailType, item.particular, item.level, 1, kRewardLogParam, 0, 0,
                           -1, item_gain_type_achieve);
    }
    SSendClientCall(m_PlayerIndex, "RwdAch", id);
    SetDirty();
    m_States[id - 1] = kStateRewarded;
}

int32_t SPlayerAchievement::CalcTotalAchievement() const {
    const SPlayerAchieveCfg* cfg = SGetPlayerAchieveCfg();
    if (cfg == nullptr) return 0;
    int64_t total = 0;
    for (uint32_t id = 1; id <= kNum; ++id) {
        // States 1 and 2 both count, so taking the items does not change the total.
        if (m_States[id - 1] != 0) total += cfg->GetAchVal(id);
    }
    return int32_t(total);
}

void SPlayerAchievement::UpdateRankScore() const {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex))
        player->GetRankAgent().SetScore(kRankSlot, CalcTotalAchievement(), -1, 0);
}

bool SPlayerAchievement::SendAllAchievement() const {
    // Byte 0 is the message number and byte n is the state of achievement n, 513 bytes in all.
    uint8_t msg[1 + kNum];
    SByteWriter(msg, sizeof msg).U8(kS2CAllAchievements).Bytes(m_States, kNum);
    return SSendMsgToPlayer(m_PlayerIndex, msg, sizeof msg, 1);
}

int32_t SPlayerAchievement::SaveToBuff(uint8_t* out, int32_t capacity) const {
    uint16_t n = 0;
    for (uint8_t state : m_States) n += state != 0 ? 1 : 0;
    // The entries are counted first because the head holds their number and the capacity must be
    // checked before anything is written. Ten reached achievements need 30 bytes after the head.
    const int32_t size = kCountedHeadSize + kRecordSize * n;
    if (out == nullptr || capacity < size) return -1;
    SWriteCountedHead(out, n);
    SByteWriter p(out + kCountedHeadSize, size_t(size - kCountedHeadSize));
    for (uint32_t id = 1; id <= kNum; ++id) {
        if (m_States[id - 1] != 0) p.U16(uint16_t(id)).U8(m_States[id - 1]);
    }
    return size;
}

bool SPlayerAchievement::Save(uint8_t* context, uint32_t length) const {
    uint8_t blob[kMaxSaveSize];
    const int32_t size = SaveToBuff(blob, kMaxSaveSize);
    return size >= 0 && SQueueSetRoleData(m_PlayerIndex, kRecordName, blob, uint32_t(size), context, length);
}

bool SPlayerAchievement::LoadFromBuff(const uint8_t* data, int32_t length) {
    // An empty record counts as success: the states stay as they are, and neither the rank score
    // nor message 17 is sent.
    if (length == 0) return true;
    SCountedHead head;
    if (length < 0 || !SReadCountedHead(data, length, head)) return false;
    // Stops at the head's count or at the last whole entry, whichever comes first. With a 4-byte
    // head, a count of 5 and a length of 12, two entries are read, since the third would end at
    // 13.
    for (uint32_t i = 0; i < head.count && head.size + kRecordSize * int32_t(i + 1) <= length; ++i) {
        SByteReader r(data + head.size + kRecordSize * int32_t(i), kRecordSize);
        const uint16_t id = r.U16();
        const uint8_t state = r.U8();
        if (IsId(id) && (state == 1 || state == 2)) m_States[id - 1] = state;
    }
    UpdateRankScore();
    return SendAllAchievement();
}

void SPlayerAchievement::SetDirty() const {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetDBMgr().SetDirtyFlag(kDBAchievement, 1);
}
