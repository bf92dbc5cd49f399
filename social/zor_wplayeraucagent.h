// SWPlayerAucAgent: a world player's side of the center auction, a facet of its player record held by
// value. It checks the player's auction requests (client family 21) against the bag and the money,
// charges the listing fees, takes an item out of the bag when it is put up for sale, forwards the
// requests to the center auction, carries out the center's demands to take money or items when a deal
// is settled, and keeps the last sale and request searches for the refresh after a successful
// operation. It never keeps a pending deal. Called on the player's world core thread only.
#pragma once

#include <cstdint>

#include "player/zor_playerfacet.h"
#include "social/zor_aucproto.h"

class SPlayer;

class SWPlayerAucAgent : public SPlayerFacet {
public:
    static constexpr uint32_t kOpIntervalMs = 200;
    static constexpr int64_t kPriceMax = 100000000;
    static constexpr int64_t kSalePriceMax = 99999999;

    void Init(int32_t playerIndex);

    // The client's requests, each the whole family-21 packet.
    void ProcessSearch(const uint8_t* data, int32_t length);
    void ProcessSell(const uint8_t* data, int32_t length);
    void ProcessBuy(const uint8_t* data, int32_t length);
    void ProcessCompete(const uint8_t* data, int32_t length);
    void ProcessCancel(const uint8_t* data, int32_t length);
    void ProcessReqSearch(const uint8_t* data, int32_t length);
    void ProcessReq(const uint8_t* data, int32_t length);
    void ProcessReqSell(const uint8_t* data, int32_t length);
    void ProcessReqLock(const uint8_t* data, int32_t length);
    void ProcessReqUnlock(const uint8_t* data, int32_t length);
    void ProcessCancelReq(const uint8_t* data, int32_t length);

    // The center's messages about the player, each the whole module-9 message.
    void ProcessCenterOPResult(const uint8_t* data, int32_t length);
    void ProcessCenterSearchRet(const uint8_t* data, int32_t length);
    void ProcessCenterReqSearchRet(const uint8_t* data, int32_t length);
    void ProcessCenterReqDecMoney(const uint8_t* data, int32_t length);
    void ProcessCenterReqDecItem(const uint8_t* data, int32_t length);

    // Accepts a request more than 200 ms after the stored time stamp, then stores now.
    bool ChkOpTime();
    int32_t GetSearchPage() const { return m_SearchPage; }
    int32_t GetReqSearchPage() const { return m_ReqSearchPage; }

private:
    SPlayer* Owner() const;
    // The player when its current server window is the auction; null otherwise.
    SPlayer* AtAuction() const;
    // True on the cross-server war server, after telling the player (society message 129).
    bool WarServer() const;
    bool ToCenter(const uint8_t* msg, size_t length) const;
    void Msg(int32_t index) const;
    void SendSearch();
    void SendReqSearch();
    // Answers a take-items demand with the result and the record (zeros on failure).
    void ItemDecRet(SPlayer* player, bool taken, const uint8_t* record);

    uint32_t m_OpTime = 0;
    uint8_t m_SearchCriteria[aucproto::kSearchCriteria] = {};
    uint8_t m_SearchOptions[aucproto::kOptionBytes] = {};
    int32_t m_SearchPage = -1;
    uint8_t m_ReqSearchCriteria[aucproto::kReqSearchCriteria] = {};
    uint8_t m_ReqSearchOptions[aucproto::kOptionBytes] = {};
    int32_t m_ReqSearchPage = -1;
};

// Auction message index 0..30 to a valid player (message domain 8); string id 0 above 30.
void SWorldSendAucMsg(int32_t playerIndex, int32_t index);
