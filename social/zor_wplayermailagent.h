// SWPlayerMailAgent: the mail facet of a world player, held by value in its record. It caches
// the page of the mailbox the client sees and the opened mail with its attachments, checks and
// charges every mail request, runs the two-phase money and item operations with the center
// (one pending at a time, holding the player's logout counter) and answers the client
// (family 130). Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <vector>

#include "item/zor_itemtranshelper.h"
#include "player/zor_playerfacet.h"
#include "social/zor_maillistrecord.h"
#include "social/zor_mailsizes.h"

class SPlayer;

class SWPlayerMailAgent : public SPlayerFacet {
public:
    // The pending operation.
    enum : int32_t {
        kPendNone = 0,
        kPendMoney = 1,
        kPendPlus = 2,
        kPendSend = 3,
        kPendDelete = 4,
        kPendReturn = 5
    };

    void Init(int32_t playerIndex);
    void Unit();
    // The mail window closed: the cache is emptied and no mail stays open.
    void Close() { ClearCache(); }
    void ClearCache();
    void CloseCurMail() { m_OpenIndex = -1; }
    // The index of the mail in the list cache, -1 when not there.
    int32_t FindInListCache(uint32_t mailId) const;
    int32_t GetPending() const { return m_Pending; }

    // ---- client requests (family 20), each of the exact length checked by the module
    void ProcessReqFetchMailList(const uint8_t* data, int32_t length);
    void ProcessReqFetchMail(const uint8_t* data, int32_t length);
    void ProcessReqFetchMoney(const uint8_t* data, int32_t length);
    void ProcessReqFetchPlus(const uint8_t* data, int32_t length);
    void ProcessReqDelMail(const uint8_t* data, int32_t length);
    void ProcessReqReturnMail(const uint8_t* data, int32_t length);
    void ProcessReqSendMail(const uint8_t* data, int32_t length);
    // The client's new-mail request is accepted and answered by nothing: the count comes from
    // the center when mail arrives.
    void ProcessReqNewmail(const uint8_t*, int32_t) {}

    // ---- center messages (module 8)
    void ProcessNewMailCount(const uint8_t* data, int32_t length);
    void ProcessNewMailNotify(const uint8_t* data, int32_t length);
    void ProcessEchoResult(const uint8_t* data, int32_t length);
    void ProcessMailList(const uint8_t* data, int32_t length);
    void ProcessMailFetch(const uint8_t* data, int32_t length);

    // Client message 1: a new mail arrived (flags bit 0 returned, high nibble carries goods).
    bool SendNewmailNotify(uint8_t flags, const char* sender, const char* title);
    bool ReqNewmailCount();
    bool ReqFetchListToCenter(uint8_t page, uint8_t flags, const char* text);
    bool SendCurMailToClient();
    // The price paid for a mail goes to its sender as a mail of money.
    bool SendMoneyMail(const char* receiver, int32_t amount, const char* title);
    // Sets version 3 on attachment blocks stored with an older record version.
    static void OnErrorData(uint8_t* data, uint32_t length);
    // The system mail of the script: mail type 0 from the player's role name.
    void SendMailPlus(const char* receiver, const char* title, const char* content, int32_t money,
                      int32_t price, int32_t genre, int32_t detail, int32_t particular, int32_t level,
                      int32_t count, int32_t bound, int32_t lifetime);

    // The completions of the center's answer.
    void OnEchoFetchMoney(int32_t result);
    void OnEchoFetchPlus(int32_t result);
    void OnEchoSend(int32_t result);
    void OnEchoDel(int32_t result);
    void OnEchoReturn(int32_t result);

private:
    SPlayer* Owner() const;
    // At least 101 ms since the last accepted operation; then now is the last.
    bool ChkOpTime();
    void Msg(int32_t index) const;
    // Sends a request of the mail channel with the player id; false when not queued.
    bool ToCenter(uint8_t sub, const uint8_t* body, size_t length);
    // Takes a price from the bag money with its statistics and money event.
    bool PayPrice(SPlayer& player, int32_t price, const char* sender);
    void GiveBack(SPlayer& player, int32_t amount, const char* what);
    // Raises the logout counter and marks the pending operation.
    void Begin(int32_t pending);
    void End();

    struct SPendFetch {
        uint32_t mailId = 0;
        int32_t paid = 0;
        int32_t money = 0;
        SItemTransferDataV3 record = {};
        int32_t index = -1;
        int32_t place = -1, x = -1, y = -1;
        char sender[mailproto::kNameField] = {};
        char title[mailproto::kTitleField] = {};
    };
    struct SPendSend {
        int32_t tax = 0;
        int64_t total = 0;
        int32_t postage = 0;
        SItemTransferDataV3 records[mailproto::kPlusMax] = {};
        int32_t count = 0;
        char receiver[mailproto::kNameField] = {};
    };

    uint32_t m_LastOpTime = 0;
    std::vector<mailproto::SMailBasicDesc> m_List;
    int32_t m_OpenIndex = -1;
    char m_Content[mailproto::kContentMax] = {};
    SItemTransferDataV3 m_Plus[mailproto::kPlusMax] = {};
    int32_t m_PlusCount = 0;
    int32_t m_Pending = kPendNone;
    SPendFetch m_Fetch;
    SPendSend m_Send;
};
