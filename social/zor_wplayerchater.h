// SWPlayerChater: the chat facet of a world player, a plain member of its record. It shows its
// own player system messages, banners, chat lines and typing notices (packed by the world chat
// module), keeps the player's chat rights (room and chat times, silence, typing time) and the
// armed speaker item. Nothing of it is saved. Called on the player's world core thread only.
#pragma once

#include <cstddef>
#include <cstdint>

#include "player/zor_playerfacet.h"

class SPlayer;

class SWPlayerChater : public SPlayerFacet {
public:
    // Binds the facet to its player's slot and clears every chat field.
    void Init(int32_t playerIndex);
    void Unit() { m_PlayerIndex = -1; }

    // The silenced-until time: Unix seconds, 0xFFFFFFFF for ever, 0 or past for none.
    uint32_t GetChatBanEnd() const { return m_ChatBanEnd; }
    void SetChatBanEnd(uint32_t end) { m_ChatBanEnd = end; }

    // The hook every chat broadcast asks before it sends chat to this player.
    bool CanRecv() const { return true; }
    // The literal system message; true when sent.
    bool SysMsg(const char* text, int32_t code, int32_t type, int32_t option);
    // The system message of a string id; true when sent.
    bool SysMsgID(uint32_t id, int32_t code, int32_t type, const char* text1, const char* text2,
                  const char* text3, const char* text4, uint32_t param, uint32_t showMs, int32_t display,
                  int32_t option);
    // Display 3 a banner of showMs / 1000 seconds, 0..6 SysMsgID, above 6 nothing.
    void SysMsgToPlayer(uint32_t id, uint32_t showMs, uint32_t param, uint32_t bannerParam, const char* text1,
                        const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                        int32_t display, int32_t option, int32_t code, int32_t type, int32_t secondFlag);
    // The scripts' form: message type 0 and second banner flag 1.
    void ScriptSysMsgToPlayer(uint32_t id, uint32_t showMs, uint32_t param, uint32_t bannerParam,
                              const char* text1, const char* text2, const char* text3, const char* text4,
                              int32_t firstFlag, int32_t display, int32_t option, int32_t code) {
        SysMsgToPlayer(id, showMs, param, bannerParam, text1, text2, text3, text4, firstFlag, display, option,
                       code, 0, 1);
    }
    bool ShowBanner(uint32_t id, uint32_t showSeconds, uint32_t bannerParam, const char* text1,
                    const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                    int32_t secondFlag);
    bool HideBanner();
    bool RoomMsg(const char* name, uint32_t room, const char* text, int32_t prof, int32_t gm);
    bool RoomMsgID(const char* name, uint32_t id, uint32_t room, int32_t prof, int32_t gm);
    // The private chat packet: received (direction 1) or the echo of one sent (0).
    bool PrivateMsg(const char* name, const char* text, int32_t prof, int32_t direction, int32_t gm,
                    int32_t offline, uint32_t time);
    bool ProcessCenterTyping(const char* name, uint32_t state);
    // The league message of the player's league to its members on every world.
    void LeagueMsgToPlayer(uint32_t id, uint32_t showMs, int32_t, int32_t, const char* text1,
                           const char* text2, const char* text3, const char* text4, int32_t, int32_t);
    bool NoticeBuyConfirmToPlayer(const char* a, int32_t b, int32_t c, int32_t d, int32_t e, const char* f);

    // ---- chat rights
    // False when silenced for ever or until a second not yet passed.
    bool CanSend() const;
    // The common interval and the room's; refusals answered with chat_toofast.
    bool ChkChatTime(uint32_t room);
    // The room's switch, level, team or league; refusals answered with chat_prevent_send.
    bool ChkChatRoom(uint32_t room);
    bool ChkCanChat(uint32_t room);
    // A typing notice to the named player, at most one each 500 ms.
    void ProcessClientTyping(const char* target, uint8_t state);

    // ---- speaker items
    // Arms the speaker item of that id (type 1 small, 2 big); the client is told "UseSpk".
    bool UseSpeaker(uint32_t itemId, uint32_t type);
    void CancelUseSpeaker() {
        m_SpeakerItem = 0;
        m_SpeakerType = 0;
    }
    bool ChkCanUseSpeaker() const;
    // Uses one unit of the armed speaker item and disarms it; false when it cannot be used.
    bool RmvSpeakerItem();
    uint32_t GetSpeakerType() const { return m_SpeakerType; }
    // The direct use of the first speaker item of the bag, within the chat rights.
    void ReqChatBySpeaker(const char* text);

private:
    SPlayer* Owner() const;
    bool Send(const uint8_t* data, size_t length) const;
    // Puts the speaker-user status on the player and takes one unit of the item.
    bool UseSpeakerItem(uint32_t itemId);

    uint32_t m_RoomTimes[12] = {};
    uint32_t m_LastChatTime = 0;
    uint32_t m_ChatBanEnd = 0;
    uint32_t m_LastTypingTime = 0;
    uint32_t m_SpeakerItem = 0;
    uint32_t m_SpeakerType = 0;
};
