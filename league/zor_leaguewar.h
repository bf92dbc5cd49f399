// SLeagueActivity: the weekly league war, held by value in the center league module. It owns
// the ranked leagues (8 war levels of 8 ranks), the signups of the coming war, the pairings of
// the three series, the announced pairings and the placement snapshot, and its saved image
// (global record 2). A stand-alone game server and a war server run the war on their tick; a
// game server of a cross-server group keeps a read-only mirror that its war server replaces
// with each replicated image. It does not own the leagues: effects on a league go to the
// league module, or, on a war server, to the child server that hosts the league.
// Center core thread only.
#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <vector>

class IProcResult;
class SCPlayer;
class SLeagueCfg;

constexpr uint32_t kLgWarLevels = 8;
constexpr uint32_t kLgWarRanks = 8;
constexpr uint32_t kLgWarAgainsts = 4;
constexpr uint32_t kLgWarSeries = 3;
constexpr uint32_t kLgWarNameSize = 17;
constexpr uint32_t kLgWarIdSize = 50;
constexpr uint32_t kLgWarMapTmpl = 324;
constexpr uint32_t kLgWarSignupMax = 200;
constexpr uint32_t kLgWarImageRoom = 32768;
constexpr uint32_t kLgWarPackedRoom = 16384;
constexpr uint32_t kLgWarFixSeriesSecs = 4200;  // a fixed-order series lasts this long
constexpr int32_t kLgWarFixOrderSlot = 6759;    // center shared slot: 1 while fixed order runs
constexpr int32_t kLgWarEnterSlot0 = 6669;      // first entry counter of the war map sides

// One ranked league; also the 92-byte record of the saved image.
struct SLeagueWarData {
    char uuid[kLgWarIdSize] = {};
    char name[kLgWarNameSize] = {};
    uint32_t level = 0, rank = 0, score = 0;
    int32_t against = -1, side = -1;
    uint32_t svrId = 0;
};

// One signup; also the 84-byte record of the saved image.
struct SLeagueWarCacheData {
    char uuid[kLgWarIdSize] = {};
    char name[kLgWarNameSize] = {};
    uint32_t signTime = 0, money = 0, score = 0, svrId = 0;
};

// One side of an announced pairing: a (level, rank) place of the snapshot, 255 none.
struct SLeagueAgainstData {
    uint8_t level = 0, rank = 0;
    uint32_t value = 0;
};
struct SLeagueAgainstPair {
    SLeagueAgainstData side[2];
    uint8_t winner = 255;  // 0 side A, 1 side B, 255 undecided
};

struct SLgWarTimeData {
    uint32_t week = 0, hour = 0, minute = 0;  // weekday 1..7 (0 reads as 7)
};
struct SLeagueWarStage {
    uint32_t seriesState = 0;
};

// Signup order: the higher bid first, the earlier signup on equal bids.
bool SLgActivityCostMoneySort(const SLeagueWarCacheData& a, const SLeagueWarCacheData& b);
bool SLgActivityScoreSort(const SLeagueWarCacheData& a, const SLeagueWarCacheData& b);

class SLeagueActivity {
public:
    enum SWarState : uint32_t { kFree = 0, kSignup = 1, kWar = 2 };
    struct SAgainst {
        uint32_t instance = 0;
        int32_t rank[2] = {-1, -1};
        int32_t result = -1;  // -1 undecided, 0 side A won, 1 side B won
    };
    struct SGroup {
        char names[kLgWarRanks][kLgWarNameSize] = {};
        SAgainst against[kLgWarAgainsts];
    };
    using SBroadcast = std::array<std::array<std::array<SLeagueAgainstPair, kLgWarAgainsts>, kLgWarLevels>,
                                  kLgWarSeries>;
    using SSnapshot = std::array<std::array<std::array<char, kLgWarNameSize>, kLgWarRanks>, kLgWarLevels>;

    SLeagueActivity();

