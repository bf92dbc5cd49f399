// SCPlayerMail: the mail facet of a center player, a plain member of its record. It turns the
// player's mail requests into the mail procedures with their result contexts, reads their
// results and answers the player's world; it keeps its owner, no mail. Center core thread only.
#pragma once

#include <cstdint>

class IProcResult;
class SCPlayer;

class SCPlayerMail {
public:
    bool Init(SCPlayer* owner) {
        m_Owner = owner;
        return true;
    }
    void Unit() { m_Owner = nullptr; }

    // Each true when the call or message was queued.
    bool DBQueryNewMail();
    bool QueryNewMail() { return DBQueryNewMail(); }
    bool DBFetchMailList(uint8_t page, const char* senderFilter, const char* titleFilter,
                         int32_t leftTimeFilter);
    bool DBFetchMail(uint32_t mailId);
    bool DBSendMail(const char* receiver, const char* title, const uint8_t* content, uint32_t contentLen,
                    const uint8_t* attach, uint32_t attachLen, int32_t money, int32_t price,
                    uint8_t systemFlag);
    bool DBFetchMailMoney(uint32_t mailId);
    bool DBFetchMailPlus(uint32_t mailId, const uint8_t* data, uint32_t length);
    bool DBDelMail(uint32_t mailId);
    bool DBRetrurnMail(uint32_t mailId, uint32_t senderPlayerId, const char* title);

    bool SendEchoResult(int16_t result);
    bool SendNewMailNotify(const char* sender, uint32_t carries, const char* title, uint32_t returned);
    // The result of one of the facet's calls (context [6][sub][u32 player]...).
    void ProcessDBRet(IProcResult* result);

private:
    int32_t DbSelector() const;
    // Sends a center-to-world mail message to the player's world: through the player's path,
    // or straight to the world recorded for him.
    bool ToWorld(const uint8_t* msg, uint32_t length, bool viaPath) const;

    SCPlayer* m_Owner = nullptr;
};

// A mail message to a center player as a system message of type 7; nothing for a null player.
void SCenterSendMailMsg(SCPlayer* player, int32_t index);
