#include "fuzz/zor_fuzzworld.h"

#include <cstdio>
#include <cstdlib>

#include "actor/zor_npc.h"
#include "actor/zor_npcset.h"
#include "actor/zor_npcstore.h"
#include "fuzz/zor_fuzzgameinput.h"
#include "fuzz/zor_fuzzoracle.h"
#include "item/zor_item.h"
#include "item/zor_itemmgr.h"
#include "item/zor_itemtranshelper.h"
#include "itemlist/zor_playeritemlist.h"
#include "map/zor_map.h"
#include "map/zor_mapset.h"
#include "map/zor_obj.h"
#include "map/zor_objset.h"
#include "npc/zor_npcaction.h"
#include "player/zor_player.h"
#include "player/zor_playerset.h"
#include "player/zor_wplayerdbmgr.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_centercomm.h"
#include "server/zor_playermsg.h"
#include "server/zor_svrglobal.h"
#include "skill/zor_missleset.h"
#include "skill/zor_npcskilllist.h"

namespace zorfuzz {

namespace {

constexpr const char* kNames[kGamePlayers] = {"alice", "bob"};
constexpr uint32_t kScratchId = 13;
constexpr int32_t kLevel = 30;
// Money of the item box and the store, ordinary and bound.
constexpr int32_t kMoney[2] = {1000, 500}, kBindMoney[2] = {200, 100};
// The skills every body has learned (the sample's Slash .. Mend).
constexpr unsigned int kSkills[] = {1, 2, 3, 4, 5};
constexpr int32_t kWolfLevel = 10;
constexpr int kSettleSteps = 100;

// A stocked item: template, count and place; x -1 at pos_equip is the item's own part.
struct SStockItem {
    SItemTemplateId id;
    int32_t count;
    SItemPos place;
};
constexpr SItemTemplateId kIronSword{0, 12, 1, 1}, kLeatherCap{0, 1, 1, 1}, kRedPotion{1, 1, 1, 1},
    kBluePotion{1, 2, 1, 1}, kGiftBox{1, 3, 1, 1}, kRuby{2, 1, 1, 1}, kFireStone{6, 1, 1, 1},
    kPetEgg{1, 6, 1, 1}, kWhistle{1, 7, 1, 1};
const SStockItem kStock[] = {
    {kIronSword, 1, {pos_equip, -1, 0}},        {kLeatherCap, 1, {pos_equip, -1, 0}},
    {kIronSword, 1, {pos_room_itembox, 0, 0}},  {kRedPotion, 15, {pos_room_itembox, 1, 0}},
    {kRedPotion, 20, {pos_room_itembox, 2, 0}}, {kBluePotion, 7, {pos_room_itembox, 3, 0}},
    {kGiftBox, 1, {pos_room_itembox, 4, 0}},    {kRuby, 30, {pos_room_itembox, 5, 0}},
    {kFireStone, 1, {pos_room_itembox, 6, 0}},  {kRedPotion, 5, {pos_room_store, 0, 0}},
    {kRuby, 10, {pos_room_store, 1, 0}},        {kLeatherCap, 1, {pos_room_store, 2, 0}},
    // The pet and the mount that the pet target hatches and summons.
    {kPetEgg, 1, {pos_room_itembox, 7, 0}},     {kWhistle, 1, {pos_room_itembox, 8, 0}},
};

// The base record of a role as the database returns it (75 cells), saved on Greenvale.
std::vector<std::string> BaseRow(int p, const std::string& skills) {
    std::vector<std::string> row(kBaseRecordColumns, "0");
    row[0] = std::string("acc-") + kNames[p];
    row[2] = kNames[p];
    row[5] = std::to_string(kLevel);
    row[6] = std::to_string(kMoney[0]);
    row[7] = std::to_string(kMoney[1]);
    row[8] = std::to_string(kBindMoney[0]);
    row[9] = std::to_string(kBindMoney[1]);
    row[10] = "60";  // played before: not a first login
    row[16] = "-1";
    row[17] = std::to_string(kGreenvale);
    row[18] = std::to_string(kGameStandX + 100 * p);
    row[19] = std::to_string(kGameStandY);
    row[34] = row[36] = "900";
    row[35] = row[37] = "1000";
    row[40] = std::string("uuid-") + kNames[p];
    row[46] = std::string(18, '\0');
    for (uint32_t c = kBaseRecordFirstBlob; c < kBaseRecordColumns; ++c) row[c] = "";
    row[63] = skills;
    return row;
}

std::string LoadContext(uint32_t id, uint8_t part) {
    std::string c = {char(kPlayerDBRetId), char(kDBRetLoad)};
    for (int i = 0; i < 4; ++i) c.push_back(char(uint8_t(id >> (8 * i))));
    c.push_back(char(part));
    return c;
}

// What every round starts from, written once: the records of both roles and the links.
struct SStock {
    std::vector<std::string> rows[kGamePlayers];
    std::string items[kGamePlayers];
    coretest::SConnectionDouble links[kGamePlayers + 1];
    SCWPlayerShrData shr[kGamePlayers + 1];
    int32_t mapIndex = -1;