    // ---- life and the tick (zor_leaguewar.cpp)
    void Init();
    void Unit();
    void TimeTrigger1FPS();
    void NotifyShutdown();
    void ActiveFreeState();
    void ActiveSignupState();
    void ActiveWarState();
    void LoadChkWarState();
    void LoadChkWarOpState();
    void MarkSaveWarDataFlag(uint32_t save, uint32_t sync);
    bool IsArrangeRankTime() const;
    bool IsFinalArrangeTime() const { return IsArrangeRankTime(); }
    bool IsEnterWarMapTime() const;
    bool IsAnnounceTime() const;
    bool IsRandomAgainstTime() const;
    bool ChkWarEnableTime(int32_t series) const;
    bool DoChkWarEnableTime(const SLgWarTimeData& begin, const SLgWarTimeData& end) const;
    void DoSetCurSeries(const SLeagueWarStage& stage);
    void BeginAnnounce();
    void EndAnnounce() { m_AnnounceActive = 0; }
    void BeginShowWarRankMsg();
    void EndShowWarRankMsg() { m_RankMsgActive = 0; }
    void DoSignupShowBanner();
    void DoAnnounce();
    void DoShowWarRankMsg();

    // ---- signup, placement, matches, results and queries (zor_leaguewarplace.cpp)
    bool HaveSignupWar(const char* name) const;
    bool RspSignupWar(const char* name, const char* uuid, uint32_t money, uint32_t score, uint32_t svrId,
                      uint32_t signTime);
    bool RspSignupWarEx(const char* name, uint32_t addMoney);
    void ProcRecvWarSignup(const char* uuid, const char* name, int32_t money, int32_t score, const char* playerName,
                           uint32_t svrId, uint32_t isContinue, uint32_t ok);
    void SendSrhWarSignup(SCPlayer* player, int32_t maxCount, int32_t start) const;
    void SendSrhWarRank(SCPlayer* player, int32_t level) const;
    void SendSrhWarAgainst(SCPlayer* player, int32_t level, uint32_t tag) const;
    int32_t GetLgWarLevel(const char* name) const;
    int32_t GetLgWarGroupId(const char* name) const;
    uint32_t GetLgWarMapInstId(const char* name) const;
    int32_t GetLgWarAgainstIdx(const char* name) const;
    bool ChkMatchByeByLgName(const char* name) const;
    bool DoAddWarLg(const char* name, const SLeagueWarCacheData* source, uint32_t level, uint32_t rank,
                    uint32_t score, uint32_t svrId);
    bool DoChgWarLgLvRank(const char* name, uint32_t level, uint32_t rank);
    bool DoExchangeWarLg(const char* a, const char* b);
    bool DoExchangeWarLgByLvRank(uint32_t levelA, uint32_t rankA, uint32_t levelB, uint32_t rankB);
    bool DoRmvWarLgByLvRank(uint32_t level, uint32_t rank);
    bool DoChgWarLgAgainst(const char* name, int32_t against, int32_t side);
    void DoArrangeWarLgAgainst(uint32_t level, uint32_t against);
    void DoClearWarLgAgainst(uint32_t level);
    void DoClearAllWarLgAgainst();
    const char* GetLgNameByLvRank(uint32_t level, uint32_t rank) const;
    const char* GetLgNameByAgainstGroup(uint32_t level, uint32_t against, int32_t side) const;
    void ArrangeWarInfoPre();
    void DoRandomAgainst();
    void ClearWarAgainstInfo();
    void SetWarAgainstInfo(uint32_t series);
    int32_t DoPreChkLgWin(uint32_t level, uint32_t against) const;
    void DoCreateWarMap();
    void SetLgWarWinGroup(const char* name, int32_t winnerValue, int32_t loserValue);
    void DoArrangeRank();
    int32_t GetNewRuleIdx(int32_t position, bool won) const;
    void ArrangeWarInfoFsh();
    void DoFinalArrange() { ArrangeWarInfoFsh(); }
    void OnChangeSeverID(uint32_t oldId, uint32_t newId);

