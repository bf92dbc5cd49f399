// SCenterBattleRaceMgr: the center's battle race module (database id 14, script global "CBRMgr"):
// the weekly tournament of qualifying matches, a draw of lots in the season's last week and three
// finals rounds. It owns the tournament's state machine (state slots 6735..6750 of the shared
// block, read by the worlds without messages), the against table, the qualify sign-ups and the
// finalist records, the saved block of global data slot 3 and the finalists' rows, and answers
// the worlds' and children's requests. A child server of a cross-server group runs no state
// machine and saves nothing. Center core thread only.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "center/zor_battleracedata.h"
#include "center/zor_battleracesigns.h"
#include "center/zor_brpaidwait.h"
#include "center/zor_brticketbook.h"
#include "center/zor_crolebrfinals.h"
#include "runtime/zor_bytecodecfwd.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCPlayer;

class SCenterBattleRaceMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterBattleRaceMgr;

    // Slots of the shared block.
    static constexpr int32_t kSlotState = 6735;
    static constexpr int32_t kSlotSubState = 6736;
    static constexpr int32_t kSlotWindow = 6737;
    static constexpr int32_t kSlotWeek = 6738;
    static constexpr int32_t kSlotRound = 6739;
    static constexpr int32_t kSlotRankTotal = 6740;  // + ranking kind 0 or 1
    static constexpr int32_t kSlotWatchers = 6742;   // + against * 2 + side
    static constexpr int32_t kSlotDebug = 6750;
    enum SState : int32_t { kFree = 0, kQualify = 1, kDrawLots = 2, kFinalsState = 3 };
    enum SSubState : int32_t { kSubNone = 0, kSubOpen = 1, kSubClosed = 2 };
    // Context byte 1 of the module's database calls.
    enum SDbKind : uint8_t {
        kDbLoadBRData = 0,
        kDbSrhBattleRank = 1,
        kDbSrhOpRank = 2,
        kDbChkSignInfo = 3,
        kDbUpdateSignInfo = 4,
        kDbLoadFinalsPlayer = 6,
        kDbChkFinalsWager = 7,
        kDbDoFinalsWager = 8,
        kDbReceiveFinalsWager = 9,
        kDbAwardOpRankPlayer = 10,
        kDbRefreshBattleRank = 11,
        kDbGetBattleRankCnt = 12,
        kDbChkQualifyCnt = 13,
        kDbCrossRankAward = 14,
        kDbLoadPaid = 15,
        kDbSettlePaid = 16,
        kDbLoadTickets = 17,
        kDbSaveTicket = 18,
        kDbLoadPaidMark = 19,
        kDbAddPaid = 20,
        kDbLastKind = kDbAddPaid,
    };
    // Bits of the synchronisation mask.
    static constexpr uint32_t kSyncState = 1;
    static constexpr uint32_t kSyncFinalists = 2;
    static constexpr uint32_t kSyncCleared = 4;
    static constexpr int32_t kSavedSlot = 3;  // the saved block's global record
    static constexpr uint32_t kLoadRetrySeconds = 10;
    static constexpr uint32_t kMaxFinalists = 8;
    // Society messages.
    static constexpr int32_t kMsgFailed = 1;
    static constexpr int32_t kMsgNotOpen = 139;
    static constexpr int32_t kMsgNoRacesLeft = 141;
    static constexpr int32_t kMsgNotSignTime = 142;
    static constexpr int32_t kMsgSigned = 143;
    static constexpr int32_t kMsgNotFinalist = 144;
    static constexpr int32_t kMsgCannotEnter = 145;
    static constexpr int32_t kMsgNoFinalists = 151;
    static constexpr int32_t kMsgNotFinals = 153;
    static constexpr int32_t kMsgNotDrawTime = 155;
    static constexpr int32_t kMsgDrawn = 156;
    static constexpr int32_t kMsgSignCancelled = 157;
    static constexpr int32_t kMsgDecided = 158;
    static constexpr int32_t kMsgOtherSide = 147;
    static constexpr int32_t kMsgSameCurrency = 148;
    static constexpr int32_t kMsgNothingToCollect = 149;
    static constexpr int32_t kMsgCollected = 150;
    static constexpr int32_t kMsgWatchFull = 152;
    static constexpr int32_t kMsgUndecided = 154;
    static constexpr int32_t kMsgOpClosed = 146;
    static constexpr uint32_t kInFlightSeconds = 60;
    // Pages of world module message 17.
    static constexpr uint8_t kWorldModule = uint8_t(zormodule::kBattleRaceMgr.centerId);
    static constexpr uint8_t kPageQualifyRank = 0;
    static constexpr uint8_t kPageFinalsRank = 2;
    static constexpr uint8_t kPageFinalsMatch = 3;
    static constexpr uint32_t kFinalsRankRecord = 49;
    static constexpr uint32_t kFinalsRankMax = 595;
    static constexpr uint32_t kFinalsMatchSize = 52;
    static constexpr uint32_t kQualifyRankRecord = 37;
    static constexpr uint32_t kQualifyRankRows = 13;
    static constexpr uint32_t kWarRankPageMax = 538;
    static constexpr uint16_t kWarRankKind = 6;  // the cross-server battle race message
    static constexpr uint32_t kWorldRankPageMax = 491;
    static constexpr uint32_t kWarOpRankMax = 649;
    static constexpr uint8_t kPageOpRank = 1;
    static constexpr uint32_t kSyncMax = 16395;
    static constexpr uint32_t kFinalistRecord = 133;
    static constexpr const char* kBroadcastLog = "./br_center.log";

    ~SCenterBattleRaceMgr() override;

    // ---- life cycle and the state machine (zor_centerbattleracemgr.cpp)
    bool Init() override;
    void Unit() override;
    void NotifyShutdown() override;
    void ProcessDbRet(IProcResult* result) override;
    void TimeTrigger1FPS();
    void ChgCurState(int32_t state);
    void ChgCurSubState(int32_t subState);
    void OnCurStateChange(int32_t oldState, int32_t newState);
    void OnCurSubStateChange(int32_t oldSub, int32_t newSub);
    void LoadChkBattleRaceState();
    void ProcBroadcastState(int32_t state);
    bool CurIsLastWeek() const;
    int32_t GetCurEnterMemCnt(uint32_t against, uint32_t side) const;
    bool ChkBeginBattleRace() const;
    bool ChkInDrawLotsState() const;
    bool ChkInFinalsState() const;
    bool ChkOutFinalsState() const;
    bool ChkFinalsSort() const;
    void MarkBRSaveDataFlag(uint32_t sync);
    void MarkBRSyncDetailMaskFlag(uint32_t bits);

    // ---- data and persistence (zor_centerbrdata.cpp)
    void DoLoadBattleRaceData();
    uint32_t SaveToBuff(uint8_t* buf, uint32_t capacity) const;
    uint32_t LoadFromBuff(const uint8_t* block, uint32_t length);
    void DoSaveBRData();
    void DoLoadPlayerFinalsData(uint32_t newFinalists);
    // Asks again for the finalists kLoadRetrySeconds after a failed read.
    void RetryLoadPlayerFinalsData();
    void ClearRoleData();
    void DoClearBRFinalsData();
    void DoClearBRWagerData();
    void DoClearBROpRank();
    void OnChangeSeverID(uint32_t oldId, uint32_t newId);
    SCRoleBRFinals* FindRoleByUUID(const char* roleId);
    SBattleRaceSignData* FindSignInfoByUUID(const char* roleId) { return m_Signs.Find(roleId); }
    SBattleRaceAgainstTable& GetAgainstTable() { return m_Against; }

    // ---- qualifying and rankings (zor_centerbrqualify.cpp)
    void RspSignQulify(uint32_t playerId);
    void RmtRspSignQulify(uint32_t svrId, const char* roleId, const char* name, int32_t level, int32_t prof,
                          int32_t sex, int32_t combat);
    void ProcWarPlySignResult(const char* roleId, int32_t races);
    void NotifyCancelSignQ(const char* roleId);
    void SetQualifyWinGroup(const char* winner, const char* loser);
    void RspSrhQR(uint32_t playerId, int32_t kind, int32_t offset);
    void RmtRspSrhQR(uint32_t svrId, const char* roleId, int32_t kind, int32_t offset);
    void ChgCrossBattleScore(const char* roleId, int32_t score);
    void RmtChgCrossBattleScore(const char* roleId, int32_t score);
    void ArrangeBattleRank(int32_t score, int32_t cross, int32_t season);
    void RmtOffUpdatePlyBRInfo(uint32_t svrId, const char* roleId, const char* name, int32_t prof,
                               int32_t sex, int32_t level, int32_t combat);
    // A center player going offline: its base data refreshed and its sign-up dropped (on a
    // child server by asking the war server).
    void OffUpdatePlyBRInfo(uint32_t playerId);
    int32_t DoSignupQualify(uint32_t svrId, const char* roleId, const char* name, int32_t level, int32_t prof,
                            int32_t sex, int32_t combat);
    void DoMatchSignupQualify(const char* roleId);
    void DoClearSignQualify();
    int32_t DoSrhBattleRank(uint32_t svrId, const char* roleId, int32_t kind, int32_t offset);
    void DoRefBattleRank(int32_t kind);
    void DoGetBattleRankCnt(int32_t kind);
    void DoClearBRQualifyRank();
    void SetTotalBattleRankMaxCnt(int32_t kind, int32_t count);
    void DoOffUpdatePlyBRInfo(uint32_t svrId, const char* roleId, const char* name, int32_t prof, int32_t sex,
                              int32_t level, int32_t combat);
    void GainCrossRank();
    // The war server's qualify ranking page for a child from at most 13 rows; its length.
    static uint32_t BuildQualifyRankPage(const char* roleId, uint32_t kind, IProcResult* result,
                                         uint8_t* page);
    size_t GetSignCount() const { return m_Signs.Size(); }

    // ---- draw lots and finals (zor_centerbrfinals.cpp)
    void DoSystemDrawLots();
    void RspDrawLots(uint32_t playerId, int32_t checkOnly);
    void RmtRspDrawLots(uint32_t svrId, const char* roleId, int32_t checkOnly);
    void ProcDrawLotsResult(const char* roleId, int32_t checkOnly, int32_t place);
    int32_t DoDrawLots(uint32_t svrId, const char* roleId, int32_t checkOnly, int32_t& place);
    void DoForceDrawLots();
    void DoCreateFinalsMap();
    int32_t DoPreChkFinalsWin(int32_t round, int32_t against) const;
    void DoNotifyFinalsEnter(int32_t seconds);
    void RspEnterM(uint32_t playerId);
    void RmtRspEnterM(uint32_t svrId, const char* roleId);
    void ProcNtyFinalsEnter(const char* roleId, int32_t seconds);
    int32_t DoEnterMatch(uint32_t svrId, const char* roleId);
    void SetFinalsCombatVal(const char* role1, int32_t combat1, const char* role2, int32_t combat2);
    void SetFinalsWinGroup(int32_t round, const char* winner, int32_t winnerWins, const char* loser,
                           int32_t loserWins);
    void DoArrangeNextAgainst();
    // The next round's position of the winner (win non-zero) or loser of position p; -1 for none.
    static int32_t GetNextAgainstRankIdx(int32_t round, int32_t position, int32_t win);
    void DoFinslsRaceFsh();
    void ProcWarSendFinalsAward(const char* name, int32_t place);
    const char* GetFirstFinalsRoleName();
    void RefFinalsPlyStatue();
    void ProcWarRefFinalsStatus(const char* name, int32_t value);
    void DoArrangeFinalsRank();
    void RspSrhFRI(uint32_t playerId, int32_t round, int32_t against);
    void RspSrhFA(uint32_t playerId);
    void UpdatePlyAgainstData(int32_t round, int32_t against);
    // The pages as the player's world gets them; their length.
    uint32_t BuildFinalsMatchPage(uint32_t playerId, int32_t round, int32_t against, uint8_t* buf);
    uint32_t BuildFinalsRankPage(uint32_t playerId, uint8_t* buf);

    // ---- game-master operations and reports (zor_centerbrgm.cpp)
    void GMOpenBattleRace(uint32_t force, uint32_t clearQualifyRank);
    void GMCloseBattleRace(uint32_t force);
    void GMClearBattleRace(uint32_t finals, uint32_t opRank, uint32_t qualifyRank, uint32_t wagers);
    void GMNtyClearBattleRace(uint32_t finals);
    void GMSetDrawLostResult(const char* roleId, int32_t place);
    void GMSetCurWeek(int32_t week);
    void GMRefreshQualifyRank();
    void GMRefreshPlayerOpRank();
    void GMRefreshBattleRank();
    void GMClearBattleRank();
    void GMForceSyncBRData();
    void GMOutputBattleRaceState();
    void GMOutputBRFinalsPlayer();
    void GMOutputBRAgainstData();
    void OutputDebugBRInfo();
    // The reports' texts.
    std::string BattleRaceStateText() const;
    std::string FinalsPlayerText() const;
    std::string AgainstDataText() const;

    // ---- wagers, flowers and eggs, and watching (zor_centerbrwagers.cpp): a world's request
    // (Rsp*) is decided here (Do*) or, on a child server, forwarded to the war server (Rmt*),
    // which answers the child (ProcWar*, *Result) for the player's world
    void RspChkWager(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t currency,
                     int32_t amount);
    void RmtRspChkWager(uint32_t svrId, const char* roleId, int32_t round, int32_t against, int32_t group,
                        int32_t currency, int32_t amount);
    void ProcWarWagerCost(const char* roleId, int32_t round, int32_t against, int32_t group, int32_t currency,
                          int32_t amount);
    // The confirmations of a paid step carry what the world took (paid, of premium currency
    // bound of it) and, forwarded to the war server, the role's name and the child's ticket of the
    // kept charge: a step whose booking fails gives it back (PayBack); a booked one is confirmed to
    // the child (ProcWarPaidBooked). On a child op names the premium payment whose charge the
    // payment wrote with it (empty for none): keeping the charge takes that row out.
    void RspDoWager(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t currency,
                    int32_t amount, int32_t paid, int32_t bound, const char* op);
    void RmtRspDoWager(uint32_t svrId, const char* roleId, int32_t round, int32_t against, int32_t group,
                       int32_t currency, int32_t amount, int32_t paid, int32_t bound, const char* name,
                       uint32_t ticket = 0);
    void RspDoWagerResult(const char* roleId, int32_t round, int32_t against, int32_t group, int32_t currency,
                          int32_t pool);
    void RspRecWAward(uint32_t playerId, int32_t round, int32_t against);
    void RmtRspRecWAward(uint32_t svrId, const char* roleId, int32_t round, int32_t against);
    void ProcWarRecWAward(const char* roleId, int32_t premium, int32_t bindMoney);
    void RspChkPlyOp(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t kind,
                     int32_t count);
    void RmtRspChkPlyOp(uint32_t svrId, const char* roleId, int32_t round, int32_t against, int32_t group,
                        int32_t kind, int32_t count);
    void ProcWarPlyOpCost(const char* roleId, int32_t round, int32_t against, int32_t group, int32_t kind,
                          int32_t count);
    void RspDoPlyOp(uint32_t playerId, int32_t round, int32_t against, int32_t group, int32_t kind,
                    int32_t count, int32_t paid, int32_t bound, const char* op);
    void RmtRspDoPlyOp(uint32_t svrId, const char* roleId, const char* name, int32_t prof, int32_t level,
                       int32_t round, int32_t against, int32_t group, int32_t kind, int32_t count,
                       int32_t paid, int32_t bound, uint32_t ticket = 0);
    void RspDoPlyOpResult(const char* roleId, int32_t round, int32_t against, int32_t group, int32_t kind,
                          int32_t count);
    void RspSrhOPR(uint32_t playerId);
    void RmtRspSrhOPR(uint32_t svrId, const char* roleId);
    void ProcWarSendOpRankAward(const char* name, int32_t kind, int32_t rank);
    void RspChkEnterW(uint32_t playerId, int32_t against, int32_t group);
    void RmtRspChkEnterW(uint32_t svrId, const char* roleId, int32_t against, int32_t group);
    void ProcWarEnterWCost(const char* roleId, int32_t against, int32_t group);
    void RspDoEnterW(uint32_t playerId, int32_t against, int32_t group, int32_t paid, int32_t bound,
                     const char* op);
    void RmtRspDoEnterW(uint32_t svrId, const char* roleId, int32_t against, int32_t group, int32_t paid,
                        int32_t bound, const char* name, uint32_t ticket = 0);
    // What a player's world took for a paid step: the money kind (brproto::SBRPayKind), the
    // amount and, of premium currency, the bound part.
    struct SPaid {
        int32_t kind = 0, amount = 0, bound = 0;
        uint32_t ticket = 0;  // the child's ticket of the kept charge, on the war server; 0 for none
        // Child: the premium payment's operation id whose charge waits in battle_race_taken; ""
        // for money taken in the world.
        const char* op = "";
    };
    // Gives back what the world of a role took for a paid step whose booking failed, once: the
    // war server through the role's child server; a game or child server to the world of the
    // online player, or, for a player offline, as a command its world runs at the next login.
    void PayBack(uint32_t svrId, const char* roleId, const char* name, const SPaid& paid);
    // Child: the war server's give-back for one of its players. With a ticket it settles that
    // kept charge and gives back what the child kept, once; a ticket no longer kept (settled
    // by an earlier answer) gives nothing. Without one (a stored command run at a
    // login) it gives back the amounts it names.
    void ProcWarPayBack(const char* roleId, const char* name, int32_t kind, int32_t paid, int32_t bound,
                        uint32_t ticket = 0);
    // Child: the war server booked the paid step of a ticket; the kept charge stands. A ticket no
    // longer kept was settled by an earlier answer, which stands; it is logged.
    void ProcWarPaidBooked(const char* roleId, uint32_t ticket);
    // A world could not give a give-back it was sent (its player left meanwhile): it is stored
    // again for the role's next login, so a stored one run at a login is never lost by it.
    void RspPayBackFailed(const char* roleId, const char* name, int32_t kind, int32_t paid, int32_t bound);
    // War server (zor_centerbrtickets.cpp): a child whose wait for the answer on a ticket ended
    // asks to cancel it. A booked ticket is answered booked (ProcWarPaidBooked), one refused or
    // never booked with a give-back of the kept charge (ProcWarPayBack with the ticket), whose
    // booking is refused from now on; a booking still in hand is answered when it ends. The cancel
    // waits until the ticket book is read, its answer until the ticket's record is written.
    void RmtCancelPaid(uint32_t svrId, const char* roleId, uint32_t ticket);
    int32_t DoChkWager(uint32_t svrId, const char* roleId, int32_t round, int32_t against, int32_t group,
                       int32_t currency, int32_t amount);
    int32_t DoWager(uint32_t svrId, const char* roleId, const char* name, int32_t round, int32_t against,
                    int32_t group, int32_t currency, int32_t amount, const SPaid& paid);
    int32_t DoRecWAward(uint32_t svrId, const char* roleId, int32_t round, int32_t against);
    int32_t DoChkPlyOp(int32_t round, int32_t against, int32_t group, int32_t kind, int32_t count);
    int32_t DoPlyOp(uint32_t svrId, const char* roleId, const char* name, int32_t prof, int32_t level,
                    int32_t round, int32_t against, int32_t group, int32_t kind, int32_t count);
    int32_t DoChkEnterWatch(int32_t against, int32_t group) const;
    int32_t DoEnterWatch(uint32_t svrId, const char* roleId, int32_t against, int32_t group);
    // The award of a winning wager of stake with the backed side's pool own and the other's
    // other: stake plus the greater of its share of the other pool and the least win.
    static int32_t WinWagerAward(int64_t stake, int64_t own, int64_t other);
    // The war server's flower and egg ranking page for a child from at most 11 rows of each
    // kind; its length.
    static uint32_t BuildOpRankPage(const char* roleId, IProcResult* result, uint8_t* page);
    void RefreshBattleRaceOpRank();
    void StartOpRankAward();

    // ---- the cross-server push and the war server's pages on a child (zor_centerbrrelay.cpp)
    void SyncBRData();
    void ForceSyncAllData();
    // A child connected to the war server: the full push to its slot.
    void OnChildSvrConnect(int32_t slot);
    // War server: the push of the state block and the finalist records to a child slot (-1 every
    // child); without force only when something changed, without full only what changed.
    void DoSyncBRData(int32_t slot, uint32_t force, uint32_t full);
    // The push into buf of kSyncMax bytes; its length.
    uint32_t BuildSyncData(uint8_t* buf, uint32_t force, uint32_t full);
    static void WriteFinalistRecord(const SCRoleBRFinals& record, SByteWriter& out);
    // Child: a battle race message of the war server (kind 6); a sub byte above 2 is ignored.
    void ProcessWarSvrMsg(const uint8_t* msg, uint32_t length);
    void ProcessWarSvrSyncData(const uint8_t* msg, uint32_t length);
    void ProcessWarSvrSrhBattleRank(const uint8_t* msg, uint32_t length);
    void ProcessWarSvrSrhOpRank(const uint8_t* msg, uint32_t length);

    // A game server of a cross-server group: the war server keeps the tournament's data.
    static bool IsChild();
    uint32_t IsLoaded() const { return m_Loaded; }
    uint32_t GetSaveDirty() const { return m_SaveDirty; }
    uint32_t GetSyncMask() const { return m_SyncMask; }
    uint32_t GetWeekAnchor() const { return m_WeekAnchor; }
    uint32_t GetGMOpenTime() const { return m_GMOpenTime; }
    uint32_t GetGMCloseTime() const { return m_GMCloseTime; }
    const std::map<std::string, SCRoleBRFinals>& GetFinalists() const { return m_Finals; }

