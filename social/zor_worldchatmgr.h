// SWorldChatMgr: the world's chat module (client family 18, center message 5), published to
// the world scripts as "ChatMgr". It packs every chat packet (family 126) in its one packet
// buffer, shows system messages, banners and chat to one player, a map, this world or, through
// the center, every world, takes the players' chat requests and hands what spans worlds to the
// center, and formats link texts in its one link buffer. A packet is valid until the next Pack
// call, a link until the next link call. World core thread only.
#pragma once

#include <cstdint>
#include <span>

#include "server/zor_logicmodule.h"
#include "server/zor_moduleids.h"
#include "social/zor_chatproto.h"

class SPlayer;
class SItem;
class SCreature;
class SRide;

using SChatPacket = std::span<const uint8_t>;

class SWorldChatMgr : public IWorldLogicModule {
public:
    // Its routing ids, defined by the module list.
    static constexpr SWorldModuleIds kIds = zormodule::kWorldChatMgr;

    ~SWorldChatMgr() override;

    // Publishes the module as "ChatMgr"; false without a script environment.
    bool Init() override;
    void ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) override;
    void ProcessCenterMsg(const uint8_t* data, int32_t length) override;

    // ---- packers: the packet in the module's buffer, empty when an argument is missing or it
    // does not fit.
    SChatPacket PackSysMsgID(uint32_t type, uint32_t code, uint32_t id, uint32_t param, uint32_t showMs,
                             int32_t display, int32_t option, const char* const (&args)[4]);
    // A literal text of 1 to 255 characters.
    SChatPacket PackSysMsg(uint32_t type, uint32_t code, int32_t option, const char* text);
    SChatPacket PackNpcTalkMsgID(uint32_t actorId, uint32_t id);
    SChatPacket PackNpcTalkMsg(uint32_t actorId, const char* text);
    // Room message of a non-zero string id; PackRollSysMsg takes the four values raw.
    SChatPacket PackRoomMsgID(const char* name, int32_t prof, int32_t gm, uint32_t id, uint32_t room);
    SChatPacket PackRollSysMsg(const char* name, uint32_t flags, uint32_t id, uint32_t room, uint32_t extra);
    // Room chat; nothing without a name, for room 0 or a text that is not 0 to 255 characters.
    SChatPacket PackRoomMsg(const char* name, uint32_t flags, uint32_t room, uint32_t extra,
                            const char* text);
    SChatPacket PackPrivateMsg(const char* name, uint8_t gmOffline, uint8_t dirProf, uint32_t time,
                               const char* text);
    SChatPacket PackShowBannerMsgID(uint32_t id, uint32_t seconds, uint32_t bannerParam,
                                    const char* const (&args)[4], int32_t firstFlag, int32_t secondFlag);
    SChatPacket PackTypingMsg(const char* name, uint8_t state);
    SChatPacket PackLgSysMsgID(uint32_t id, uint32_t showMs, int32_t display, const char* const (&args)[7]);

    // ---- this world
    // The literal message to every player, always with code 4.
    void SysMsgToAll(const char* text, int32_t code, int32_t type, int32_t option = 0);
    void SysMsgIdToAll(uint32_t id, int32_t code, int32_t type, int32_t option);
    // A banner of showSeconds seconds to every player.
    void ShowBannerToAll(uint32_t id, uint32_t showSeconds, uint32_t bannerParam, const char* text1,
                         const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                         int32_t secondFlag);
    // Display 3 a banner of showMs / 1000 seconds, 0..5 the message of the id, above 5 nothing.
    void GMsg(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* text1, const char* text2,
              const char* text3, const char* text4, int32_t firstFlag, int32_t secondFlag, uint32_t param,
              int32_t display, int32_t option);
    // The league message (display 0, 1, 2, 4, 5) to the league's members on this world.
    void LgMsg(const char* league, uint32_t id, uint32_t showMs, int32_t display, const char* t1,
               const char* t2, const char* t3, const char* t4, const char* t5, const char* t6,
               const char* t7);
    // The same map operations: mapIndex is the pool index of a map instance.
    void SysMsgIdToMap(int32_t mapIndex, uint32_t id, uint32_t code, uint32_t type);
    void SysMsgToMap(int32_t mapIndex, const char* text, uint32_t code, uint32_t type);
    void ShowBannerToMap(int32_t mapIndex, uint32_t id, uint32_t showMs, uint32_t bannerParam,
                         const char* text1, const char* text2, const char* text3, const char* text4,
                         int32_t firstFlag, int32_t display, int32_t option, uint32_t param,
                         int32_t secondFlag);
    void HideBannerToMap(int32_t mapIndex);
    // One player of this world by id; SysMsgToPlayer with the two texts.
    void PlayerMsg(uint32_t playerId, uint32_t id, uint32_t showMs, int32_t display, const char* text1,
                   const char* text2);
    void SysMsgIdTo(int32_t playerIndex, uint32_t id, int32_t code, int32_t type, int32_t option);
    void SysMsgTo(int32_t playerIndex, const char* text, int32_t code, int32_t type, int32_t option);

    // ---- every world, through the center
    void GlobalMsg(uint32_t id, uint32_t showMs, uint32_t param, uint32_t bannerParam, const char* text1,
                   const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                   int32_t display, int32_t option, int32_t secondFlag);
    void SendSysMsgToLeagueMem(const char* league, uint32_t id, uint32_t showMs, const char* t1,
                               const char* t2, const char* t3, const char* t4, const char* t5, const char* t6,
                               const char* t7);
    void CustomChatInGlobal(const char* name, const char* text);
    void NpcChatInGlobal(uint32_t npcTemplateId, const char* text);
    bool SysMsgIdToCenter(uint32_t id, uint32_t code, uint32_t type);
    bool SysMsgToCenter(const char* text, uint32_t code, uint32_t type);
    bool ReqChatInRoom(uint32_t playerId, const char* text, uint32_t room, uint32_t speakerType);
    bool ChatBySpeaker(uint32_t playerId, const char* text);
    bool ReqPrivateChat(uint32_t playerId, const char* target, const char* text);
    bool ReqPrivateTyping(uint32_t playerId, const char* target, uint32_t state);

    // ---- the rooms that stay on this world
    void ChatInLocal(int32_t playerIndex, const char* text);
    // levelFilter -1 for every level.
    void ChatInMap(int32_t playerIndex, const char* text, int32_t levelFilter);
    // The chat text filter: accepts every text.
    bool FilterText(const char*) const { return true; }

    // ---- links, formatted in the link buffer; an empty text when an argument is missing
    const char* GetItemLinkStr(SPlayer* player, SItem* item);
    const char* GetCreatureLinkStr(SPlayer* player, SCreature* pet);
    // A pet template's link with no owner; empty for an id below 1.
    const char* GetCreatureLinkStrByTmpId(int32_t templateId);
    const char* GetRideLinkStr(SPlayer* player, SRide* ride);
    const char* GetPlayerLinkStr(const char* roleName);

