// SPlayerTrade: a world player's side of a face-to-face trade with another player of the same
// world core: the state, the partner and where the owner stood when the trade opened. The
// offered items lie in the owner's trade offer room and the offered money is that room's
// money (SPlayerItemList); this object runs the invitation, the locks and confirmations, the
// checks and the exchange, and tells both clients by server-to-client script calls. It owns
// nothing but its fields; the partner is always looked up in the player pool. Called on the
// player's world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "player/zor_playerfacet.h"

class SCreature;
class SRide;
class SPlayer;

// Refusal reasons of an answer (the player_refusetrade_ constants).
enum SPlayerRefuseTrade : int32_t {
    player_refusetrade_syserror = 0,
    player_refusetrade_busy = 1,
    player_refusetrade_refusebyplayer = 2,
    player_refusetrade_refusebysettings = 3,
    player_refusetrade_typenum = 4
};

class SPlayerTrade : public SPlayerFacet {
public:
    enum SState : int32_t { kIdle = 0, kOpen = 1, kLocked = 2, kConfirmed = 3 };

    // Walking further than this from the start position (squared units) ends the trade, and
    // both bodies must be this close for an invitation.
    static constexpr int64_t kMaxDistanceSq = 640000;

    void Init(int32_t playerIndex);
    // A trade still running when the slot is unbound ends, releasing the partner.
    void Unit() {
        Cancel(1);
        SPlayerFacet::Unit();
    }

    // ---- the script API, from the owner's side
    void Request(uint32_t targetPlayerId);
    void Respons(uint32_t askerPlayerId, uint32_t accept, int32_t reason);
    void Cancel(uint32_t reason);
    void MoveMoney(int32_t money);
    void Lock();
    void Unlock();
    void Decide();
    // The tax on the money the owner offers now.
    int32_t CalcTradeTax() const;
    // Pets and mounts into or out of the offer; they do not release the partner's lock.
    void ChgSelfTradeCrt(uint32_t petId, uint32_t add);
    void ChgSelfTradeRide(uint32_t mountId, uint32_t add);

    // ---- other operations
    // The tax formula: 0 below 1, else money x rate / 10000 (64 bits) plus the fixed tax,
    // capped at 2^31 - 1.
    static int32_t CalcTradeTax(int32_t money);
    // The rate in percent.
    static int32_t GetTradeTaxP();
    // The player message a refusal of this reason shows the asker.
    static int32_t RefusalMsg(int32_t reason);
    int32_t GetState() const { return m_State; }
    int32_t GetPartner() const { return m_Partner; }
    // The partner while a trade runs, its slot holds a valid player and that player's trade
    // runs with the owner; else null.
    SPlayer* GetTradeTarget() const;
    // Runs the partner's Unlock while a trade runs: the owner changed its offer.
    void UnlockOpsite();
    // A move of the owner's body: walking away or losing the body ends the trade.
    void OnMove();
    // The checks before an exchange: the partner's pairing, bound items, that each side covers
    // its share of money and tax and ends within 0..2,000,000,000, that each receiver can take
    // every offered item, and the pet and mount lists.
    bool ExchangePrechk() const;
    // Moves money and items for both sides, or nothing: a failed step undoes every step before
    // it exactly.
    bool ExcExchange();
    // The pets of both offers change hands inside the exchange: each side's offered pets are
    // taken out of its list (a changed pet changed back, a soul guard taken in), then each is
    // added to the other side bound; a pet the receiver cannot add goes back to its giver.
    void CacheBothCreature();
    void DoTradeToBothCreature();
    void CleanCacheBothCreature();
    // The mounts of both offers change hands after the pets: each side's offered mounts are
    // taken out of its list, then each is added to the other side unlocked and marked traded;
    // a mount the receiver cannot add goes back to its giver.
    void CacheBothRide();
    void DoTradeToBothRide();
    void ClearCacheBothRide();

private:
    SPlayer* Owner() const;
    // The owner's money after the exchange: item box less its offer and tax, plus the
    // partner's offer (64 bits).
    static int64_t MoneyAfter(SPlayer& self, SPlayer& other);
    // Both bodies on one map and within kMaxDistanceSq.
    static bool Near(SPlayer& a, SPlayer& b);
    void TakeStartPos();
    void Reset();
    // Records a trade action with the text of a player resource string and the other's name.
    void Record(int32_t kind, int32_t stringIndex, const SPlayer& other) const;

    int32_t m_State = kIdle;
    int32_t m_Partner = -1;  // the partner's pool slot, or the slot of the player last asked
    int32_t m_StartX = -1, m_StartY = -1, m_StartZ = -1;
    std::vector<SCreature*> m_OwnCrts;      // own pets in transit, inside one exchange
    std::vector<SCreature*> m_PartnerCrts;  // the partner's pets in transit
    std::vector<SRide*> m_OwnRides;         // own mounts in transit, inside one exchange
    std::vector<SRide*> m_PartnerRides;     // the partner's mounts in transit
};