private:
    // ---- helpers shared by the module's files
    static bool IsWarSvr();
    SBattleRaceSavedState SavedState() const;
    void ProcessDbLoadBRData(IProcResult* result);
    void ProcessDbLoadFinalsPlayer(IProcResult* result);
    void ProcessDbChkSignInfo(IProcResult* result);
    void ProcessDbUpdateSignInfo(IProcResult* result);
    void ProcessDbSrhBattleRank(IProcResult* result);
    void ProcessDbRefreshBattleRank(IProcResult* result);
    void ProcessDbGetBattleRankCnt(IProcResult* result);
    void ApplyRankCount(IProcResult* result, const char* verb);
    void ProcessDbChkQualifyCnt(IProcResult* result);
    void ProcessDbCrossRankAward(IProcResult* result);
    void ProcessDbChkFinalsWager(IProcResult* result);
    void ProcessDbDoFinalsWager(IProcResult* result);
    void ProcessDbReceiveFinalsWager(IProcResult* result);
    void ProcessDbAwardOpRankPlayer(IProcResult* result);
    void ProcessDbSrhOpRank(IProcResult* result);
    // Child: forwards a paid step's confirmation (call, its arguments, then the kept charge's
    // ticket) to the war server, keeping the charge until the answer. A charge is sent only once
    // its row is written (ProcessDbAddPaid), so a child killed at any point finds every ticket the
    // war server may book among its kept rows; what cannot be kept or sent is given back. False
    // when it was given back at once.
    template <class... A>
    bool ForwardPaid(SCPlayer* p, const SPaid& paid, const char* call, A... args);
    // Child: asks the database to write the row of a kept charge, taking out the payment's row
    // of op (when not empty) in the same step; false when it was not queued.
    bool WritePaidRow(uint32_t ticket, const std::string& op);
    // The answer of that write: a row written sends the held call, one surely not written gives
    // the charge back and sends nothing; an answer lost with the link asks again.
    void ProcessDbAddPaid(IProcResult* result);
    // Child: writes again each second the rows whose answer was lost.
    void RewritePaidRows();
    // Child: asks the war server to cancel the tickets whose wait for its answer has ended; a
    // charge stays kept until the answer (asked again while the link is down).
    void ExpirePaidWaits();
    // Child: takes out the kept charge of a ticket and drops its row; false when none is kept.
    bool TakePaid(uint32_t ticket, const char* roleId, SBRPaidWait::SCharge& out);
    // Child: takes out the kept charge of a ticket and gives it back: its row becomes the role's
    // stored give-back command in one database step, run at once for a role online, else at its
    // next login. False when none is kept.
    bool GiveBackPaid(uint32_t ticket, const char* roleId);
    // Child: gives back a charge not kept under a ticket: money taken in the world at once
    // (PayBack), a premium payment's row of paid.op as the role's stored give-back command in one
    // database step (a step not queued leaves the row, kept at the next start).
    void GiveBackUnkept(const char* roleId, const char* name, const SPaid& paid);
    // Queues the database step that turns the charge of a ticket, or of a payment's row of op,
    // into the role's stored give-back command; false when it was not queued.
    bool SettlePaid(uint32_t ticket, const SBRPaidWait::SCharge& kept, const std::string& op);
    // The answer of that step: a failed one keeps the charge again, asked about at once.
    void ProcessDbSettlePaid(IProcResult* result);
    // Stores the give-back for a role as the command its center runs at the next login.
    static void StorePayBack(const char* roleId, const char* name, const SPaid& paid);
    // Child: reads back, after its ticket mark, the charges kept before a restart; they are due
    // at once. Tickets are handed out after the mark, the highest one handed out before.
    void DoLoadPaid();
    void ProcessDbLoadPaidMark(IProcResult* result);
    void ProcessDbLoadPaid(IProcResult* result);
    // Child: the war server's link is up and registered there, so a call sent now is heard.
    static bool ParentLinked();
    // ---- the war server's ticket book in its database (zor_centerbrtickets.cpp)
    // War server: a child's booking of a ticket arrives; false when the ticket was cancelled or
    // booked before, or the book is not read yet, whose booking is then dropped.
    bool BeginPaid(uint32_t svrId, const char* roleId, uint32_t ticket);
    // War server: tells the child of svrId that the paid step of its ticket is booked.
    void ConfirmPaid(uint32_t svrId, const char* roleId, uint32_t ticket);
    // War server: the booking of a paid step failed; the child of svrId gives back the charge.
    void RefusePaid(uint32_t svrId, const char* roleId, const char* name, const SPaid& paid);
    // War server: answers a child's cancel of a ticket from the book, once it is read.
    void AnswerCancel(uint32_t svrId, const std::string& roleId, uint32_t ticket);
    // War server: writes the record of a ticket as it stands, then sends answer (may be empty).
    void SaveTicket(uint32_t svrId, uint32_t ticket, SBRTicketBook::SAnswer answer);
    void ProcessDbSaveTicket(IProcResult* result);
    // War server: reads the ticket book; asked again kLoadRetrySeconds after a failure.
    void DoLoadTickets();
    void ProcessDbLoadTickets(IProcResult* result);
    // War server: forgets the records a day old, in the book and in the table.
    void ForgetTickets();
    // War server: a child's call over its link for a role; the slot and its server id.
    static bool FromChildLink(const char* roleId, int32_t& slot, uint32_t& svrId);
    // The role's finals record of group index 0 or 1 of a match; null when none.
    SCRoleBRFinals* BackedRole(int32_t round, int32_t against, int32_t group);
    // Mend: one wager check and one award collect per role and match at a time; false while
    // one of that kind is in flight (a check holds until its wager is placed, at most 60 s).
    bool BeginInFlight(uint8_t kind, const char* roleId, int32_t round, int32_t against);
    void EndInFlight(uint8_t kind, const char* roleId, int32_t round, int32_t against);
    void ActiveNormalBattle();
    void ActiveFreeState();
    void ActiveChkCurWeek();
    void ActiveQualifyState();
    void ActiveDrawLotsState();
    void ActiveFinalsState();
    void DoChkNotifyFinalsEnter();
    // The finals entry notices with the seconds until the round's begin time; false when that
    // time does not parse.
    bool RoundBeginLeft(int32_t round, int64_t& left) const;
    void Banner(int32_t stringId, const char* text1);
    // A society message to a player of this center, or through its child server on the war server.
    void TellPlayer(uint32_t svrId, const char* roleId, int32_t code);
    // The child slot of a server id on the war server, -1 for none.
    static int32_t ChildOf(uint32_t svrId);
    // The slot of the child whose call is running and the server id it has; false off a link call.
    static bool CallerChild(int32_t& slot, uint32_t& svrId);
    // An award item mail by role name (on the war server through the role's child server).
    void MailAward(uint32_t svrId, const char* name, const char* item, int32_t text1, int32_t text2,
                   uint32_t bound, int32_t count = 1);

    uint32_t m_Tick = 0;
    int32_t m_NoticeCounter = -1;
    uint32_t m_Loaded = 0;
    uint32_t m_LoadFailedAt = 0;  // when a read of the saved block failed; asked again 10 s later
    // When a read of the finalists failed (asked again 10 s later, with the new-finalists flag it
    // had): until it is read, the server and its children hold no finalists.
    uint32_t m_FinalsFailedAt = 0;
    uint32_t m_FinalsRetryNew = 0;
    uint32_t m_ClearQualifyRank = 1;
    uint32_t m_SaveDirty = 0;
    uint32_t m_SyncDirty = 0;
    uint32_t m_SyncMask = 0;
    uint32_t m_WeekAnchor = 0;
    uint32_t m_GMOpenTime = 0;
    uint32_t m_GMCloseTime = 0;
    SBattleRaceAgainstTable m_Against;
    SBattleRaceSignTable m_Signs;
    std::map<std::string, SCRoleBRFinals> m_Finals;  // by role UUID text, byte order
    SBRPaidWait m_PaidWait;     // child: charges forwarded to the war server, until its answer
    uint32_t m_PaidLoadAt = 0;  // child: the tick at which the kept charges are read (again); 0 read
    // Child: the ticket mark and the kept charges are read back; no paid step is kept before.
    bool m_PaidLoaded = false;
    // Child: a paid step's packed call to the war server, held until its charge's row is written.
    struct SPaidSend {
        std::vector<uint8_t> call;
        bool asking = true;   // a write of the row waits for its answer
        bool unsure = false;  // an answer was lost with the link: the row may be written already
        std::string op;       // the premium payment's row the write takes out, or empty
    };
    std::map<uint32_t, SPaidSend> m_PaidSends;  // by ticket
    SBRTicketBook m_Tickets;                    // war server: its children's tickets, booked or not
    // War server: the tick at which the ticket book is read again; 0 none.
    uint32_t m_TicketLoadAt = 0;
    char m_Champion[SCRoleBRFinals::kNameSize] = {};
    std::map<std::string, uint32_t> m_InFlight;  // kind, role, round, against -> since when
    using SWarHandler = void (SCenterBattleRaceMgr::*)(const uint8_t*, uint32_t);
    static const SWarHandler m_WarSvrProtocolProcess[3];
};

// The center core's module; null without a center core. Center thread.
SCenterBattleRaceMgr* SGetCenterBattleRaceMgr();
