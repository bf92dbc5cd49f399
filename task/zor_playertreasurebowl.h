// SPlayerTreasureBowl: the treasure bowl of a world player, whose history is read with
// GetTreasureHis when the player enters a world. Called on the player's world core thread
// only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "player/zor_playerfacet.h"

class IProcResult;

class SPlayerTreasureBowl : public SPlayerFacet {
public:
    // Rows of history read on entering.
    static constexpr int32_t kHistoryRows = 20;
    // The player's task value holding the day's own state: bit 31 the bowl was emptied today,
    // bits 0..30 the own feedings today.
    static constexpr uint32_t kTaskValDay = 34;
    // The money reason of the gain for feeding a friend's bowl.
    static constexpr int32_t kMoneyReasonFedFriend = 168;

    // Queues GetTreasureHis with the caller's context; true when queued.
    bool Load(unsigned char* context, uint32_t contextLength);
    // The answer of Load: false for a failed procedure.
    bool OnLoadRet(IProcResult* result);
    // The daily reset: the bowl may be emptied and fed again today; the client is told
    // ("TBClear").
    void CleanTBowlInfoByDay();

    // The results of the bowl's own procedures that the friend module routes here; the bowl
    // waits for none of them.
    void ProcessDbRet(IProcResult*) {}

    // ---- the friends' part of the bowl
    int32_t GetTBowlCnt() const { return m_Count; }
    // How often friends may feed the bowl ("player_treasure_selflimitdo").
    int32_t GetTBowlCntLmt() const;
    // The bound money a player earns for feeding a friend's bowl ("player_treasure_bindmoneyearn").
    int32_t GetTBowlToFrdGains() const;
    // A friend fed the bowl up to count: below the limit the count is taken, shared with the
    // center and shown to the client ("AddTBRecord").
    void OnFriendFed(const char* helper, int32_t count);
    // The player fed the friend's bowl: the friend is remembered, the gain earned, the client
    // told ("TBToFrd") and the body given the feeding status.
    void OnFedFriend(const char* friendName);
    // The friend's count after a feed, to the client ("RefFrdTB").
    void RefFrdTBowl(const char* friendName, int32_t count);

private:
    int32_t m_Count = 0;
    std::set<std::string> m_FriendsFed;
};