private:
    // Sends the packet to every valid player of this world that accept(player) takes; a slot
    // without a valid player is passed over, the walk goes on.
    template <class Fn>
    void ToPlayers(SChatPacket packet, Fn accept);
    void ToMap(int32_t mapIndex, SChatPacket packet);
    // Copies text into the link buffer and returns it.
    const char* SetLink(const char* text);

    void ProcessChatInRoom(int32_t playerIndex, uint8_t* data, int32_t length);
    void ProcessPrivateChat(int32_t playerIndex, uint8_t* data, int32_t length);
    void ProcessPrivateTyping(int32_t playerIndex, uint8_t* data, int32_t length);

    // The center's messages by sub-id, 0..7.
    using SHandler = void (SWorldChatMgr::*)(const uint8_t*, int32_t);
    static const SHandler m_WProtocolProcess[];
    void ProcessCenterGlobalChat(const uint8_t* data, int32_t length);
    void ProcessCenterPrivateChat(const uint8_t* data, int32_t length);
    void ProcessCenterTeamChat(const uint8_t* data, int32_t length);
    void ProcessCenterSysChat(const uint8_t* data, int32_t length);
    void ProcessCenterPrivateChatTyping(const uint8_t* data, int32_t length);
    void ProcessCenterLeagueChat(const uint8_t* data, int32_t length);
    void ProcessCenterSysLeagueChat(const uint8_t* data, int32_t length);
    void ProcessCenterSpeakerChat(const uint8_t* data, int32_t length);
    // Global and Speaker: the room chat to every player that can receive.
    void ChatToAll(uint8_t flags, const char* name, uint32_t room, uint32_t extra, const char* text);

    uint8_t m_Packet[chatproto::kPacketMax] = {};
    char m_Link[chatproto::kPacketMax] = {};
};

// The calling world core's module; null off the world threads.
SWorldChatMgr* SGetWorldChatMgr();

// A society result code (0..161) as a system message of type 11 to a valid player.
void SWorldSendSocietyMsg(int32_t playerIndex, int32_t code, int32_t option);
// A chat error code: the scripts' chat_error_null .. chat_notonline, 0..6.
using SChatErrorCode = int32_t;
// A chat error code as a system message of type 1.
void SWorldSendChatMsg(int32_t playerIndex, SChatErrorCode code);

// The per-member callback of team broadcasts: the packet to the player when he can receive.
struct SChatBroadcastCtx {
    const uint8_t* data;
    uint32_t length;
};
void SComBroadcastPackCBProc(int32_t playerIndex, void* context);
