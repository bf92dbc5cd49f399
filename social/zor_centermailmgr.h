// SCenterMailMgr: the center's mail module (world message 7, database result 6), published to
// the center scripts as "CMailMgr". It routes the worlds' mail requests to the player's mail
// facet and the procedures' results back, stores system mail and notifies online receivers,
// and counts the money-moving mail calls in flight so that shut-down waits for every one of
// them. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCPlayer;
class SCPlayerMail;

class SCenterMailMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterMailMgr;

    ~SCenterMailMgr() override;

    // Publishes the module as "CMailMgr"; false without a script environment.
    bool Init() override;
    // Done once no money-moving mail call is in flight.
    bool ShutdownLoop() override { return m_InFlight == 0; }
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) override;
    void ProcessDbRet(IProcResult* result) override;

    // The ticket of the next money-moving call; RegImportantOPTicket counts it in flight.
    uint32_t QueryImportantOPTicket() const { return m_Ticket + 1 != 0 ? m_Ticket + 1 : 1; }
    void RegImportantOPTicket(uint32_t ticket) {
        m_Ticket = ticket;
        ++m_InFlight;
    }
    uint32_t GetInFlight() const { return m_InFlight; }

    // ---- system mail
    // Queues one system mail, telling an online receiver unless notify is cleared (a mail
    // written again). A caller that waits for the mail's own answer passes its context: the
    // result then goes to the caller's module, not counted in flight here. A caller that may
    // write the mail again passes its token (0 none): the database stores the mail once.
    bool SysSendMail(const char* receiver, const char* title, const char* content, int32_t mailType,
                     int32_t money, int32_t price, const uint8_t* records, uint32_t recordBytes,
                     const char* sender, int32_t databaseSelector, uint8_t* context = nullptr,
                     uint32_t contextLength = 0, bool notify = true, uint64_t token = 0);
    // The script form: no attachments, the default sender, the main database; 1 or 0.
    int32_t ScriptSysSendMail(const char* receiver, const char* title, const char* content, int32_t mailType,
                              int32_t money, int32_t price);
    bool SysSendMailToAll(const char* title, const char* content, int32_t mailType, int32_t money,
                          int32_t price, const uint8_t* records, uint32_t recordBytes, int32_t lastValue,
                          const char* sender);
    // A new-mail notice to every online player, or to one by role name.
    void NotifyToAll(const char* sender, uint32_t carries, const char* title, uint32_t returned);
    void NotifyToPly(const char* name, const char* sender, uint32_t carries, const char* title,
                     uint32_t returned);
    // World 1 sends a game-master mail ("GM:SendMailToPlayer").
    void SendMailToPlayer(const char* receiver, const char* title, const char* content, int32_t mailType,
                          int32_t money, int32_t price, int32_t genre, int32_t detail, int32_t particular,
                          int32_t level, int32_t count, uint32_t bound, int32_t spare, int32_t lifetime,
                          int32_t databaseSelector);
    // On the war server, the child server of that server id sends the mail
    // ("CMailMgr:SendMailToPlayer"); nothing when no child slot has the id.
    void CrossSendMailToPlayer(int32_t childServerId, const char* receiver, const char* title,
                               const char* content, int32_t mailType, int32_t money, int32_t price,
                               int32_t genre, int32_t detail, int32_t particular, int32_t level,
                               int32_t count, uint32_t bound, int32_t spare, int32_t lifetime);

private:
    // The player of a world request, null when he is not online.
    static SCPlayer* Requester(const uint8_t* data, int32_t length);
    void ProcessReqSendSysMail(uint32_t worldId, const uint8_t* data, int32_t length);
    // The world asks for the player's count of new mails.
    static void ProcessReqNewmail(SCPlayerMail& mail);

    uint32_t m_Ticket = 0;    // the latest ticket handed out
    uint32_t m_InFlight = 0;  // money-moving calls queued and not answered
};

// The center core's module; null without a center core. Center thread.
SCenterMailMgr* SGetCenterMailMgr();
