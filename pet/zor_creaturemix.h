// SCreatureMix: the pet mixing of a world player, a facet of its pet list held by value. A single
// mix breeds two new pets from two of the player's own pets; a twin mix is done with the other
// member of a two-member team on the same world, each side offering one pet and receiving one
// new pet. New pets are not handed over: they are queued in the game database as pending mixes
// (AddCreatureMix) and drawn later by the pet list. Both new pets are made before either is
// queued or the mix item taken. Each receiver keeps what it paid (money, the mix item) until the
// database has answered for its new pets: a pet the database did not store gives back its
// parent's mix count, and a payment none of whose pets was stored is given back whole. When the
// link goes while a pet's call runs, whether it was stored is unknown: the payment waits until
// the database, once it answers again, tells whether the pet's pending mix is there
// (FindCreatureMix, asked again on the player set's pass while it cannot answer). That answer
// holds for good: the database stores nothing for a pet it answered not there, also when the
// pet's queuing call reaches it only afterwards. The take reaches the database only with the
// pets: each queuing call carries the receiver's money and item list as they stand after it,
// and the role's own writes of both wait while a payment does (SWPlayerDBMgr), so that a stop
// at any point leaves either the take and a stored pet or neither.
// The partner's state is changed directly. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "item/zor_itemtemplateid.h"
#include "player/zor_playerfacet.h"
#include "runtime/zor_uuid.h"

class IProcResult;
class SCreature;
class SPlayer;

// Answers of a mix and of its checks (sent to the client).
enum SCreatureMixCode : int32_t {
    creature_mix_ok = 0,
    creature_mix_notoriginal = 1,
    creature_mix_template = 2,
    creature_mix_gender = 3,
    creature_mix_mixtimes = 4,
    creature_mix_level = 5,
    creature_mix_pending = 6,
    creature_mix_money = 10,
    creature_mix_other = 11,
    creature_mix_item = 12,
    creature_mix_overdate = 13,
    creature_mix_partnermoney = 14,
};

// Answers of the twin-mix opening check.
enum SCreatureTwinOpenCode : int32_t {
    creature_twinopen_ok = 0,
    creature_twinopen_team = 1,
    creature_twinopen_range = 2,
    creature_twinopen_world = 4,
};

class SCreatureMix : public SPlayerFacet {
public:
    enum STwinState : int32_t { twin_closed = 0, twin_open = 1, twin_locked = 2, twin_confirmed = 3 };

    bool Init(int32_t playerIndex);
    void Unit() {}

    // ---- checks and making
    int32_t ChkOneCreature(const SCreature* pet) const;
    // A new pet of a's template whose growth is the parents' mean; null when either parent is
    // missing or the pet module cannot make one.
    static SCreature* GenerateMixCreature(const SCreature* a, const SCreature* b);
    static int32_t GetCost();
    SCreature* GetSelCreature() const;
    // Queue pet, bred from parent, for this player or for the partner; on success the parent's
    // mix count goes up, to be given back if the database does not store the pet. payment is
    // the receiver's payment number (from OpenPayment) that the answer settles.
    bool SaveSelfMixCreature(SCreature* parent, const SCreature* pet, uint32_t payment);
    bool SaveTarMixCreature(SCreature* parent, const SCreature* pet, uint32_t payment);

    // ---- opening (the server-driven windows 18 and 19)
    void OpenSingleMix();
    void OpenTwinMix();
    int32_t ChkOpenTwinMix();
    void ProcessDbGetCrtNum(IProcResult* result);
    // The database's answer for one new pet queued for this player.
    void ProcessDbAddMix(IProcResult* result);
    // The database's answer to whether a new pet whose queuing answer was lost is stored.
    void ProcessDbFindMix(IProcResult* result);
    // Asks again, for every new pet whose outcome is unknown, whether it is stored, where the
    // last asking failed; run by the player set's once-a-second pass, also while logging out.
    void RetryFinds();
    void DoOpenSingleMix() const;
    void DoOpenTwinMix();

