// SPlayerTreasureBowl: the treasure bowl of a world player, a facet of its player record held by
// value. The player feeds the own bowl a few times a day ("AddTreasureNum" with the own name
// twice), asks the center to feed a friend's ("CFrdMgr:ReqTBowlFrd"), and empties a full bowl
// once a day for vouchers ("ClearTreasureNum"). The day's own state is task value 34 (bit 31
// emptied today, bits 0..30 own feedings), friend feedings started today task value 61; the
// bowl's count is mirrored in the world-written shared integer 22. At login the history of the
// own bowl, the friends fed today and the count are read. Results come back through the friend
// module (database id 10). Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <set>
#include <string>

#include "player/zor_playerfacet.h"
#include "server/zor_moduleids.h"

class IProcResult;
class SPlayer;

class SPlayerTreasureBowl : public SPlayerFacet {
public:
    static constexpr uint8_t kDbRetId = uint8_t(zormodule::kWorldFriendAgentMgr.dbId);  // the friend module's database-result id
    static constexpr uint8_t kSubOwnFeed = 0;
    static constexpr uint8_t kSubCount = 1;
    static constexpr uint8_t kSubFedToday = 2;
    static constexpr uint8_t kSubEmpty = 3;
    static constexpr uint32_t kCtxLen = 6;
    static constexpr uint32_t kTaskValDay = 34;
    static constexpr uint32_t kTaskValFriendFeeds = 61;
    static constexpr uint32_t kEmptiedBit = 31;
    static constexpr uint32_t kCoolDownStatus = 2751;
    static constexpr uint8_t kClientFamily = 129;
    static constexpr uint8_t kMsgHistory = 3;
    static constexpr uint8_t kMsgFedToday = 4;
    static constexpr uint32_t kNameField = 17;
    static constexpr uint32_t kHistoryRows = 80;
    static constexpr uint32_t kFedTodayRows = 300;
    static constexpr int32_t kMoneyReasonFedFriend = 168;
    static constexpr int32_t kVoucherReasonEmptied = 169;

    // Pending operations.
    enum : uint32_t { kOpNone, kOpOwnFeed, kOpFriendFeed, kOpEmpty };

    void Init(int32_t playerIndex);
    void Unit();

    // ---- the script methods
    void ReqSelfTBowl();
    void ReqTBowlFriend(const char* name);
    void ReqTBowlGains();
    void CleanTBowlInfoByDay();
    // Ends a pending operation; keepCount 0 also takes back one friend feeding of today.
    void ClearTBowlOp(int32_t keepCount);
    void ClearSelfTBowlCD();
    void EnableTBowlGains();

    // ---- queries
    int32_t IsTBowlGains() const;
    int32_t CanBeTBowlGains() const;
    int32_t GetSelfTBowlCnt() const;
    int32_t IsCDSelfTBowl() const;
    int32_t GetTBowlToFrdGains() const;
    int32_t GetTBowlCntLmt() const;
    int32_t GetTBowlCnt() const { return m_Count; }
    uint32_t GetPending() const { return m_Pending; }
    bool HasFedToday(const char* name) const { return name != nullptr && m_FedToday.count(name) != 0; }

    // ---- the friend module's calls for the center's answers
    // This player's feeding of the friend succeeded.
    void TBowlToFriends(const char* friendName);
    // Someone fed this player's bowl up to newCount.
    void TBowlByFriends(const char* feederName, int32_t newCount);
    // A friend's bowl state to the client.
    void RefFrdTBowl(const char* name, int32_t value);

    // ---- loading: the own bowl's history with the loader's context, then the day's state
    bool Load(unsigned char* context, uint32_t contextLength);
    bool OnLoadRet(IProcResult* result);
    // The results of the bowl's own procedures (sub byte 0..3).
    void ProcessDbRet(IProcResult* result);

private:
    SPlayer* Player() const;
    int32_t CfgInt(int key) const;
    void Context(uint8_t sub, unsigned char (&ctx)[kCtxLen]) const;
    void SetCount(int32_t count);
    void SetSelfTimes(uint32_t times);
    void OnOwnFeed(IProcResult* result);
    void OnCount(IProcResult* result);
    void OnFedToday(IProcResult* result);
    void OnEmpty(IProcResult* result);

    int32_t m_Count = 0;
    std::set<std::string> m_FedToday;
    uint32_t m_Pending = kOpNone;
};
