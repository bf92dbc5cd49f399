/*
 * Sends chat and system messages to one player's client, decides whether that player may speak,
 * and handles the use of speaker items. The message methods let the world chat manager pack the
 * data and pass the packet to Send, which resolves the owner anew. ChkCanChat joins the ban, the
 * intervals and the room rules. A speaker is used in two ways: UseSpeaker remembers an item that
 * RmvSpeakerItem later spends, while ReqChatBySpeaker finds one in the bag, spends it and sends
 * the text at once.
 */
#include "social/zor_wplayerchater.h"

#include <cstring>

#include "item/zor_item.h"
#include "itemlist/zor_itempos.h"
#include "league/zor_leagueobj.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "runtime/zor_time.h"
#include "server/zor_centershrdata.h"
#include "server/zor_servercore.h"
#include "social/zor_worldchatmgr.h"

using namespace chatproto;

namespace {

// As the end of a chat ban this value means that the ban does not run out.
constexpr uint32_t kForever = 0xFFFFFFFF;
constexpr int32_t kDisplayBanner = 3;
constexpr uint32_t kTypingIntervalMs = 500;
// The shared slot of the global room switch.
constexpr int32_t kGlobalRoomSwitch = 2;
// The speaker item of the direct use: genre 1, detail 294.
constexpr SItemTemplateId kSpeakerItem = {1, 294, 0, 0};
constexpr int32_t kSpeakerCost = 6;
constexpr int32_t kSpeakerLog = 193;
// A league may be used while its state attribute is 1.
constexpr int kLeagueStateAttr = 8;

}  // namespace

void SWPlayerChater::Init(int32_t playerIndex) {
    *this = SWPlayerChater();
    // Must follow the reset above, which puts default values in all members, the index included.
    // Ban, intervals and a remembered speaker do not carry over to the next player in this slot.
    m_PlayerIndex = playerIndex;
}

SPlayer* SWPlayerChater::Owner() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

bool SWPlayerChater::Send(const uint8_t* data, size_t length) const {
    SPlayer* player = Owner();
    // An empty packet counts as a failure and is not sent, so callers can pass on the packer's
    // result without testing its size.
    return player != nullptr && length != 0 && player->SendMsgToClient(data, uint32_t(length), 0);
}

bool SWPlayerChater::SysMsg(const char* text, int32_t code, int32_t type, int32_t option) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return false;
    const SChatPacket p = chat->PackSysMsg(uint32_t(type), uint32_t(code), option, text);
    return Send(p.data(), p.size());
}

bool SWPlayerChater::SysMsgID(uint32_t id, int32_t code, int32_t type, const char* text1, const char* text2,
                              const char* text3, const char* text4, uint32_t param, uint32_t showMs,
                              int32_t display, int32_t option) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return false;
    const char* const args[4] = {text1, text2, text3, text4};
    const SChatPacket p =
        chat->PackSysMsgID(uint32_t(type), uint32_t(code), id, param, showMs, display, option, args);
    return Send(p.data(), p.size());
}

void SWPlayerChater::SysMsgToPlayer(uint32_t id, uint32_t showMs, uint32_t param, uint32_t bannerParam,
                                    const char* text1, const char* text2, const char* text3,
                                    const char* text4, int32_t firstFlag, int32_t display, int32_t option,
                                    int32_t code, int32_t type, int32_t secondFlag) {
    // The cast turns negative values into large ones, so a single comparison admits just 0 to 6;
    // -1 becomes 4294967295 and is dropped.
    if (uint32_t(display) > 6) return;
    if (display == kDisplayBanner) {
        // The banner takes whole seconds, and the division rounds down: 2500 ms becomes 2 and 999
        // ms becomes 0. The two flags and bannerParam matter on this path alone, while param,
        // code, type and option are left out of it.
        ShowBanner(id, showMs / 1000, bannerParam, text1, text2, text3, text4, firstFlag, secondFlag);
        return;
    }
    SysMsgID(id, code, type, text1, text2, text3, text4, param, showMs, display, option);
}

bool SWPlayerChater::ShowBanner(uint32_t id, uint32_t showSeconds, uint32_t bannerParam, const char* text1,
                                const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                                int32_t secondFlag) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return false;
    const char* const args[4] = {text1, text2, text3, text4};
    const SChatPacket p =
        chat->PackShowBannerMsgID(id, showSeconds, bannerParam, args, firstFlag, secondFlag);
    return Send(p.data(), p.size());
}

bool SWPlayerChater::HideBanner() {
    // The banner is hidden by a client call, not by a chat packet, so this works without the chat
    // manager.
    return Owner() != nullptr && SSendClientCall(m_PlayerIndex, "HideBaner");
}

