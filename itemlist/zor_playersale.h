// SPlayerSale: the stall of a world player, a facet of its player record held by value. The same
// object serves its player as a seller (a paid time of selling listed items and pets, with a name,
// an introduction and two message boards) and as the viewer of another player's stall on the same
// world. Nothing of it is saved. Listed items and pets stay with the seller, locked, until bought
// or unlisted. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <set>
#include <vector>

#include "player/zor_playerfacet.h"

class SPlayer;

// One message of a stall's board: the sender's role name and the text, each 0-terminated.
struct SSaleBoardEntry {
    char sender[17] = {};
    char text[256] = {};
};

class SPlayerSale : public SPlayerFacet {
public:
    enum SState : int32_t { kIdle = 0, kSelling = 1, kViewing = 2 };
    static constexpr int32_t kBoardMost = 64;
    static constexpr uint32_t kSpecialStall = 233;  // the body's looping stall motion
    static constexpr int32_t kPayReason = 129;
    static constexpr int32_t kEarnReason = 130;
    static constexpr uint32_t kSysSenderString = 101;
    static constexpr uint32_t kDefaultNameString = 1573;
    static constexpr uint32_t kNoticeString = 1574;  // buyer's role name, unit price, count, name

    void Init(int32_t ownerIndex);
    void Unit();
    // Stall use follows the player configuration: on when a stall may list at least one item
    // and time is sold in units.
    void Online();
    // Once a second: a seller's paid time runs out.
    void Active();

    bool CanSale() const;
    // Opens the stall for the requested seconds rounded up to whole units, once they are paid.
    void OpenSale(int32_t seconds);
    // Ends selling or viewing: every listing is unlocked, every viewer's view closed.
    void CloseSale();
    void OpenView(uint32_t ownerId);
    void AttachViewer(SPlayer* player);
    void DettachViewer(SPlayer* player);

    // 1 on success, 0 otherwise.
    int32_t AddGoods(uint32_t itemId, int32_t price);
    int32_t RmvGoods(uint32_t itemId);
    int32_t AddCreature(uint32_t petId, int32_t price);
    int32_t RmvCreature(uint32_t petId);
    // Buys from the viewed stall. Both sides are checked and a partial stack made before
    // anything moves; a step that fails afterwards undoes the ones before it.
    void ReqBuyItem(uint32_t itemId, int32_t count);
    void ReqBuyCreature(uint32_t petId);

    void Chat(const char* text);
    void AddChatMsg(const char* sender, const char* text);
    int32_t EditIntro(const char* text);
    int32_t Rename(const char* text);
    void ExtendTime(int32_t seconds);

    // Time is sold in units of GetSaleMinTime seconds at GetSaleTimeCost each: FixTime is the
    // seconds rounded up to whole units (at least one), GetTotalCost their price; both 0 without
    // a unit, the cost -1 past 2,000,000,000.
    uint32_t FixTime(int32_t seconds) const;
    int32_t GetSaleMinTime() const;
    int32_t GetSaleTimeCost() const;
    int64_t GetTotalCost(int32_t seconds) const;

    void BroadcastPack(const void* data, uint32_t len) const;
    // A viewer index of -1 sends to every viewer.
    void NotifyViewerAdd(uint32_t itemId, int32_t viewer = -1) const;
    void NotifyViewerAddCreature(uint32_t petId, int32_t viewer = -1) const;
    void NotifyViewerRmv(uint32_t itemId) const;
    void NotifyViewerRmvCreature(uint32_t petId) const;
    void NotifyItemCountChg(uint32_t itemId, int32_t count) const;
    void NotifyViewerNameChg(int32_t viewer = -1) const;
    void NotifyViewerIntroChg(int32_t viewer = -1) const;

    int32_t GetState() const { return m_State; }
    const char* GetName() const { return m_Name; }
    const char* GetIntro() const { return m_Intro; }
    uint32_t GetOpenTime() const { return m_OpenTime; }
    uint32_t GetDuration() const { return m_Duration; }
    uint32_t GetViewedOwner() const { return m_ViewedOwner; }
    int32_t IsEnabled() const { return m_Enabled; }
    const std::map<uint32_t, int32_t>& GetGoods() const { return m_Goods; }
    const std::map<uint32_t, int32_t>& GetCreatures() const { return m_Creatures; }
    const std::set<int32_t>& GetViewers() const { return m_Viewers; }
    // The board's entries in age order, as a viewer attaching is sent them.
    std::vector<const SSaleBoardEntry*> BoardInOrder(int32_t board) const;

private:
    SPlayer* Owner() const;
    // The whole time units that hold the seconds, at least one; 0 without a unit.
    int64_t Units(int32_t seconds) const;
    // The stall this player views when its owner is on this world, with that owner.
    SPlayerSale* ViewedStall(SPlayer** owner) const;
    void SendTo(int32_t viewer, const void* data, uint32_t len) const;
    template <class... Values>
    void CallViewers(int32_t viewer, const char* name, Values... values) const;
    void Notice(const char* buyer, int32_t price, int32_t count, const char* goods);
    void ClearBoards();

    int32_t m_State = kIdle;
    int32_t m_WritePos[2] = {};
    std::vector<SSaleBoardEntry> m_Boards[2];  // 0 the system's notices, 1 the players' chat
    std::map<uint32_t, int32_t> m_Goods;       // listed item id -> unit price
    std::map<uint32_t, int32_t> m_Creatures;   // listed pet id -> price
    char m_Name[16] = {};
    char m_Intro[256] = {};
    uint32_t m_OpenTime = 0;
    uint32_t m_Duration = 0;
    std::set<int32_t> m_Viewers;  // player pool indexes; the owner itself while selling
    int32_t m_Enabled = 0;
    uint32_t m_ViewedOwner = 0;  // id of the player whose stall this one views
};
