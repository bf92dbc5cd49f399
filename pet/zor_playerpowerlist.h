// SPlayerPowerList: the powers of a world player, a facet of its player record held by value.
// It owns the player's powers (blocks of the power store) in an ordered map by id, their four
// rooms (the store and three equipment rooms), the extra store of templates won but not yet
// taken, the five offering-NPC records and eleven list attributes (wing stamina, level, model,
// counters). It applies equipped powers to the body, raises the wing level from the score,
// answers the family 23 requests and loads and saves the "PowerInfo" record. Called on the
// owning world core's thread only.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "pet/zor_power.h"
#include "pet/zor_powerinventory.h"
#include "runtime/zor_bytecodecfwd.h"
#include "script/zor_scriptconsts.h"

class SNpc;
class SPlayer;
struct SPowerTables;

constexpr int32_t kPowerRoomNum = 4;
constexpr uint32_t kPowerRoomStore = 0;
constexpr int32_t kPowerStoreCapacity = 20;
constexpr int32_t kPowerEquipCapacity = 8;
constexpr int32_t kPowerExStoreMax = 16;
constexpr int32_t kPowerNpcNum = 5;
constexpr int32_t kPowerMaxPowers = kPowerStoreCapacity + 3 * kPowerEquipCapacity;

// One offering NPC of the list (their use: the offers).
struct SPowerNpc {
    uint32_t npcId = 0;       // row npcId - 1 of the NPC table; 0 none
    uint32_t canOffer = 0;    // awake
    uint32_t roused = 0;      // woken by payment: draws use the paid ranges
    uint32_t firstOffer = 0;  // draws use the first-offer ranges
    uint32_t pending = 0;     // wakes on the next offer at the NPC before it
};

class SPlayerPowerList {
public:
    SPlayerPowerList();
    ~SPlayerPowerList();
    SPlayerPowerList(const SPlayerPowerList&) = delete;
    SPlayerPowerList& operator=(const SPlayerPowerList&) = delete;

    // ---- life (called by the player)
    void Init(int32_t playerIndex);
    void Unit();
    void Clear();
    void Active();
    bool IsLoaded() const { return m_Loaded != 0; }

    // ---- powers
    SPower* SearchID(uint32_t id) const;
    SPower* FindPowerByPos(uint32_t room, int32_t pos) const;
    SPower* DoAdd(uint32_t templateId, uint32_t id);
    uint32_t AddToRoom(uint32_t templateId, uint32_t room, int32_t pos, uint32_t id, int32_t checkGroup);
    bool Remove(uint32_t id, int32_t reason);
    int32_t GetPowerCnt() const { return int32_t(m_Powers.size()); }
    int32_t GetRoomUsedSize(int32_t room) const;
    int32_t GetRoomValidSize(int32_t room) const;
    SPowerInventory* GetRoom(uint32_t room) { return room < kPowerRoomNum ? &m_Rooms[room] : nullptr; }

    // ---- list attributes and the wing
    uint32_t GetSyncAttr(uint32_t index) const {
        return index < Powerdef::powerlist_sync_attr_num ? m_Attr[index] : 0;
    }
    void ChgPowerListSyncAttr(uint32_t index, uint32_t value);
    void SetDirtyFlag() const;
    int32_t GetCurWingerPhysical() const;
    int32_t GetMaxWingerPhysical() const;
    int32_t GetWingerPhysicalRestroe() const;
    int32_t GetPowerSoarPhase() const;
    int32_t GetWingerLevel() const { return int32_t(m_Attr[Powerdef::powerlist_wingerlv]); }
    int32_t GetWingerModelID() const { return int32_t(m_Attr[Powerdef::powerlist_modeltype]); }
    void ModWingerPhysical(int32_t delta);
    void ModWingerLimitPhysical(int32_t delta);
    void ModWingerRestoreValue(int32_t delta);
    void ModWingerSoarPhase(int32_t delta);
    void SetWingerVisible(int32_t flag) {
        ChgPowerListSyncAttr(Powerdef::powerlist_modelvisible, uint32_t(flag));
    }
    void SetSystemEnable(int32_t flag) {
        ChgPowerListSyncAttr(Powerdef::powerlist_systemenble, uint32_t(flag));
    }
    int32_t IsWingerVisible() const { return int32_t(m_Attr[Powerdef::powerlist_modelvisible]); }
    int32_t IsSystemEnable() const { return int32_t(m_Attr[Powerdef::powerlist_systemenble]); }
    void WingerPhysicalRestore();
    int32_t GetPowerTotalScore() const;
    void OnScoreChange();
    void ChgWingFigure(int32_t model);
    void RefreshModel();
    void FroceWingFigureVisible(int32_t flag);
    void ReqChangeWingVisible(int32_t flag);
    void ClearDataByDay();
    void PlayDeathMove();
    void SendEquipViewTo(uint32_t viewerId) const;