bool SWPlayerChater::RoomMsg(const char* name, uint32_t room, const char* text, int32_t prof, int32_t gm) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr || text == nullptr) return false;
    // The profession and the gm value are joined by SenderFlags here, whereas PackRoomMsgID takes
    // them as separate arguments.
    const SChatPacket p = chat->PackRoomMsg(name, SenderFlags(prof, gm), room, 0, text);
    return Send(p.data(), p.size());
}

bool SWPlayerChater::RoomMsgID(const char* name, uint32_t id, uint32_t room, int32_t prof, int32_t gm) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return false;
    const SChatPacket p = chat->PackRoomMsgID(name, prof, gm, id, room);
    return Send(p.data(), p.size());
}

bool SWPlayerChater::PrivateMsg(const char* name, const char* text, int32_t prof, int32_t direction,
                                int32_t gm, int32_t offline, uint32_t time) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr || text == nullptr) return false;
    // Two bytes hold four values. The first has gm in the high half and the offline bit lowest, so
    // gm 1 and offline 1 give 17. The second has direction in the high half and the profession in
    // the low four bits: direction 1 and profession 5 give 21. A profession above 15 would lose
    // its upper bits.
    const SChatPacket p = chat->PackPrivateMsg(name, uint8_t((gm << 4) | (offline & 1)),
                                               uint8_t((direction << 4) | (prof & 15)), time, text);
    return Send(p.data(), p.size());
}

bool SWPlayerChater::ProcessCenterTyping(const char* name, uint32_t state) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return false;
    const SChatPacket p = chat->PackTypingMsg(name, uint8_t(state));
    return Send(p.data(), p.size());
}

void SWPlayerChater::LeagueMsgToPlayer(uint32_t id, uint32_t showMs, int32_t, int32_t, const char* text1,
                                       const char* text2, const char* text3, const char* text4, int32_t,
                                       int32_t) {
    SPlayer* player = Owner();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    SLeagueObj* league = player != nullptr ? player->GetLeague().GetLeagueObj() : nullptr;
    // A player without a league ends here quietly; the null owner is covered too, because league
    // is then null.
    if (league == nullptr || chat == nullptr) return;
    // Addressed by the league's UUID string, so the message is for the league's members and not
    // just for this player. The unnamed integer parameters have no effect, and the last three
    // texts are sent empty.
    chat->SendSysMsgToLeagueMem(league->GetUUIDString(), id, showMs, text1, text2, text3, text4, "", "", "");
}

bool SWPlayerChater::NoticeBuyConfirmToPlayer(const char* a, int32_t b, int32_t c, int32_t d, int32_t e,
                                              const char* f) {
    return Owner() != nullptr && SSendClientCall(m_PlayerIndex, "NBuyConfirm", a, b, c, d, e, f);
}

// ---- chat rights

bool SWPlayerChater::CanSend() const {
    if (m_ChatBanEnd == kForever) return false;
    // The ban still holds in the second in which it ends: with an end of 1000, the player is
    // silent at 1000 and may speak at 1001.
    return SUnixTimeStamp() > m_ChatBanEnd;
}

bool SWPlayerChater::ChkChatTime(uint32_t room) {
    const uint32_t now = SUnixTimeStamp();
    // The interval common to all rooms is tested first, in whole seconds. If it fails, the room's
    // own interval is not looked at and no stamp changes.
    bool ok = now - m_LastChatTime >= uint32_t(SPlayerCommonVar(kPlayerChatMinInterval));
    if (ok) {
        // Only the local, map and global rooms have an interval of their own. For other rooms the
        // key stays -1, which also keeps their ids from being used as an index into m_RoomTimes.
        int key = -1;
        if (room == uint32_t(Chatdef::chat_room_id_local)) key = kPlayerChatLocalRoomMinInterval;
        if (room == uint32_t(Chatdef::chat_room_id_map)) key = kPlayerChatMapRoomMinInterval;
        if (room == uint32_t(Chatdef::chat_room_id_global)) key = kPlayerChatGlobalRoomMinInterval;
        if (key >= 0) {
            // With a common interval of 2 and a map interval of 10, a map message at 100 blocks
            // the next one at 105, but a team message at 105 passes.
            ok = now - m_RoomTimes[room] >= uint32_t(SPlayerCommonVar(key));
            if (ok) m_RoomTimes[room] = now;
        }
    }
    if (!ok) {
        SWorldSendChatMsg(m_PlayerIndex, Chatdef::chat_toofast);
        return false;
    }
    m_LastChatTime = now;
    return true;
}

