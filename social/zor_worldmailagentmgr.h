// SWorldMailAgentMgr: the world's mail module (client family 20, center message 8), published to
// the world scripts as "MailMgr". It routes the mail requests of the clients and the center's
// answers to the player's mail agent, and sends system mail: attachments made from item
// templates or ready item records, checked by the center's limits, to the center as one
// SendSysMail message; mail to every player goes straight to the database. World core thread
// only.
#pragma once

#include <cstdint>

#include "item/zor_itemtemplateid.h"
#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

struct SItemTransferDataV3;
class SLUUID;

// One attachment to be made from an item template.
struct SSysMailPlusDesc {
    SItemTemplateId templateId;
    int32_t count = 0;
    int32_t bound = 0;     // auto-synced attribute 2
    int32_t lifetime = 0;  // seconds from now; 0 never expires; below 0 the template's
    int32_t attr11 = 0;    // auto-synced attribute 11
    int32_t colour = 0;
    SLUUID* uuid = nullptr;  // carried along, not read
};

class SWorldMailAgentMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldMailAgentMgr;

    ~SWorldMailAgentMgr() override;

    // Publishes the module as "MailMgr"; false without a script environment.
    bool Init() override;
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // ---- system mail; each true when the mail was handed on
    bool SysSendMail(const char* receiver, const char* title, const char* content, int32_t mailType,
                     int32_t money, int32_t price, int32_t plusNum, const SSysMailPlusDesc* pluses,
                     SLUUID** uuidOut, int32_t uuidOutCount, const char* sender, int32_t dbSelector);
    bool SysSendMailPlus(const char* receiver, const char* title, const char* content, int32_t mailType,
                         int32_t money, int32_t price, int32_t genre, int32_t detail, int32_t particular,
                         int32_t level, int32_t count, int32_t bound, int32_t lifetime, int32_t attr11,
                         SLUUID* uuidOut, int32_t reserved, int32_t colour, const char* sender,
                         int32_t dbSelector);
    // Splits a large count over several mails of at most six stacks each.
    bool SysSendMailPlusEx(const char* receiver, const char* title, const char* content, int32_t mailType,
                           int32_t money, int32_t price, int32_t genre, int32_t detail, int32_t particular,
                           int32_t level, int32_t count, int32_t bound, int32_t lifetime, int32_t attr11,
                           SLUUID* uuidOut, int32_t reserved, int32_t colour, const char* sender,
                           int32_t dbSelector);
    // Attaches at most two ready item records.
    bool SysSendMailTransPlus(const char* receiver, const char* title, const char* content, int32_t mailType,
                              int32_t money, int32_t price, int32_t recordCount,
                              const SItemTransferDataV3* records, const char* sender);
    bool SysSendMailPreChk(const char* receiver, const char* title, const char* content, int32_t money,
                           int32_t price, int32_t plusNum);
    bool SysSendMailToAll(const char* title, const char* content, int32_t mailType, int32_t money,
                          int32_t price, int32_t lastValue, int32_t genre, int32_t detail, int32_t particular,
                          int32_t level, int32_t count, int32_t bound, int32_t colour, int32_t lifetime);

    // The script forms: 1 or 0.
    int32_t ScriptSysSendMail(const char* receiver, const char* title, const char* content, int32_t mailType,
                              int32_t money, int32_t price, int32_t plusNum, SSysMailPlusDesc* pluses);
    int32_t ScriptSysSendMailPlus(const char* receiver, const char* title, const char* content,
                                  int32_t mailType, int32_t money, int32_t price, int32_t genre,
                                  int32_t detail, int32_t particular, int32_t level, int32_t count,
                                  int32_t bound, int32_t lifetime);

private:
    // The refusal line of a system mail.
    static bool Refuse(const char* receiver, int32_t plusNum, const char* reason);
    // Queues SendSysMail with records of recordBytes bytes.
    static bool SendSysMailMsg(const char* receiver, const char* title, const char* content, int32_t mailType,
                               int32_t money, int32_t price, const uint8_t* records, uint32_t recordBytes,
                               const char* sender, int32_t dbSelector);
};

// The calling world core's module; null off the world threads.
SWorldMailAgentMgr* SGetWorldMailAgentMgr();

// A mail message (SMailStringResId 0..20) as a system message of type 7 to a valid player.
void SWorldSendMailMsg(int32_t playerIndex, int32_t index);
