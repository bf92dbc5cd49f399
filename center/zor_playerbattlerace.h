// SPlayerBattleRace: the battle race facet of a world player, held by value in its player record.
// The world scripts' requests (Req*) are checked against the shared tournament slots, the settings
// and the player's money, limited to one every 200 ms, and sent to the center object "CBRMgr";
// the center's cost orders are paid here (game or bound money, or premium currency through the
// player's item-bill agent) and confirmed to the center with what was taken, which the center gives
// back when its booking fails; the center's results go to the client as
// script calls; entering and leaving a finals match map counts the player as a spectator. It keeps
// its owner's pool slot, the last request time and, on a child server, the one take of game or
// bound money whose write waits. Player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"
#include "runtime/zor_uuid.h"

class SMap;
class SPlayer;

class SPlayerBattleRace : public SPlayerFacet {
public:
    // Refusal codes of the society messages.
    static constexpr int32_t kResBadArg = 1;
    static constexpr int32_t kResTooFast = 2;
    static constexpr int32_t kResNotOpen = 139;
    static constexpr int32_t kResLowLevel = 140;
    static constexpr int32_t kResNotSignTime = 142;
    static constexpr int32_t kResNotEnterTime = 145;
    static constexpr int32_t kResOpClosed = 146;
    static constexpr int32_t kResRoundAhead = 149;
    static constexpr int32_t kResNotFinals = 153;
    static constexpr int32_t kResNotDrawTime = 155;
    static constexpr int32_t kResNoMoney = 159;
    static constexpr int32_t kResNoPremium = 160;
    static constexpr int32_t kResNoBindMoney = 161;
    static constexpr uint32_t kOpInterval = 200;  // ms between two requests
    static constexpr uint32_t kScoreShop = 67;
    static constexpr uint32_t kSignedRacesTask = 76;
    static constexpr uint32_t kRevivePosTask = 2;
    // Kinds of the premium cost request.
    enum SCostKind : int32_t { kCostFlower = 0, kCostEgg = 1, kCostWager = 2, kCostWatch = 3 };

    void Init(int32_t playerIndex) {
        SPlayerFacet::Init(playerIndex);
        m_LastReqTime = 0;
        m_Take = STake();
    }

    // A take of game or bound money for a paid step on a child server: written with the role's
    // money (SetRoleTopData) as the step's charge under its operation id, in one step, and
    // confirmed to the center only once that write has landed, so that the money is never saved
    // as taken without its charge, nor the charge kept without the money saved as taken.
    struct STake {
        char op[kUUIDTextSize] = {};  // the operation id; empty: no take waits
        int32_t kind = 0;             // brproto::SBRPayKind
        int32_t amount = 0;
        int32_t round = 0, against = 0, group = 0;  // the step's arguments for its confirmation
    };
    // The take whose write waits, carried by every write of the role's money until it lands;
    // null for none.
    const STake* GetTake() const { return m_Take.op[0] != 0 ? &m_Take : nullptr; }
    // The role's money writes have all landed: the waiting take is confirmed to the center.
    void OnMoneySaved();
    // Whether a take waits for its write: the logout waits for it.
    bool IsAwaitingAnswer() const { return GetTake() != nullptr; }

    // ---- requests of the world scripts
    void ReqSignupQulify();
    void ReqPlayerOp(int32_t round, int32_t against, int32_t group, int32_t type, int32_t count);
    void ReqWager(int32_t round, int32_t against, int32_t group, int32_t type, int32_t amount);
    void ReqReceiveWAward(int32_t round, int32_t against);
    void ReqEnterWatch(int32_t against, int32_t type);
    void ReqEnterMatch();
    void ReqDrawLots(uint32_t choice);
    void ReqSrhQulifyRank(int32_t page);
    void ReqSrhPlyOpRank();
    void ReqSrhFinalsAgainst();
    void ReqSrhFinalsRaceInfo(int32_t round, int32_t against);
    void ReqOpenScoreShop();