    static SStock& Get() {
        static SStock* stock = new SStock;
        return *stock;
    }

private:
    SStock();
};

// Answers one part of a role's load through the world's result dispatch.
void Answer(uint32_t id, uint8_t part, const SFuzzResult::SRows& rows) {
    SFuzzResult result;
    SGetWorldCore()->GetModuleMgr().ProcessDbRet(result.Build(LoadContext(id, part), 1, 0, rows));
}

// A role logged in and loaded from its records through the real load road; null when it
// did not reach the game.
SPlayer* Enter(SStock& stock, int p, const std::vector<std::string>& row, const std::string& items) {
    const uint32_t id = kGamePlayerIds[p];
    if (SGetPlayerSet()->Create(id, kNames[p], &stock.links[p], row[40].c_str(), &stock.shr[p]) != 1)
        return nullptr;
    SPlayer* player = SGetPlayerSet()->FindPlayer(id);
    player->SetAccount(row[0].c_str());
    if (!player->Online()) return nullptr;
    Answer(id, kDBBaseData, {row});
    Answer(id, kDBItem, items.empty() ? SFuzzResult::SRows{} : SFuzzResult::SRows{{items}});
    for (uint8_t part : {kDBTask, kDBConstellaction, kDBHouse, kDBTreasureBowl}) Answer(id, part, {});
    return player->GetState() == kPlayerStateInGame ? player : nullptr;
}

// At exit, before the pools go: Greenvale's zones, which live in the zone pool.
void CloseAtExit() {
    auto on = SFuzzWorldCore::Get().On();
    if (SMap* map = g_Maps.Get(SStock::Get().mapIndex)) map->Unit();
}

void Leave(SPlayer* player) {
    if (player != nullptr) SGetPlayerSet()->Destroy(player->GetIndex());
}

SStock::SStock() {
    for (SCWPlayerShrData& s : shr) {
        s.Init();
        s.ChgCenterShrIData(player_shrc_data_svr, -1);
        s.ChgCenterShrIData(player_shrc_svr_id, int32_t(SGetSvrId()));
    }
    mapIndex = SGetMapSet()->OpenMap(kGreenvale, 0);
    if (mapIndex < 0) SetupFailed("Greenvale");
    std::atexit(CloseAtExit);
    // Each role once from empty records: its stock is added as a load would place it, then
    // written by the item list's and the skill list's own writers.
    std::vector<uint8_t> blob(kItemBlobSize);
    for (int p = 0; p < kGamePlayers; ++p) {
        SPlayer* player = Enter(*this, p, BaseRow(p, ""), "");
        if (player == nullptr) SetupFailed("an empty role");
        SPlayerItemList& list = player->GetItemList();
        for (const SStockItem& s : kStock) {
            SItem* item = SGetLiveItem(SItemMgr::CreateItem(s.id, s.count, 0, ""));
            if (item == nullptr) SetupFailed("a stock item");
            SItemPos place = s.place;
            if (place.pos == pos_equip) place.x = SPlayerItemList::DetailToEquipPart(s.id.detailType);
            if (!list.DoAdd(item->GetPoolIndex(), place, item_gain_type_init, nullptr, 1))
                SetupFailed("a stock item's place");
        }
        const uint32_t length = SItemTransHelper().SaveAllItemData(list, blob.data(), uint32_t(blob.size()));
        if (length == 0) SetupFailed("the stock's item record");
        items[p].assign(reinterpret_cast<const char*>(blob.data()), length);
        SNpcSkillList& skills = player->GetNpc()->GetSkillList();
        // A new role of the sample already knows some of them.
        for (unsigned int id : kSkills)
            if (skills.FindSkill(id) == nullptr && skills.AddSkill(id) == 0) SetupFailed("a stock skill");
        const int32_t skillBytes = skills.PackSaveRecord(blob.data(), int32_t(blob.size()));
        if (skillBytes <= 0) SetupFailed("the stock's skill record");
        rows[p] = BaseRow(p, std::string(reinterpret_cast<const char*>(blob.data()), size_t(skillBytes)));
        Leave(player);
    }
    Require(CheckNoStray({}));
}

}  // namespace

SGameRound::SGameRound() : m_On(SFuzzWorldCore::Get().On()) {
    SStock& stock = SStock::Get();
    // The same ids every round, so that a kept input replays the same world.
    SItemMgr::SetIDGen(1);
    g_NpcStore.ResetIds();
    m_MapIndex = stock.mapIndex;
    for (int p = 0; p < kGamePlayers; ++p) {
        m_Players[p] = Enter(stock, p, stock.rows[p], stock.items[p]);
        if (m_Players[p] == nullptr) SetupFailed("a stocked role");
    }
    if (SGetPlayerSet()->Create(kScratchId, "scratch", &stock.links[kGamePlayers], "uuid-scratch",
                                &stock.shr[kGamePlayers]) != 1)
        SetupFailed("the scratch record");
    m_Scratch = g_Players.Get(SGetPlayerSet()->FindPlayerIdx(kScratchId));
    SNpc* wolf = SGetNpcSet()->CreateMapNpc(kGreenvale, kWolfTemplate, kWolfLevel, kGameStandX + 300,
                                            kGameStandY + 100, 0);
    if (wolf == nullptr) SetupFailed("the wolf");
    m_WolfId = wolf->GetId();
    // The bodies have stood a moment, as a client's first moves find them: the lock of their
    // arrival on the map has run out.
    const auto locked = [this] {
        for (SPlayer* player : m_Players)
            if (player->GetNpc()->GetAction().GetPosLockSteps() > 0) return true;
        return false;
    };
    for (int i = 0; i < kSettleSteps && locked(); ++i) Step();
    CheckWorld();
}

SGameRound::~SGameRound() {
    for (SPlayer* player : m_Players) Leave(player);
    Leave(m_Scratch);
    for (int32_t i = 0; i < g_NpcStore.GetCapacity(); ++i) {
        SNpc* npc = g_NpcStore.GetNpc(i);
        if (npc != nullptr && npc->IsValid()) SGetNpcSet()->Destroy(i);
    }
    for (int32_t missle : SGetMissleSet()->GetMapMissles(m_MapIndex)) SGetMissleSet()->Destroy(missle);
    for (int32_t i = 0; i < g_Objs.GetCapacity(); ++i) {
        if (SGetObj(i) != nullptr) SGetObjSet()->Destroy(i);
    }
    // With every holder gone, an item still live was lost track of.
    Require(CheckNoStray({}));
    for (coretest::SConnectionDouble& link : SStock::Get().links) {
        link.sent.clear();
        link.incoming.clear();
        link.shut = false;
    }
    SFuzzServer::Get().Forget();
}

bool SGameRound::Send(int p, const uint8_t* data, int32_t length) {
    SPlayer* player = m_Players[p];
    if (m_Kicked[p] || data == nullptr || length <= 0) return false;
    SStock::Get().links[p].incoming.emplace_back(reinterpret_cast<const char*>(data), size_t(length));
    player->GetMessager().ProcessClientMsg();
    SStock::Get().links[p].incoming.clear();
    m_Kicked[p] = !player->GetMessager().IsConnecting();
    return !m_Kicked[p];
}

bool SGameRound::Call(int p, const char* name, const uint8_t* packed, int32_t length) {
    std::vector<uint8_t> packet(1 + kC2SScriptNameField, 0);
    packet[0] = kC2SFamilyScript;
    std::strncpy(reinterpret_cast<char*>(packet.data() + 1), name, kC2SScriptNameField - 1);
    if (length > 0) packet.insert(packet.end(), packed, packed + length);
    return Send(p, packet.data(), int32_t(packet.size()));
}

void SGameRound::Step() {
    SGetNpcSet()->TimeTrigger40FPS();
    SGetNpcSet()->TimeTrigger40FPS();
    SGetMissleSet()->TimeTrigger20FPS();
}

SNpc* SGameRound::Wolf() const {
    return SGetNpcSet()->FindNpcByID(m_WolfId);
}

uint32_t SGameRound::ItemStandIn(uint32_t value) const {
    if (value >= kItemStandIns) return value;
    std::vector<uint32_t> ids;
    for (SPlayer* player : m_Players) {
        for (const auto& [id, entry] : player->GetItemList().GetItems()) ids.push_back(id);
    }
    return ids.empty() ? 0 : ids[value % ids.size()];
}

uint32_t SGameRound::ActorStandIn(uint32_t value) const {
    if (value >= kActorStandIns) return value;
    const SNpc* actors[] = {m_Players[0]->GetNpc(), m_Players[1]->GetNpc(), Wolf()};
    const SNpc* actor = actors[value % std::size(actors)];
    return actor != nullptr ? actor->GetId() : 0;
}

void SGameRound::PutStandIn(std::vector<uint8_t>& packet, size_t at,
                            uint32_t (SGameRound::*named)(uint32_t) const) const {
    if (at + 4 > packet.size()) return;
    const uint32_t id = SByteReader(packet.data(), packet.size()).At<uint32_t>(at);
    SByteWriter(packet.data(), packet.size()).PutAt(at, (this->*named)(id));
}

void SGameRound::CheckWorld() const {
    const std::vector<SPlayer*> players = Players();
    Require(CheckListed(players));
    Require(CheckNoStray(players));
    for (const SPlayer* player : players) Require(CheckOnMap(*player, m_MapIndex));
}

}  // namespace zorfuzz

// libFuzzer calls this once before it reads a flag or runs an input: the fuzz server and the
// stocked world start here, so that their start (slow on a busy machine) counts against no
// input's time-out; the fuzz runner times the inputs from the line libFuzzer prints next.
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    { zorfuzz::SGameRound warm; }
    std::fprintf(stderr, "zorfuzz: the stocked world is ready\n");
    return 0;
}