    // ---- single mix
    void SelfMix(uint32_t id1, uint32_t id2);
    int32_t BeginSelfMix(uint32_t id1, uint32_t id2, uint32_t& failingPet, bool& queued);

    // ---- twin mix
    void ReqChgCreature(uint32_t petId);
    void Lock();
    void TwinMix();
    int32_t BeginTwinMix(int32_t& failingSide, bool& queued);
    void CancelTwinMix();
    void SendToTarget(const SCreature* pet) const;
    void SendSelfLock(int32_t code) const;
    void SendMixErrorCodeToSelf(int32_t code) const;
    void SendMixErrorCodeToTarget(int32_t code) const;

    // The new pet whose mix status is being added, for the status scripts; else null.
    SCreature* GetGeneMixCrt() const { return m_GeneMixCrt; }
    uint32_t GetPartnerId() const { return m_PartnerId; }
    uint32_t GetChosenId() const { return m_ChosenId; }
    // Whether a payment waits for the database's answer; the player's logout waits for it.
    bool IsAwaitingAnswer() const { return !m_Payments.empty(); }
    // Whether a new pet's outcome is unknown: the pending mixes are not drawn meanwhile, so that
    // the finding call sees the pet's pending mix where it was stored.
    bool IsSettling() const;
    int32_t GetTwinState() const { return m_TwinState; }

private:
    SPlayer* Self() const;
    SPlayer* Partner() const;  // the partner on this world, else null
    static SCreatureMix& MixOf(SPlayer& player);
    // Two new pets from the parents, each with the mix status; false (none kept) on failure.
    bool MakeTwo(const SCreature* a, const SCreature* b, SCreature* made[2]);
    static bool QueueMix(SPlayer& receiver, SCreature* parent, const SCreature* pet, uint32_t payment);

    // A new pet queued for a payment, known by its parent (the two parents of a payment differ).
    struct SMixPet {
        uint32_t parentId = 0;  // 0 once the pet is settled
        char uuid[kUUIDTextSize] = {};
        bool unsure = false;  // its answer was lost with the link: the database is asked
        bool asked = false;   // the finding call waits for its answer
    };
    // What one receiver paid for a mix, kept until the database has answered for its pets.
    struct SPayment {
        int32_t money = 0;
        bool hasItem = false;
        SItemTemplateId item;
        int32_t bound = 0;
        int32_t open = 0;     // pets not settled yet
        bool stored = false;  // some pet of the payment is stored
        SMixPet pets[2];      // the pets queued, in order
        int32_t queued = 0;   // the pets noted in pets
    };
    // Keeps a payment for the given count of new pets; its number.
    uint32_t OpenPayment(int32_t money, const SItemTemplateId* item, int32_t bound, int32_t pets);
    // One pet of the payment answered; once all have, a payment with none stored goes back.
    void SettlePayment(uint32_t number, bool stored);
    SMixPet* FindPet(uint32_t payment, uint32_t parentId);
    // One queued pet's outcome known: a pet not stored gives its parent's mix count back.
    void SettlePet(uint32_t payment, uint32_t parentId, bool stored);
    // Queues the call that tells whether the pet's pending mix is stored; false when it cannot.
    bool AskStored(uint32_t payment, const SMixPet& pet) const;
    // The parent and payment of an answer for this player's pets; false when it is not one.
    bool ReadMixContext(IProcResult* result, uint32_t& parentId, uint32_t& payment) const;
    void AddGeneStatus(SCreature* pet);

    uint32_t m_PartnerId = 0;
    uint32_t m_ChosenId = 0;  // the pet offered to a twin mix
    int32_t m_TwinState = twin_closed;
    SCreature* m_GeneMixCrt = nullptr;
    std::map<uint32_t, SPayment> m_Payments;  // by number; settled by the database's answers
    uint32_t m_LastPayment = 0;
};