    // ---- the checks: a refusal code, 0 when the request stands; the Can forms show a refusal
    // to the player when show is non-zero
    int32_t ChkSignupQulify() const;
    int32_t ChkPlayerOp(int32_t round, int32_t against, int32_t group, int32_t type, int32_t count) const;
    int32_t ChkWager(int32_t round, int32_t against, int32_t group, int32_t type, int32_t amount) const;
    int32_t ChkReceiveWAward(int32_t round, int32_t against) const;
    int32_t ChkEnterWatch(int32_t against, int32_t type) const;
    int32_t ChkEnterMatch() const;
    int32_t ChkDrawLots() const;
    bool CanSignupQulify(int32_t show) const;
    bool CanPlayerOp(int32_t round, int32_t against, int32_t group, int32_t type, int32_t count,
                     int32_t show) const;
    bool CanWager(int32_t round, int32_t against, int32_t group, int32_t type, int32_t amount,
                  int32_t show) const;
    bool CanReceiveWAward(int32_t round, int32_t against, int32_t show) const;
    bool CanEnterWatch(int32_t against, int32_t type, int32_t show) const;
    bool CanEnterMatch(int32_t show) const;
    bool CanDrawLots(int32_t show) const;
    // The rate test: false (and nothing changed) within 200 ms of the last passed request.
    bool ChkOpTime();

    // ---- the center's calls, through the world module
    void ProcSignSuc(int32_t races);
    void ExcPlyOpCost(int32_t round, int32_t against, int32_t group, int32_t type, int32_t count);
    void ExcWagerCost(int32_t round, int32_t against, int32_t group, int32_t type, int32_t amount);
    void ExcEnterWCost(int32_t against, int32_t type);
    void ExcReceiveWAward(int32_t vouchers, int32_t bindMoney);
    // The center's give-back of what a paid step took when its booking failed: paid of a money
    // kind (brproto::SBRPayKind), of premium currency bound of it bound. False when it could not
    // be given (the player gone, the money not taken in).
    bool PayBack(int32_t kind, int32_t paid, int32_t bound);
    void ProcPlyOpSuc(int32_t round, int32_t against, int32_t group, int32_t kind, int32_t count);
    void ProcWagerSuc(int32_t round, int32_t against, int32_t group, int32_t currency, int32_t pool);
    void NtyFinalsEnter(int32_t seconds);
    void ProcDLResult(uint32_t value, int32_t result);
    void SyncCurState(int32_t state);
    // The game entry: the client hears a running tournament's state.
    void Online();

    // The item-bill agent's completion of a premium cost request (success non-zero): the
    // confirmation of its kind to the center and the money event. On a child server the payment
    // wrote its charge under its operation id (op) in the same step: the confirmation names it,
    // and the center keeps or gives back that charge.
    void OnIBCostResult(uint32_t success, int32_t cost, int32_t kind, int32_t a, int32_t b, int32_t c,
                        int32_t d, const char* op);

    // ---- spectator counting, on every map entry and exit
    void OnEnterMap(SMap* map);
    void OnLeaveMap(SMap* map);

private:
    SPlayer* Player() const;
    bool Can(int32_t code, int32_t show) const;
    void StartCost(int32_t cost, int32_t kind, int32_t a, int32_t b, int32_t c, int32_t d);
    // The premium payments of a wager and of a watch the center has checked, confirmed to the
    // center by OnIBCostResult once paid.
    void ExcWagerCostResult(int32_t round, int32_t against, int32_t group, int32_t amount);
    void ExcEnterWCostResult(int32_t against, int32_t price);
    // Takes amount of game or bound money (kind) for a wager or a watch seat and confirms it to
    // the center; on a child server through a take written first (one at a time, none once the
    // logout has begun). Money that cannot be confirmed comes back at once.
    void TakeMoney(int32_t kind, int32_t amount, int32_t round, int32_t against, int32_t group);
    // The confirmation of a take of game or bound money, naming op (empty for none); false when
    // it did not reach the center.
    bool ConfirmMoney(const STake& take) const;
    // The watch type of a spectator in a finals match map with its against index; false for a
    // fighter, another template, a missing director or a bad against index (logged unless quiet).
    bool SpectatorOf(SMap* map, bool quiet, uint32_t& against, uint32_t& type) const;

    uint32_t m_LastReqTime = 0;
    STake m_Take;
};
