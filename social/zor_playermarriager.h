// SPlayerMarriager: the marriage of a world player, a facet of its player record held by value. It
// asks the center to engage the pair, records and answers a proposal, starts and pays the wedding
// that the wedding NPC's AI script plays, sends a guest's wedding gift by mail, asks for, cancels and
// forces the divorce, and answers whether the couple's instance experience bonus applies. The pair's
// appellation and the divorce timer are the center's; the partner's name comes from the friend agent
// and the couple state from the player's shared integer 7. Called on the player's world core thread
// only.
#pragma once

#include <cstdint>
#include <vector>


class SNpc;
class SPlayer;

class SPlayerMarriager {
public:
    // The proposal states.
    enum SProposal : uint32_t { kProposalNone = 0, kProposalSent = 1, kProposalReceived = 2 };
    static constexpr uint32_t kProposalLapseSec = 61;
    static constexpr uint32_t kMaxGiftItems = 2;
    static constexpr uint32_t kFilmMsgLen = 1024;
    static constexpr uint32_t kNameLen = 17;
    // Global function switches: marriage and the wedding discount.
    static constexpr uint32_t kMarriageSwitch = 10;
    static constexpr uint32_t kMarrySaleSwitch = 2;
    // Statuses: the divorce request; the one a married player needs for the instance bonus.
    static constexpr uint32_t kDivorceStatus = 4304;
    static constexpr uint32_t kCoupleStatus = 4316;
    // Task value 1 bit 24: the last wedding was a luxury one (type 1).
    static constexpr uint32_t kTaskLuxury = 1;
    static constexpr uint32_t kTaskLuxuryBit = 24;

    SPlayerMarriager() { m_GiftItems.reserve(kMaxGiftItems); }
    void Init(int32_t playerIndex);
    void Unit() { m_PlayerIndex = -1; }
    // Once a second: a proposal 61 seconds old lapses.
    void Active();

    // ---- costs and queries
    // Engagement request kind 0..3; 0x7FFFFFFF above 3.
    int32_t GetReqCostMoney(uint32_t kind) const;
    int32_t GetReqCostIB(uint32_t kind) const;
    int32_t GetWeddingGoldCost(int32_t type) const;
    int32_t GetWeddingIBCost(int32_t type) const;
    int32_t GetLuxuryWeddingDisCount() const;
    int32_t GetSceneEFCostMoney() const;
    int32_t GetSceneEFCostIB() const;
    int32_t GetScreenEfCostMoney(int32_t world) const;
    int32_t GetScreenEFCostIB(int32_t world) const;
    // Percent of instance experience added: wedding_instance_exp0, or _exp1 after a luxury wedding.
    int32_t GetWeddingInstanceExp(int32_t luxury) const;
    // Shared integer 7: 0 none, 1..3 engaged, 4..6 married (2, 5 this player asked for the divorce,
    // 3, 6 the partner did); -1 for an invalid player.
    int32_t GetMarriageState() const;
    int32_t HasCouple() const;
    int32_t CanReqMarriage(uint32_t playerId) const;
    SPlayer* FindCoupleFromTeam() const;
    int32_t CanWedding() const;
    int32_t IsCoupleAround() const;
    int32_t ChkIsLuxuryWedding() const;
    bool ChkExtraInstanceExp() const;
    bool ChkMarriageCost(int32_t money, int32_t itemBill) const;
    // The partner's role name; empty without one.
    const char* GetSpouseName() const;

    // ---- engagement and proposal
    void ReqEngage();
    void ReqAcceptMarrage(int32_t accept);
    // The proposal record, run when a marriage payment of kind 5 succeeded.
    void DoReqMarriage(uint32_t playerId, int32_t kind);

    // ---- wedding
    void ReqStartWedding(int32_t type);
    void DoChoiceWedding(int32_t type);
    void DoChoiceWedding(int32_t aiInt0, int32_t aiInt1, int32_t aiInt2);
    void PlayMovieInLocal(int32_t type, uint32_t partnerId);
    void PlayMovieTest(int32_t type);

    // ---- wedding gifts
    int32_t OpenWeddingGiftChoice();
    void PushItem(uint32_t itemId);
    void PopItem(uint32_t itemId);
    void ClearWeddingGift() { m_GiftItems.clear(); }
    void RspSendGift(const char* text, uint32_t money);
    const std::vector<uint32_t>& GetGiftItems() const { return m_GiftItems; }

    // ---- divorce
    void ReqDivorce();
    void ReqCancelDivorce();
    void ReqDivorceByForce();
    void Divorce();

    // Kept for the scripts' names; they do nothing.
    void ReqMarriage(uint32_t /*playerId*/, int32_t /*kind*/) {}
    void ChoiceWedding(int32_t /*a*/, int32_t /*b*/, int32_t /*c*/) {}
    void WeddingGift(int32_t /*kind*/, const char* /*name*/) {}
    void DoWeddingGift(uint32_t /*a*/, int32_t /*b*/) {}
    int32_t OpenWeedingChoice(SNpc* /*npc*/) { return 0; }

    uint32_t GetProposalState() const { return m_ProposalState; }

private:
    SPlayer* Owner() const;
    // The partner when it is on this world.
    SPlayer* Partner() const;
    // The wedding NPC by the stored id, or null.
    static SNpc* FindNpc(uint32_t id);

    uint32_t m_ProposalState = kProposalNone;
    uint32_t m_ProposalTimeOrId = 0;
    char m_ProposerName[kNameLen] = {};
    uint32_t m_AnswerTime = 0;
    uint32_t m_WeddingNpcId = 0;
    uint8_t m_FilmMsg[kFilmMsgLen] = {};
    int32_t m_PlayerIndex = -1;
    std::vector<uint32_t> m_GiftItems;
};