    // ---- saved image, replication and game-master commands (zor_leaguewarimage.cpp)
    void DoLoadWarData();
    void ProcDBLoadWarData(IProcResult* result);
    void ProcDBLoadOfflinemMsg(IProcResult* result);
    bool DoSaveWarData();
    uint32_t SaveToBuff(uint8_t* buffer, uint32_t capacity) const;
    uint32_t LoadFromBuff(const uint8_t* buffer, uint32_t length);
    // The league war message (u16 5, u8 0, u32 n, n compressed bytes) into out; its length, 0
    // when the image or its compressed form does not fit.
    uint32_t BuildSyncMsg(uint8_t* out, uint32_t capacity) const;
    void DoSyncWarData(int32_t child, uint32_t force);
    void OnChildSvrConnect(int32_t child) { DoSyncWarData(child, 1); }
    void ProcessLgWarSaveRsp(const uint8_t* data, uint32_t length);
    void ClearLeagueWarInfo();
    void GMOutputLeagueWarState() const;
    void GMGetLeagueWarInfo() const;
    void GMOutputLeagueWarSingupInfo() const;
    void GMOutputLeagueWarRankInfo() const;
    void GMOutputLeagueWarAgainstInfo() const;
    void GMOutputLeagueWarEnterMemCnt(const char* name) const;
    void GMCreateLeagueWarMap(const char* name);
    void GMFixAgainstWarInfo(uint32_t series);
    void GMFixBeginLeagueWar(uint32_t series);
    void GMSetFixOrderEnable(uint32_t value);

    // ---- state
    uint32_t GetWarState() const { return m_WarState; }
    uint32_t GetWarNextOpState() const { return WarNextOpState; }
    int32_t GetSeriesCurSeries() const { return SeriesCurSeries; }
    uint32_t GetSeriesWarState() const { return SeriesWarState; }
    uint32_t IsLoaded() const { return m_Loaded; }
    uint32_t GetSaveFlag() const { return saveFlag; }
    uint32_t GetSyncFlag() const { return syncFlag; }
    uint8_t GetSyncPending() const { return syncPending; }
    uint32_t GetFixOrderEnable() const { return FixOrderEnable; }
    uint32_t CurFixPassTime = 0;
    const std::map<std::string, SLeagueWarData>& GetRanked() const { return m_Ranked; }
    const std::vector<SLeagueWarCacheData>& GetSignups() const { return m_Signups; }
    const SGroup& GetGroup(uint32_t level) const { return m_Groups[level % kLgWarLevels]; }
    const SBroadcast& GetBroadcast() const { return m_Broadcast; }
    // The center shared slot of the entry counter of a match side (0 A, 1 B).
    static int32_t EnterSlot(uint32_t level, uint32_t against, uint32_t side) {
        return kLgWarEnterSlot0 + int32_t((level * kLgWarAgainsts + against) * 2 + side);
    }

private:
    // A game server of a cross-server group: a mirror that neither runs, marks nor saves.
    static bool IsMirror();
    static bool IsWarSvr();
    void ClearWarData();
    void ClearSignups();
    SLeagueWarData* FindRanked(const char* name);
    const SLeagueWarData* FindRanked(const char* name) const;
    // The global system message of the war (string id, or 0 with a text).
    static void GlobalMsg(uint32_t stringId, const char* text);
    // The match as the tick opens it: a new map 324 instance told to the worlds.
    void OpenWarMap(uint32_t level, uint32_t against);
    void SendAnnounceText(const char* title, uint32_t level, bool ranks);

    std::map<std::string, SLeagueWarData> m_Ranked;
    SGroup m_Groups[kLgWarLevels];
    std::vector<SLeagueWarCacheData> m_Signups;
    std::set<std::string> signedNames;
    uint32_t m_WarState = kFree;
    uint32_t WarNextOpState = 0;
    int32_t SeriesCurSeries = -1;
    uint32_t SeriesWarState = 0;
    uint32_t m_AnnounceIdx = 0, m_AnnounceActive = 0, m_AnnounceTick = 0;
    uint32_t m_RankMsgIdx = 0, m_RankMsgActive = 0, m_RankMsgTick = 0;
    uint32_t m_SyncTick = 0;
    uint32_t saveFlag = 0;
    uint32_t syncFlag = 0;
    uint8_t syncPending = 0;
    uint32_t m_Loaded = 0;
    uint32_t bannerShown = 0;
    SBroadcast m_Broadcast;
    SSnapshot m_Snapshot{};
    std::map<std::string, uint32_t> snapshotLevel;
    uint32_t FixOrderEnable = 0;
};