bool SWPlayerChater::ChkChatRoom(uint32_t room) {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    bool ok = true;
    switch (int32_t(room)) {
        case Chatdef::chat_room_id_global:
            // The global room needs both the center's switch and the minimum level; with the
            // switch off, no level is enough.
            ok = SGetCenterComShrData(kGlobalRoomSwitch) != 0 &&
                 player->GetLevel() >= SPlayerCommonVar(kPlayerChatMinLevelInGlobalRoom);
            break;
        case Chatdef::chat_room_id_map:
            ok = player->GetLevel() >= SPlayerCommonVar(kPlayerChatMinLevelInMapRoom);
            break;
        case Chatdef::chat_room_id_team:
            ok = player->GetTeamId() != 0;
            break;
        case Chatdef::chat_room_id_social:
            ok = player->GetLeague().GetLeagueObj() != nullptr &&
                 player->GetLeague().GetLgUnaryAttr(kLeagueStateAttr) == 1;
            break;
        // Rooms without a case, such as the local and the speaker room, have no condition here
        // beyond a valid owner.
        default:
            break;
    }
    if (!ok) SWorldSendChatMsg(m_PlayerIndex, Chatdef::chat_prevent_send);
    return ok;
}

bool SWPlayerChater::ChkCanChat(uint32_t room) {
    // The order matters because ChkChatTime stores its stamps when it passes. A banned player is
    // stopped before that and gets no message from here, while a player refused by the room rules
    // has already used up the interval.
    return CanSend() && ChkChatTime(room) && ChkChatRoom(room);
}

void SWPlayerChater::ProcessClientTyping(const char* target, uint8_t state) {
    SPlayer* player = Owner();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    const uint32_t now = SGetMilliSecondes();
    // The unsigned difference stays right when the millisecond counter wraps. A notice 499 ms
    // after the last one is dropped silently and one at 500 ms passes; dropped notices do not move
    // the stamp.
    if (player == nullptr || chat == nullptr || target == nullptr ||
        now - m_LastTypingTime < kTypingIntervalMs)
        return;
    m_LastTypingTime = now;
    chat->ReqPrivateTyping(player->GetID(), target, state);
}

// ---- speaker items

bool SWPlayerChater::UseSpeaker(uint32_t itemId, uint32_t type) {
    SPlayer* player = Owner();
    if (player == nullptr || itemId == 0 ||
        (type != uint32_t(Chatdef::speaker_small) && type != uint32_t(Chatdef::speaker_big)) ||
        player->GetItemList().SearchID(itemId) == nullptr)
        return false;
    // The id is kept, not the item pointer, because the item may leave the bag before the text
    // arrives. Nothing is spent yet, and a later call replaces the remembered item.
    m_SpeakerItem = itemId;
    m_SpeakerType = type;
    return SSendClientCall(m_PlayerIndex, "UseSpk", int32_t(type));
}

bool SWPlayerChater::ChkCanUseSpeaker() const {
    SPlayer* player = Owner();
    if (player == nullptr || m_SpeakerItem == 0) return false;
    // Searched again by id, as the item may have been used, moved or locked since UseSpeaker
    // accepted it.
    const SItem* item = player->GetItemList().SearchID(m_SpeakerItem);
    return item != nullptr && !item->IsLocked() &&
           (m_SpeakerType == uint32_t(Chatdef::speaker_small) ||
            m_SpeakerType == uint32_t(Chatdef::speaker_big));
}

bool SWPlayerChater::UseSpeakerItem(uint32_t itemId) {
    SPlayer* player = Owner();
    if (player == nullptr) return false;
    player->AddStatus(uint32_t(SPlayerCommonVar(kPlayerCommonChatWithToolBuffId)));
    // One piece is taken from the stack, and the result tells the caller whether that worked.
    return player->GetItemList().RemoveCount(itemId, 1, kSpeakerCost, kSpeakerLog, 0);
}

bool SWPlayerChater::RmvSpeakerItem() {
    if (!ChkCanUseSpeaker()) return false;
    UseSpeakerItem(m_SpeakerItem);
    // Comes last because both the check and the removal still need the remembered item id.
    CancelUseSpeaker();
    return true;
}

void SWPlayerChater::ReqChatBySpeaker(const char* text) {
    SPlayer* player = Owner();
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (player == nullptr || chat == nullptr || text == nullptr) return;
    SPlayerItemList& items = player->GetItemList();
    SItem* speaker = nullptr;
    items.BeginIter();
    // The search stops at the first matching item in the bag, and that item alone decides: if it
    // is locked, no further one is tried.
    for (SItem* item; (item = items.NextIter(pos_masktype_itembox)) != nullptr;) {
        if (item->GetTemplateId() == kSpeakerItem) {
            speaker = item;
            break;
        }
    }
    if (speaker == nullptr || speaker->IsLocked()) return;
    // The direct use keeps to the silence and the common interval, as the armed use does.
    if (!ChkCanChat(uint32_t(Chatdef::chat_room_id_speaker))) return;
    // The speaker is spent first and the text goes out only if the removal succeeded, so a message
    // is not sent without its price.
    if (UseSpeakerItem(speaker->GetID())) chat->ChatBySpeaker(player->GetID(), text);
}
