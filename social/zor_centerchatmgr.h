// SCenterChatMgr: the center's chat module (world message 4), published to the center scripts as
// "CChatMgr". It takes the chat the worlds forward, decides who receives it and sends it once
// to each world that hosts a receiver; it logs room chat by its spy level, stores private
// messages for offline players, and shows system messages and banners to all worlds, to one
// player, a team or a league, and across servers. Center core thread only.
#pragma once

#include <cstdint>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"

class SCPlayer;
class SCTeam;

class SCenterChatMgr : public ICenterLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SCenterModuleIds kIds = zormodule::kCenterChatMgr;

    ~SCenterChatMgr() override;

    // Publishes the module as "CChatMgr", registers its once-a-second check, turns the global
    // room on and sets spy level 1; false when a step fails.
    bool Init() override;
    // The once-a-second check: chat keeps nothing that ages, so it has nothing to clean.
    void ChkClean() {}
    static void ChkCleanInvoker(void* module) { static_cast<SCenterChatMgr*>(module)->ChkClean(); }
    // League chat sent by a league itself rather than by a member: it reaches no one.
    void ChatInLeagueByLg() {}
    void ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) override;

    void ChgSpyLv(int32_t level) { m_SpyLevel = level; }
    int32_t GetSpyLv() const { return m_SpyLevel; }

    // ---- room chat
    void ChatInGlobal(uint32_t playerId, const char* text);
    void ChatInSpeaker(uint32_t playerId, const char* text, uint32_t speakerType);
    void ChatInTeam(uint32_t playerId, const char* text);
    void ChatInLeague(uint32_t playerId, const char* text);
    void CustomChatInGlobal(const char* name, const char* text);

    // ---- private chat
    void PrivateChat(uint32_t senderId, const char* target, const char* text);
    // The echo of a private message to its sender; the target's profession goes with it.
    void ToSenderP2PMsg(SCPlayer* sender, const char* target, const char* text, int32_t prof);
    // A stored private message delivered to its receiver at his next login; true once it was
    // handed to the receiver's world.
    bool PrivateOflMsgTo(const char* senderName, SCPlayer* receiver, const char* text, uint32_t sendTime);
    // Stores a private message for an offline target.
    bool ReqSendOflMsg(SCPlayer* sender, const char* target, const char* text);

    // ---- system messages
    // A Sys message for everyone of a world into buf (room 13 + 256 bytes); its length or 0.
    uint32_t FillSysIDPack(uint32_t id, uint32_t code, uint32_t type, uint8_t* buf, uint32_t room);
    uint32_t FillSysMsgPack(const char* text, uint32_t code, uint32_t type, uint8_t* buf, uint32_t room);
    void SysMsgIDToAll(uint32_t id, uint32_t code, uint32_t type);
    void SysMsgToAll(const char* text, uint32_t code, uint32_t type);
    // Each member of the team gets the message on his own world.
    void SysMsgToTeam(SCTeam* team, const char* text, uint32_t code, uint32_t type);
    void SysMsgIDToTeam(SCTeam* team, uint32_t id, uint32_t code, uint32_t type);
    void SysMsgToLeague(const char* league, const char* text, uint32_t code, uint32_t type);
    void SysMsgToPlayer(const char* name, const char* text, uint32_t code, uint32_t type, uint32_t option);
    void SysMsgToPlayerByID(uint32_t playerId, const char* text, uint32_t code, uint32_t type,
                            uint32_t option);
    void SysMsgToPlayerByUUID(const char* uuid, const char* text, uint32_t code, uint32_t type,
                              uint32_t option);
    void PlayerMsg(uint32_t playerId, uint32_t id, uint32_t showMs, int32_t display, const char* text1,
                   const char* text2);
    // "ChatMgr:GMsg" with these values to every world.
    void GlobalMsg(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* text1, const char* text2,
                   const char* text3, const char* text4, int32_t firstFlag, int32_t secondFlag,
                   uint32_t param, int32_t display, int32_t option);
    // GlobalMsg; on a war server also to each connected child server.
    void CrossSvrMsg(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* text1, const char* text2,
                     const char* text3, const char* text4, int32_t firstFlag, int32_t secondFlag,
                     uint32_t param, int32_t display, int32_t option);
    void ShowBannerToAll(uint32_t id, uint32_t showSeconds, uint32_t bannerParam, const char* text1,
                         const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                         int32_t secondFlag = 1);
    // "ChatMgr:LgMsg" to every world for a league that exists and is founded.
    void LeagueMsg(const char* league, uint32_t id, uint32_t showMs, int32_t display, const char* t1,
                   const char* t2, const char* t3, const char* t4, const char* t5, const char* t6,
                   const char* t7);
    // The same for the league of that name.
    void LeagueMsgByName(const char* name, uint32_t id, uint32_t showMs, int32_t display, const char* t1,
                         const char* t2, const char* t3, const char* t4, const char* t5, const char* t6,
                         const char* t7);

    // ---- across servers
    void SysMsgToPlayerSvrByID(int32_t svrId, uint32_t playerId, const char* text, uint32_t code,
                               uint32_t type, uint32_t option);
    void CrossSysMsgToPlayerSvrByID(int32_t svrId, uint32_t playerId, const char* text, uint32_t code,
                                    uint32_t type, uint32_t option);
    // A system message to a player of the connected child slot child, by name, UUID or id.
    void SysMsgToChildSvrPlayer(int32_t child, const char* roleName, const char* text, uint32_t code,
                                uint32_t type, uint32_t option);
    void SysMsgToChildSvrPlayerByUUID(int32_t child, const char* uuid, const char* text, uint32_t code,
                                      uint32_t type, uint32_t option);
    void SysMsgToChildSvrPlayerByID(int32_t child, uint32_t playerId, const char* text, uint32_t code,
                                    uint32_t type, uint32_t option);

    const char* GetPlayerLinkStr(const char* roleName);

private:
    void ProcessRoomChat(uint32_t worldId, const uint8_t* data, int32_t length);
    void ProcessPrivateChat(uint32_t worldId, const uint8_t* data, int32_t length);
    void ProcessSysChat(uint32_t worldId, const uint8_t* data, int32_t length);
    void ProcessPrivateTyping(uint32_t worldId, const uint8_t* data, int32_t length);
    // Global (sub 0) of a sender to every world.
    void SendGlobal(uint8_t flags, const char* name, const char* text);
    // A Private message to the world of receiver.
    bool SendPrivate(SCPlayer& receiver, uint8_t flags, uint32_t time, const char* name, const char* text);

    int32_t m_SpyLevel = 1;
    char m_Link[1024] = {};
};

// The center core's module; null without a center core. Center thread.
SCenterChatMgr* SGetCenterChatMgr();

// A society result code as a system message of type 11 to the player's world.
void SCenterSendSocietyMsg(SCPlayer* player, int32_t code, int32_t option);