    // ---- requests (zor_powerrequest.cpp): family 23 handlers and their checks
    void ProcessClientMsg(const uint8_t* data, int32_t length);
    // The handlers of the sub-ids, in past the sub-id byte (its length already checked).
    // Adding a power is the server's own work: a client's add request changes nothing.
    void ProcessAddPower() {}
    void ProcessRmvPower(SByteReader& in);
    void ProcessMovePower(SByteReader& in);
    void ProcessOfferNpc(SByteReader& in);
    void ProcessRouseNpc(SByteReader& in);
    void ProcessPickUpPower(SByteReader& in);
    void ProcessSellPower(SByteReader& in);
    void ProcessDevourPower(SByteReader& in);
    void ProcessBuyPower(SByteReader& in);
    void ProcessUnlockPostion(SByteReader& in);
    void ProcessAllDevour(SByteReader& in);
    void ProcessAllPickUp(SByteReader& in);
    void ProcessAllSell(SByteReader& in);
    void ProcessChangeVisible(SByteReader& in);
    // The whole message: the owner's power viewer reads and checks it.
    void ProcessEquipView(const uint8_t* data, int32_t length);
    void SendErrorMsg(int32_t code) const;
    bool CheckIfEquipSameGroup(const SPowerTables& tables, uint32_t room, int32_t pos,
                               uint32_t templateId) const;
    // The two powers of a checked move: A at the source, B at the target (null when none).
    struct SMovePair {
        SPower* a = nullptr;
        SPower* b = nullptr;
    };
    // The move's error code; on 0 pair holds its powers.
    int32_t CheckMoveExc(const SPowerTables& tables, uint32_t fromRoom, int32_t fromPos, uint32_t toRoom,
                         int32_t toPos, SMovePair& pair) const;
    void ReqMovePower(uint32_t fromRoom, int32_t fromPos, uint32_t toRoom, int32_t toPos);
    int32_t CheckDevourExc(uint32_t idA, uint32_t idB) const;
    void ReqDevour(uint32_t idA, uint32_t idB);
    void ReqAllDevour(uint32_t flag, uint32_t qualityLimit, const std::vector<int32_t>& leaveOut);
    int32_t GetUnlockCost(uint32_t room, int32_t pos) const;
    int32_t CheckUnlockPosExc(uint32_t room, int32_t pos) const;
    void ReqUnlockPosition(uint32_t room, int32_t pos);
    // The item list's answer of a paid opening.
    void OnCostIBByUnlock(int32_t room, int32_t pos);

    // ---- offering NPCs, the extra store and the fragment shop (zor_poweroffer.cpp)
    void NpcInit();
    const SPowerNpc& GetNpc(int32_t index) const { return m_Npcs[index]; }
    const std::vector<uint32_t>& GetExStore() const { return m_ExStore; }
    void SetNpcCanOffer(int32_t index, uint32_t flag);
    int32_t GetOfferNpcCost(int32_t index) const;
    int32_t GetRouseNpcCost(int32_t index) const;
    int32_t CheckOfferNpcExc(int32_t index) const;
    void ReqOfferNpc(int32_t index);
    int32_t DoOfferNpc(int32_t index);
    int32_t CheckRouseNpcExc(int32_t index) const;
    void ReqRouseNpc(int32_t index);
    void DoRouseNpc(int32_t index);
    // The item list's answer of a paid rouse.
    void OnCostIBByRouse(int32_t index);
    bool AddToExStore(uint32_t templateId);
    int32_t CheckPickUpPower(int32_t position) const;
    void ReqPickUpPower(int32_t position, int32_t silent);
    void DoPickUpPower(int32_t position);
    int32_t CheckSellPower(int32_t position, int32_t all) const;
    void ReqSellPower(int32_t position, int32_t all);
    void DoSellPower(int32_t position);
    int32_t CheckBuyPower(int32_t row) const;
    void ReqBuyPower(int32_t row);
    void DoBuyPower(int32_t row);
    int32_t CheckAddToRoomEx(uint32_t templateId) const;
    int32_t ReqAddToRoomEx(uint32_t templateId);
    int32_t CanAddToRoomEx(uint32_t templateId) const { return CheckAddToRoomEx(templateId) == 0 ? 1 : 0; }
    void ReqAllPickUp(uint32_t flag);
    void ReqAllSell(uint32_t flag);
    void ProcessAllOffer(const uint8_t* data, int32_t length);

    // ---- saved record "PowerInfo" (zor_powerrecord.cpp)
    bool Load(unsigned char* context, uint32_t contextLength);
    bool Save(unsigned char* context, uint32_t contextLength) const;
    // Writes the record into out (kPowerRecBuffer bytes); its length.
    uint32_t SaveToBuff(uint8_t* out) const;
    // Applies a record and sends the list to the client, a stamina above the maximum shown as
    // the maximum; false fails the player's load.
    bool LoadFromBuff(const uint8_t* data, int32_t length);

private:
    using SPowerMap = std::map<uint32_t, SPower*>;

    SPlayer* Owner() const;
    SNpc* OwnerBody() const;
    void DoRemove(SPowerMap::iterator at);
    void SendAddMsg(const SPower& power) const;
    void SendRoomSize(uint32_t room, int32_t lastPos) const;
    void SendExStoreRmv(int32_t position) const;
    void OnScoreChange(const SPowerTables& tables);
    static void AddStatusToBody(SNpc* body, int32_t templateId);
    bool DoMovePower(SMovePair pair, uint32_t fromRoom, int32_t fromPos, uint32_t toRoom, int32_t toPos);
    void MovePower(const SPowerTables& tables, SMovePair pair, uint32_t fromRoom, int32_t fromPos,
                   uint32_t toRoom, int32_t toPos);
    // The experience the eater gained, or -1 when nothing was eaten.
    int32_t DoDevour(SPower* eater, SPower* food);
    bool DoUnlockPos(uint32_t room, int32_t pos);
    bool NpcReady(int32_t index) const;
    void EraseExStore(int32_t position);

    int32_t m_Player = -1;
    std::vector<uint32_t> m_ExStore;  // template ids, oldest first
    SPowerInventory m_Rooms[kPowerRoomNum];
    SPowerMap m_Powers;
    SPowerMap::iterator m_Cursor = m_Powers.end();
    SPowerNpc m_Npcs[kPowerNpcNum];
    uint32_t m_Attr[Powerdef::powerlist_sync_attr_num] = {};
    uint32_t m_Loaded = 0;
};
