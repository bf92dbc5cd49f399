/*
 * Routes chat and system messages between clients, scripts, the center and the players of this
 * world. Client requests come in through ProcessClientMsg, are checked against the sender's
 * chater, and then either are shown on this world or are written as a message to the center.
 * Center messages come in through ProcessCenterMsg and a handler table, and end in the same local
 * senders. Those senders pack into the shared m_Packet and send at once, so nothing on that path
 * may pack a second message before the first one is sent. Messages to the center are built in
 * stack buffers and leave m_Packet alone.
 */
#include "social/zor_worldchatmgr.h"

#include <cstdio>
#include <cstring>

#include "actor/zor_npc.h"
#include "actor/zor_npctemplateset.h"
#include "item/zor_item.h"
#include "map/zor_map.h"
#include "map/zor_zone.h"
#include "pet/zor_creature.h"
#include "pet/zor_creaturetemplatecfg.h"
#include "pet/zor_ride.h"
#include "player/zor_player.h"
#include "player/zor_playercfg.h"
#include "player/zor_playerset.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptenv.h"
#include "script/zor_scriptvalpacker.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_worldcomm.h"
#include "social/zor_wplayerchater.h"

using namespace chatproto;

namespace {

// Show time and display of the id messages whose callers give none of their own.
constexpr uint32_t kSysMsgIdShowMs = 2000;
constexpr int32_t kSysMsgIdDisplay = 1;
// The display value for which GMsg and ShowBannerToMap build a banner packet and not an id
// message.
constexpr int32_t kDisplayBanner = 3;
// The literal message to every player of a world always carries this code.
constexpr uint32_t kSysToAllCode = 4;
// Travels as the display value of the league call to the center.
constexpr uint32_t kLeagueDisplay = 4;
// The template column that NpcChatInGlobal reads the sender's name from.
constexpr int32_t kNpcNameCol = 2;
// Script calls to the center are built in a buffer of this size.
constexpr int32_t kCallCenterRoom = 10240;
// Link formats and colour texts of the string resources.
constexpr uint32_t kItemLinkFmt = 2520;
// Filled with a prof and a role name only; the other link formats here also take ids and a colour.
constexpr uint32_t kPlayerLinkFmt = 2825;
constexpr uint32_t kCreatureLinkFmt = 2521;
constexpr uint32_t kRideLinkFmt = 2859;
// Pet qualities 0..3 take colour texts 1..4.
constexpr int32_t kPetQualities = 4;
// A colour's text id is this base plus the colour: colour 2 reads text 2645, and the last one,
// colour 5, reads 2648.
constexpr uint32_t kColourText0 = 2643;
constexpr int32_t kColourNum = 6;
// Stands in a player link when the named player is not found on this world.
constexpr int32_t kUnknownProf = 100;
// The separator placed first and last in a link.
const char kLinkSep[2] = {char(0xFF), 0};
// The status event of a chat line.
constexpr int kChatStatusEvent = 3;

// Empty strings and not nulls, because PutArgs fails the whole packet on a null.
const char* const kNoArgs[4] = {"", "", "", ""};

// Looks at no more than most + 1 bytes, so a long text or one without a NUL ends the scan early.
// With most 255, a text of 255 characters fits, while one of 256 gives 256 and is refused.
bool TextFits(const char* text, size_t most) {
    return text != nullptr && strnlen(text, most + 1) <= most;
}

// One test at the end covers all the writes before it: a writer that failed anywhere gives an
// empty packet, which ToPlayers and ToMap drop. The result is a view of buf and not a copy.
SChatPacket Done(const uint8_t* buf, const SByteWriter& out) {
    return out.Ok() ? SChatPacket(buf, out.Pos()) : SChatPacket();
}

// The argument strings one after another with their NULs; fails on a missing one.
template <size_t N>
void PutArgs(SByteWriter& out, const char* const (&args)[N]) {
    for (const char* arg : args) {
        // Failing drops the packet. Skipping the null instead would move the later strings one
        // place forward for the reader.
        if (arg == nullptr) return out.Fail();
        out.CText(arg);
    }
}

// Joins the two checks a slot needs, that it holds a player and that the player is valid, so
// callers test for null only.
SPlayer* ValidPlayer(int32_t playerIndex) {
    SPlayer* player = g_Players.Get(playerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

// The colour value of a colour text ("%8X"); 0 when it is missing or unreadable.
uint32_t ColourValue(const SStringRes* res, int32_t colour) {
    // Only colours 0 to 5 have a text; the test also keeps a negative colour from turning into
    // some other text's id.
    if (res == nullptr || colour < 0 || colour >= kColourNum) return 0;
    unsigned value = 0;
    // Reads at most eight hex digits. When the text holds none, sscanf leaves value alone, which
    // is why it starts at 0.
    std::sscanf(res->Id2String(kColourText0 + uint32_t(colour)), "%8X", &value);
    return value;
}

// Packs a world-to-center script call of name with values into buf; its length or 0.
template <class... Values>
uint32_t PackCenterCall(uint8_t* buf, const char* name, Values... values) {
    // The name header goes first and the values follow directly behind it, so the packer gets only
    // the room that is left: a header of 20 bytes leaves 10220.
    const int32_t header = SW2CRPCPackHeader(name, buf, kCallCenterRoom);
    if (header < 0) return 0;
    SScriptValPacker packer(buf + header, kCallCenterRoom - header);
    // The fold stops at the first value that fails. A call with only part of its values is not
    // sent, since 0 tells the caller to drop it.
    if (!(packer.PushVal(values) && ...)) return 0;
    return uint32_t(header + packer.GetPackedSize());
}

}  // namespace

SWorldChatMgr::~SWorldChatMgr() = default;

bool SWorldChatMgr::Init() {
    // The object is pushed first and SetGlobal then names the pushed value. The || chain stops at
    // the first failure, so SetGlobal is not reached after a failed push.
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SWorldChatMgr"}) || !env->SetGlobal("ChatMgr")) {
        SSysDbgLog("SWorldChatMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    return true;
}

// ---- packers

SChatPacket SWorldChatMgr::PackSysMsgID(uint32_t type, uint32_t code, uint32_t id, uint32_t param,
                                        uint32_t showMs, int32_t display, int32_t option,
                                        const char* const (&args)[4]) {
    // Type, code, display and option keep only their low byte and showMs its low 16 bits. The
    // longest show time is thus 65535 ms; 70000 would go out as 4464.
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackSysMsgId).U8(uint8_t(type)).U8(uint8_t(code)).U32(id).U32(param);
    out.U16(uint16_t(showMs)).U8(uint8_t(display)).U8(uint8_t(option));
    PutArgs(out, args);
    return Done(m_Packet, out);
}

// Unlike the other text packers here, this one refuses an empty text as well as a null or too long
// one.
SChatPacket SWorldChatMgr::PackSysMsg(uint32_t type, uint32_t code, int32_t option, const char* text) {
    if (!TextFits(text, kTextMax) || text[0] == 0) return {};
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackSysMsg).U8(uint8_t(type)).U8(uint8_t(code)).U8(uint8_t(option)).U8(1).CText(text);
    return Done(m_Packet, out);
}

// Carries a string id in place of the text; the id is written as given, 0 included.
SChatPacket SWorldChatMgr::PackNpcTalkMsgID(uint32_t actorId, uint32_t id) {
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackNpcTalkId).U32(actorId).U32(id);
    return Done(m_Packet, out);
}

// An empty text is accepted and goes out as a lone NUL after the actor id.
SChatPacket SWorldChatMgr::PackNpcTalkMsg(uint32_t actorId, const char* text) {
    if (!TextFits(text, kTextMax)) return {};
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackNpcTalk).U32(actorId).CText(text);
    return Done(m_Packet, out);
}

// Folds prof and gm into the one flags byte and leaves the name and id checks to PackRollSysMsg;
// extra is 0.
SChatPacket SWorldChatMgr::PackRoomMsgID(const char* name, int32_t prof, int32_t gm, uint32_t id,
                                         uint32_t room) {
    return PackRollSysMsg(name, SenderFlags(prof, gm), id, room, 0);
}

SChatPacket SWorldChatMgr::PackRollSysMsg(const char* name, uint32_t flags, uint32_t id, uint32_t room,
                                          uint32_t extra) {
    // Room 0 passes here, whereas PackRoomMsg refuses it; only a missing name or id 0 stops this
    // packet.
    if (name == nullptr || id == 0) return {};
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackRoomMsgId).Text(name, kNameField).U8(uint8_t(flags)).U32(id).U32(room).U32(extra);
    return Done(m_Packet, out);
}

SChatPacket SWorldChatMgr::PackRoomMsg(const char* name, uint32_t flags, uint32_t room, uint32_t extra,
                                       const char* text) {
    // The name takes a field of fixed width, so the fields behind it keep their offsets whatever
    // its length. The text has no fixed width and therefore comes last.
    if (name == nullptr || room == 0 || !TextFits(text, kTextMax)) return {};
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily)
        .U8(kPackRoomMsg)
        .Text(name, kNameField)
        .U8(uint8_t(flags))
        .U32(room)
        .U32(extra)
        .CText(text);
    return Done(m_Packet, out);
}

// The two flag bytes are written as they come, so the caller has to put their bits together
// beforehand.
SChatPacket SWorldChatMgr::PackPrivateMsg(const char* name, uint8_t gmOffline, uint8_t dirProf, uint32_t time,
                                          const char* text) {
    if (name == nullptr || !TextFits(text, kTextMax)) return {};
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackPrivate).Text(name, kNameField).U8(gmOffline).U8(dirProf).U32(time).CText(text);
    return Done(m_Packet, out);
}

// The time is in seconds here and in milliseconds in PackSysMsgID, so callers that hold
// milliseconds divide by 1000 first.
SChatPacket SWorldChatMgr::PackShowBannerMsgID(uint32_t id, uint32_t seconds, uint32_t bannerParam,
                                               const char* const (&args)[4], int32_t firstFlag,
                                               int32_t secondFlag) {
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackBanner).U32(id).U16(uint16_t(seconds)).U32(bannerParam);
    out.U8(uint8_t(firstFlag)).U8(uint8_t(secondFlag));
    PutArgs(out, args);
    return Done(m_Packet, out);
}

// The state is a single byte in this packet, while the typing messages to and from the center
// carry it in 32 bits.
SChatPacket SWorldChatMgr::PackTypingMsg(const char* name, uint8_t state) {
    if (name == nullptr) return {};
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackTyping).Text(name, kNameField).U8(state);
    return Done(m_Packet, out);
}

// Has no type, code, param or option fields, and seven strings where PackSysMsgID has four;
// PutArgs takes the count from the array type.
SChatPacket SWorldChatMgr::PackLgSysMsgID(uint32_t id, uint32_t showMs, int32_t display,
                                          const char* const (&args)[7]) {
    SByteWriter out(m_Packet, sizeof m_Packet);
    out.U8(kFamily).U8(kPackLgSysMsgId).U32(id).U16(uint16_t(showMs)).U8(uint8_t(display));
    PutArgs(out, args);
    return Done(m_Packet, out);
}

// ---- sending

template <class Fn>
void SWorldChatMgr::ToPlayers(SChatPacket packet, Fn accept) {
    // Drops an empty packet, so callers hand over a pack result unchecked. The packet usually lies
    // in m_Packet, so accept must not call a Pack method: that would change the bytes for the
    // players still to come.
    SPlayerSet* set = SGetPlayerSet();
    if (set == nullptr || packet.empty()) return;
    for (const int32_t index : set->Slots()) {
        SPlayer* player = ValidPlayer(index);
        if (player != nullptr && accept(*player))
            player->SendMsgToClient(packet.data(), uint32_t(packet.size()), 0);
    }
}

// An index without a map and an empty packet both send nothing, so the callers need no checks of
// their own.
void SWorldChatMgr::ToMap(int32_t mapIndex, SChatPacket packet) {
    // The map's broadcast reaches the players of this world whose map it is.
    if (SMap* map = g_Maps.Get(mapIndex); map != nullptr && !packet.empty())
        map->MsgBroadCastMap(packet.data(), unsigned(packet.size()));
}

// The unnamed parameter is the caller's code. It is not read, so a code that came from the center
// through ProcessCenterSysChat has no effect on a literal message to all.
void SWorldChatMgr::SysMsgToAll(const char* text, int32_t, int32_t type, int32_t option) {
    ToPlayers(PackSysMsg(uint32_t(type), kSysToAllCode, option, text), [](SPlayer&) { return true; });
}

// Here the caller's code does go out, unlike in SysMsgToAll. The message's param is 0 and its four
// texts are empty.
void SWorldChatMgr::SysMsgIdToAll(uint32_t id, int32_t code, int32_t type, int32_t option) {
    ToPlayers(PackSysMsgID(uint32_t(type), uint32_t(code), id, 0, kSysMsgIdShowMs, kSysMsgIdDisplay, option,
                           kNoArgs),
              [](SPlayer&) { return true; });
}

void SWorldChatMgr::ShowBannerToAll(uint32_t id, uint32_t showSeconds, uint32_t bannerParam,
                                    const char* text1, const char* text2, const char* text3,
                                    const char* text4, int32_t firstFlag, int32_t secondFlag) {
    // The packer takes an array of exactly four texts. One null among them leaves the packet
    // empty, and then nobody gets the banner.
    const char* const args[4] = {text1, text2, text3, text4};
    ToPlayers(PackShowBannerMsgID(id, showSeconds, bannerParam, args, firstFlag, secondFlag),
              [](SPlayer&) { return true; });
}

void SWorldChatMgr::GMsg(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* text1,
                         const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                         int32_t secondFlag, uint32_t param, int32_t display, int32_t option) {
    // The cast lets one test refuse both ends: 6 is above 5, and -1 becomes 4294967295, which is
    // above it too.
    if (uint32_t(display) > 5) return;
    const char* const args[4] = {text1, text2, text3, text4};
    // Display 3 with showMs 5500 gives a banner of 5 seconds, and anything under 1000 gives 0. The
    // banner leaves out param and option; the message leaves out bannerParam and both flags.
    const SChatPacket packet =
        display == kDisplayBanner
            ? PackShowBannerMsgID(id, showMs / 1000, bannerParam, args, firstFlag, secondFlag)
            : PackSysMsgID(0, 0, id, param, showMs, display, option, args);
    ToPlayers(packet, [](SPlayer&) { return true; });
}

void SWorldChatMgr::LgMsg(const char*, uint32_t, uint32_t, int32_t, const char*, const char*, const char*,
                          const char*, const char*, const char*, const char*) {
    // This world keeps no league mirrors, so no member of the league is here to be shown it.
}

// The caller's order is id, code, type, while the packer wants type, code, id; all three are plain
// integers, so the compiler does not notice a swap.
void SWorldChatMgr::SysMsgIdToMap(int32_t mapIndex, uint32_t id, uint32_t code, uint32_t type) {
    ToMap(mapIndex, PackSysMsgID(type, code, id, 0, kSysMsgIdShowMs, kSysMsgIdDisplay, 0, kNoArgs));
}

// Option is fixed at 0. An empty or too long text is stopped by PackSysMsg and the map gets
// nothing.
void SWorldChatMgr::SysMsgToMap(int32_t mapIndex, const char* text, uint32_t code, uint32_t type) {
    ToMap(mapIndex, PackSysMsg(type, code, 0, text));
}

// Chooses between banner and message as GMsg does, but the parameters stand in another order:
// display, option and param come between the two flags. A call copied from GMsg would still
// compile with its values mixed up.
void SWorldChatMgr::ShowBannerToMap(int32_t mapIndex, uint32_t id, uint32_t showMs, uint32_t bannerParam,
                                    const char* text1, const char* text2, const char* text3,
                                    const char* text4, int32_t firstFlag, int32_t display, int32_t option,
                                    uint32_t param, int32_t secondFlag) {
    const char* const args[4] = {text1, text2, text3, text4};
    ToMap(mapIndex, display == kDisplayBanner
                        ? PackShowBannerMsgID(id, showMs / 1000, bannerParam, args, firstFlag, secondFlag)
                        : PackSysMsgID(0, 0, id, param, showMs, display, option, args));
}

void SWorldChatMgr::HideBannerToMap(int32_t mapIndex) {
    // A script call without values is complete with its header alone. It is built in m_Packet and
    // so overwrites the last packed message.
    const int32_t len = SS2CRPCPackHeader("HideBaner", m_Packet, int32_t(sizeof m_Packet));
    if (len > 0) ToMap(mapIndex, SChatPacket(m_Packet, size_t(len)));
}

// Takes a player id and searches the player set, whereas SysMsgIdTo and SysMsgTo take a slot
// index. A player who is not on this world gets nothing.
void SWorldChatMgr::PlayerMsg(uint32_t playerId, uint32_t id, uint32_t showMs, int32_t display,
                              const char* text1, const char* text2) {
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(playerId) : nullptr;
    if (player == nullptr || !player->IsValid()) return;
    player->GetChater().SysMsgToPlayer(id, showMs, 0, 0, text1, text2, "", "", 1, display, 0, 0, 0, 1);
}

// The player's chater builds and sends this message; the four texts are empty and the show time is
// the common 2000 ms.
void SWorldChatMgr::SysMsgIdTo(int32_t playerIndex, uint32_t id, int32_t code, int32_t type, int32_t option) {
    if (SPlayer* player = ValidPlayer(playerIndex))
        player->GetChater().SysMsgID(id, code, type, "", "", "", "", 0, kSysMsgIdShowMs, kSysMsgIdDisplay,
                                     option);
}

// The text is handed to the chater without a check of its length here.
void SWorldChatMgr::SysMsgTo(int32_t playerIndex, const char* text, int32_t code, int32_t type,
                             int32_t option) {
    if (SPlayer* player = ValidPlayer(playerIndex)) player->GetChater().SysMsg(text, code, type, option);
}

// ---- every world

void SWorldChatMgr::GlobalMsg(uint32_t id, uint32_t showMs, uint32_t param, uint32_t bannerParam,
                              const char* text1, const char* text2, const char* text3, const char* text4,
                              int32_t firstFlag, int32_t display, int32_t option, int32_t secondFlag) {
    // The values are pushed in the parameter order of GMsg, not of this method: bannerParam comes
    // third, and param only after the two flags. Both are of the same type, so keep that order
    // when adding a value. Null texts are sent as empty ones.
    uint8_t buf[kCallCenterRoom];
    const uint32_t len =
        PackCenterCall(buf, "CChatMgr:GlobalMsg", id, showMs, bannerParam, text1 ? text1 : "",
                       text2 ? text2 : "", text3 ? text3 : "", text4 ? text4 : "", int(firstFlag),
                       int(secondFlag), param, int(display), int(option));
    if (len != 0) SSendMsgToCenter(buf, len);
}

void SWorldChatMgr::SendSysMsgToLeagueMem(const char* league, uint32_t id, uint32_t showMs, const char* t1,
                                          const char* t2, const char* t3, const char* t4, const char* t5,
                                          const char* t6, const char* t7) {
    if (league == nullptr) return;
    uint8_t buf[kCallCenterRoom];
    const char* texts[7] = {t1, t2, t3, t4, t5, t6, t7};
    // Taken by reference so that the array itself changes: null texts become empty strings before
    // they are pushed. A null league has already ended the call.
    for (const char*& t : texts) t = t != nullptr ? t : "";
    const uint32_t len = PackCenterCall(buf, "CChatMgr:LeagueMsg", league, id, showMs, int(kLeagueDisplay),
                                        texts[0], texts[1], texts[2], texts[3], texts[4], texts[5], texts[6]);
    if (len != 0) SSendMsgToCenter(buf, len);
}

void SWorldChatMgr::CustomChatInGlobal(const char* name, const char* text) {
    // Here a null is not replaced by an empty text; without a name or a text no call is made.
    if (name == nullptr || text == nullptr) return;
    uint8_t buf[kCallCenterRoom];
    const uint32_t len = PackCenterCall(buf, "CChatMgr:CustomChatInGlobal", name, text);
    if (len != 0) SSendMsgToCenter(buf, len);
}

// The template's name stands as the sender, so no living npc is needed. An unknown template id
// sends nothing.
void SWorldChatMgr::NpcChatInGlobal(uint32_t npcTemplateId, const char* text) {
    const SNpcTemplateQueryer row(npcTemplateId);
    if (row.IsValid()) CustomChatInGlobal(row.GetStr(kNpcNameCol), text);
}

bool SWorldChatMgr::SysMsgIdToCenter(uint32_t id, uint32_t code, uint32_t type) {
    // The fields fill it exactly, 1 + 1 + 4 + 1 + 1 = 8 bytes, so the writer cannot run out of
    // room and Ok() is not asked.
    uint8_t msg[8];
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kWSys).U32(id).U8(uint8_t(code)).U8(uint8_t(type));
    return SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

bool SWorldChatMgr::SysMsgToCenter(const char* text, uint32_t code, uint32_t type) {
    if (!TextFits(text, kTextMax)) return false;
    uint8_t msg[8 + kTextField];
    SByteWriter out(msg, sizeof msg);
    // Id 0 marks a message that carries its text, the same convention ProcessCenterSysChat reads
    // by. The 8 in the buffer size is the head before the text.
    out.U8(kWorldModule).U8(kWSys).U32(0).U8(uint8_t(code)).U8(uint8_t(type)).CText(text);
    return out.Ok() && SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

// True means only that the message was handed to the center, not that anyone was shown the text.
bool SWorldChatMgr::ReqChatInRoom(uint32_t playerId, const char* text, uint32_t room, uint32_t speakerType) {
    if (!TextFits(text, kTextMax)) return false;
    // The head is 1 + 1 + 4 + 4 + 4 = 14 bytes, then the text with its NUL; a new field needs the
    // size raised, or long texts start to fail.
    uint8_t msg[14 + kTextField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kWRoom).U32(playerId).U32(room).U32(speakerType).CText(text);
    return out.Ok() && SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

// Goes straight to the center: the speaker item is neither checked nor removed here, as
// ProcessChatInRoom does for a client's request.
bool SWorldChatMgr::ChatBySpeaker(uint32_t playerId, const char* text) {
    return ReqChatInRoom(playerId, text, Chatdef::chat_room_id_speaker, Chatdef::speaker_small);
}

bool SWorldChatMgr::ReqPrivateChat(uint32_t playerId, const char* target, const char* text) {
    // The target goes out by name and is not looked up here, so he need not be on this world.
    if (target == nullptr || !TextFits(text, kTextMax)) return false;
    uint8_t msg[6 + kNameField + kTextField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kWPrivate).U32(playerId).Text(target, kNameField).CText(text);
    return out.Ok() && SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

bool SWorldChatMgr::ReqPrivateTyping(uint32_t playerId, const char* target, uint32_t state) {
    if (target == nullptr) return false;
    // 1 + 1 + 4 bytes stand before the name field and the 4 of the state behind it, which makes
    // the 10.
    uint8_t msg[10 + kNameField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kWorldModule).U8(kWTyping).U32(playerId).Text(target, kNameField).U32(state);
    return out.Ok() && SSendMsgToCenter(msg, uint32_t(out.Pos()));
}

// ---- rooms of this world

void SWorldChatMgr::ChatInLocal(int32_t playerIndex, const char* text) {
    SPlayer* player = ValidPlayer(playerIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    // Local chat needs a body that stands in a map, so the map is tested before the zone is asked
    // for. If any link of this chain is missing, the text goes nowhere.
    SZone* zone = body != nullptr && body->GetMap() != nullptr ? body->GetZone() : nullptr;
    if (zone == nullptr) return;
    const SChatPacket packet =
        PackRoomMsg(player->GetName(), SenderFlags(player->GetProf(), player->GetGMFlag()),
                    Chatdef::chat_room_id_local, 0, text);
    // Flag 1: only the players whose chat facet can receive.
    if (!packet.empty()) zone->BroadCast(packet.data(), unsigned(packet.size()), -1, 1, 0);
}

// Serves both the map room and the level room. Either way the packet names the map room, and only
// the level filter differs: 40 reaches the players of level 40 on the sender's map, -1 all levels.
void SWorldChatMgr::ChatInMap(int32_t playerIndex, const char* text, int32_t levelFilter) {
    SPlayer* sender = ValidPlayer(playerIndex);
    SMap* map = sender != nullptr ? sender->GetMap() : nullptr;
    if (map == nullptr) return;
    ToPlayers(PackRoomMsg(sender->GetName(), SenderFlags(sender->GetProf(), sender->GetGMFlag()),
                          Chatdef::chat_room_id_map, 0, text),
              [&](SPlayer& p) {
                  // Compares map objects and not template ids, so players on another instance of
                  // the same map are left out. The sender passes the same test and can get his own
                  // line back.
                  return p.GetMap() == map && p.GetChater().CanRecv() &&
                         (levelFilter == -1 || p.GetLevel() == levelFilter);
              });
}

// ---- links

const char* SWorldChatMgr::GetItemLinkStr(SPlayer* player, SItem* item) {
    const SStringRes* res = SGetStringRes();
    // A missing argument clears the link buffer and returns it, so the caller gets an empty string
    // and not a null.
    if (player == nullptr || item == nullptr || res == nullptr) return SetLink("");
    const SItemTemplateId& t = item->GetTemplateId();
    char colour[16];
    // The colour text is read as a number and printed again without leading zeros, so a missing
    // colour becomes "0". Eight hex digits and the NUL fit easily.
    std::snprintf(colour, sizeof colour, "%X", ColourValue(res, item->GetColor()));
    return SetLink(
        SFillResText(res->Id2String(kItemLinkFmt),
                     {kLinkSep, std::to_string(t.genre), std::to_string(t.detailType),
                      std::to_string(t.particular), std::to_string(t.level), std::to_string(player->GetID()),
                      std::to_string(item->GetID()), colour, kLinkSep},
                     sizeof m_Link)
            .c_str());
}

const char* SWorldChatMgr::GetCreatureLinkStr(SPlayer* player, SCreature* pet) {
    const SStringRes* res = SGetStringRes();
    if (player == nullptr || pet == nullptr || res == nullptr) return SetLink("");
    // The quality comes from the pet's template and not from the pet itself.
    const int32_t quality = SCreatureTemplateQueryer(pet->GetTemplateID()).GetInt(kCrtAttrColor);
    char colour[16];
    // Colour 0 is not used for pets: quality 2 gives colour 3 and so text 2646, while a quality
    // outside 0 to 3 falls back to colour 1, text 2644.
    std::snprintf(colour, sizeof colour, "%X",
                  ColourValue(res, 1 + (quality >= 0 && quality < kPetQualities ? quality : 0)));
    return SetLink(SFillResText(res->Id2String(kCreatureLinkFmt),
                                {kLinkSep, std::to_string(player->GetID()), std::to_string(pet->GetId()),
                                 std::to_string(pet->GetTemplateID()), colour, pet->GetName(), kLinkSep},
                                sizeof m_Link)
                       .c_str());
}

const char* SWorldChatMgr::GetCreatureLinkStrByTmpId(int32_t templateId) {
    const SStringRes* res = SGetStringRes();
    // Tested while still signed, because the cast below would turn a negative id into a huge
    // valid-looking one.
    if (templateId < 1 || res == nullptr) return SetLink("");
    const SCreatureTemplateQueryer row{uint32_t(templateId)};
    char colour[16];
    // A template link does not look at the quality: it takes colour 1, and the owner and pet ids
    // are "0".
    std::snprintf(colour, sizeof colour, "%X", ColourValue(res, 1));
    return SetLink(SFillResText(res->Id2String(kCreatureLinkFmt),
                                {kLinkSep, "0", "0", std::to_string(templateId), colour,
                                 row.GetStr(kCrtAttrName), kLinkSep},
                                sizeof m_Link)
                       .c_str());
}

const char* SWorldChatMgr::GetRideLinkStr(SPlayer* player, SRide* ride) {
    const SStringRes* res = SGetStringRes();
    if (player == nullptr || ride == nullptr || res == nullptr) return SetLink("");
    char colour[16];
    // The ride gives its colour directly, with no shift as for pets; outside 0 to 5 the link gets
    // "0".
    std::snprintf(colour, sizeof colour, "%X", ColourValue(res, ride->GetColor()));
    return SetLink(SFillResText(res->Id2String(kRideLinkFmt),
                                {kLinkSep, std::to_string(player->GetID()), std::to_string(ride->GetId()),
                                 std::to_string(ride->GetTemplateId()), colour, ride->GetName(), kLinkSep},
                                sizeof m_Link)
                       .c_str());
}

const char* SWorldChatMgr::GetPlayerLinkStr(const char* roleName) {
    const SStringRes* res = SGetStringRes();
    if (roleName == nullptr || roleName[0] == 0 || res == nullptr) return SetLink("");
    SPlayerSet* set = SGetPlayerSet();
    // The lookup serves only the prof. A name not found on this world still gives a link, with 100
    // in place of the prof, and the name shown is the caller's own spelling.
    const SPlayer* player = set != nullptr ? set->FindPlayerByName(roleName) : nullptr;
    return SetLink(
        SFillResText(res->Id2String(kPlayerLinkFmt),
                     {kLinkSep, std::to_string(player != nullptr ? player->GetProf() : kUnknownProf),
                      roleName, kLinkSep},
                     sizeof m_Link)
            .c_str());
}

const char* SWorldChatMgr::SetLink(const char* text) {
    // The "%s" keeps percent signs in role or pet names from being read as formats. A text too
    // long is cut and still ends in a NUL. The text must not lie in m_Link itself, since snprintf
    // does not allow source and target to overlap.
    std::snprintf(m_Link, sizeof m_Link, "%s", text);
    return m_Link;
}

// ---- client requests

void SWorldChatMgr::ProcessClientMsg(int32_t playerIndex, const uint8_t* data, int32_t length) {
    // The sub-id is the second byte, so at least two bytes must be there before it is read. This
    // bound also leaves the default case below with known sub-ids only.
    if (data == nullptr || length <= 1 || data[1] >= kReqNum) return;
    // The handlers end the texts in place; a copy keeps the caller's bytes as they are.
    uint8_t req[kReqPrivateHead + kTextField + 1];
    // The buffer is sized for a private chat request with its text; a longer request is dropped
    // before the copy. The length is known to be positive here, so the cast does not change it.
    if (size_t(length) > sizeof req) return;
    std::memcpy(req, data, size_t(length));
    switch (data[1]) {
        case kReqRoom:
            return ProcessChatInRoom(playerIndex, req, length);
        case kReqPrivate:
            return ProcessPrivateChat(playerIndex, req, length);
        default:
            return ProcessPrivateTyping(playerIndex, req, length);
    }
}

void SWorldChatMgr::ProcessChatInRoom(int32_t playerIndex, uint8_t* data, int32_t length) {
    // The cast keeps the subtraction signed: a request shorter than its head gives a negative
    // length and not a huge one. The count includes the last byte, which becomes the NUL.
    const int32_t textLen = length - int32_t(kReqRoomHead);
    if (textLen < Chatdef::ZOR_CHAT_MSG_MINSIZE || textLen > Chatdef::ZOR_MAXSIZE_CHAT_MSG) return;
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr) return;
    // Has to come before the text is used: the client's last byte is overwritten whatever it was,
    // so the text surely ends inside the request.
    data[length - 1] = 0;
    const char* text = reinterpret_cast<const char*>(data + kReqRoomHead);
    const uint32_t room = SByteReader(data, size_t(length)).At<uint32_t>(2);
    SWPlayerChater& chater = player->GetChater();
    // Room 0 is refused before ChkCanChat, because 0 is the value ProcessPrivateChat asks with for
    // private chat.
    if (!FilterText(text) || room == 0 || !chater.ChkCanChat(room)) return;
    SNpc* body = player->GetNpc();
    switch (room) {
        // Clients may not speak in the system room.
        case Chatdef::chat_room_id_sys:
            return;
        case Chatdef::chat_room_id_global:
            ReqChatInRoom(player->GetID(), text, room, 0);
            // The sender's own body is both source and target of the status that follows a global
            // line. Without a body the line is still sent.
            if (body != nullptr)
                body->AddStatusTo(body, uint32_t(SPlayerCommonVar(kPlayerGlobalChatBuffId)), 0, 0, 0, 0, 0);
            break;
        case Chatdef::chat_room_id_local:
            ChatInLocal(playerIndex, text);
            break;
        case Chatdef::chat_room_id_map:
            ChatInMap(playerIndex, text, -1);
            break;
        case Chatdef::chat_room_id_level:
            // The sender's own level is the filter, so the line reaches players of that level on
            // his map.
            ChatInMap(playerIndex, text, player->GetLevel());
            break;
        case Chatdef::chat_room_id_team:
        case Chatdef::chat_room_id_social:
            ReqChatInRoom(player->GetID(), text, room, 0);
            break;
        case Chatdef::chat_room_id_speaker:
            // A refused speaker request ends here with nothing sent. The type is asked for before
            // RmvSpeakerItem, while the item is still there.
            if (!chater.ChkCanUseSpeaker()) return;
            ReqChatInRoom(player->GetID(), text, room, chater.GetSpeakerType());
            chater.RmvSpeakerItem();
            break;
        default:
            break;
    }
    // Reached by the cases that break. The system room and a refused speaker return earlier, so
    // they raise no status event.
    if (body != nullptr) body->GetStatusList().OnCommonEvent(kChatStatusEvent, int(room), 0);
}

void SWorldChatMgr::ProcessPrivateChat(int32_t playerIndex, uint8_t* data, int32_t length) {
    // The length test guarantees that the name field is complete, which the two writes and the
    // name compare below depend on.
    const int32_t textLen = length - int32_t(kReqPrivateHead);
    if (textLen < Chatdef::ZOR_CHAT_MSG_MINSIZE || textLen > Chatdef::ZOR_MAXSIZE_CHAT_MSG) return;
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr) return;
    data[length - 1] = 0;
    // Ends the target name at the last byte of its field, so that strcmp cannot run on into the
    // text.
    data[kReqPrivateHead - 1] = 0;
    const char* target = reinterpret_cast<const char*>(data + 2);
    const char* text = reinterpret_cast<const char*>(data + kReqPrivateHead);
    // Private chat has no room, so 0 is passed. A message to the sender's own name is dropped
    // without an answer.
    if (!player->GetChater().ChkCanChat(0) || std::strcmp(target, player->GetName()) == 0 ||
        !FilterText(text))
        return;
    ReqPrivateChat(player->GetID(), target, text);
}

void SWorldChatMgr::ProcessPrivateTyping(int32_t playerIndex, uint8_t* data, int32_t length) {
    // A typing request has one fixed size, and the exact test makes sure the state byte behind the
    // name field is there.
    if (size_t(length) != kReqTypingLen) return;
    SPlayer* player = ValidPlayer(playerIndex);
    if (player == nullptr) return;
    data[kReqPrivateHead - 1] = 0;
    player->GetChater().ProcessClientTyping(reinterpret_cast<const char*>(data + 2), data[kReqPrivateHead]);
}

// ---- center messages

void SWorldChatMgr::ProcessCenterMsg(const uint8_t* data, int32_t length) {
    // This bound guards the index into the handler table, so a new sub-id needs its table entry in
    // the same position; a missing one would leave a null handler to be called.
    if (data == nullptr || length < 2 || data[1] >= kCNum) return;
    (this->*m_WProtocolProcess[data[1]])(data, length);
}

// In the order of the sub-ids kCGlobal .. kCSpeaker.
const SWorldChatMgr::SHandler SWorldChatMgr::m_WProtocolProcess[kCNum] = {
    &SWorldChatMgr::ProcessCenterGlobalChat,        &SWorldChatMgr::ProcessCenterPrivateChat,
    &SWorldChatMgr::ProcessCenterTeamChat,          &SWorldChatMgr::ProcessCenterSysChat,
    &SWorldChatMgr::ProcessCenterPrivateChatTyping, &SWorldChatMgr::ProcessCenterLeagueChat,
    &SWorldChatMgr::ProcessCenterSysLeagueChat,     &SWorldChatMgr::ProcessCenterSpeakerChat};

// Chat goes only to players who can receive it, while system messages and banners to all go to
// each valid player.
void SWorldChatMgr::ChatToAll(uint8_t flags, const char* name, uint32_t room, uint32_t extra,
                              const char* text) {
    ToPlayers(PackRoomMsg(name, flags, room, extra, text),
              [](SPlayer& p) { return p.GetChater().CanRecv(); });
}

// Reads must follow the order of the fields. They are judged together by Ok() at the end, and name
// has no starting value, so it must not be used before that. The text is passed on as a C string
// and relies on the NUL that closes its field.
void SWorldChatMgr::ProcessCenterGlobalChat(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char name[kNameField];
    const uint8_t flags = in.U8();
    in.Text(name, kNameField);
    const std::string_view text = in.CText();
    if (in.Ok() && text.size() <= kTextMax)
        ChatToAll(flags, name, Chatdef::chat_room_id_global, 0, text.data());
}

void SWorldChatMgr::ProcessCenterSpeakerChat(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char name[kNameField];
    const uint8_t flags = in.U8();
    // The speaker type stands between the flags and the name, one byte more than in a global
    // message; it goes to the clients as the packet's extra value.
    const uint8_t type = in.U8();
    in.Text(name, kNameField);
    const std::string_view text = in.CText();
    if (in.Ok() && text.size() <= kTextMax)
        ChatToAll(flags, name, Chatdef::chat_room_id_speaker, type, text.data());
}

void SWorldChatMgr::ProcessCenterPrivateChat(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char name[kNameField];
    // The center addresses the receiver by id. If he is no longer on this world, the message is
    // dropped here and no answer goes back.
    const uint32_t receiver = in.U32();
    const uint8_t flags = in.U8();
    in.U32();  // the stored time is not passed on
    in.Text(name, kNameField);
    const std::string_view text = in.CText();
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(receiver) : nullptr;
    // Ok() is tested before the player is used, because after a failed read the receiver id
    // searched for above means nothing.
    if (!in.Ok() || text.size() > kTextMax || player == nullptr || !player->IsValid()) return;
    player->GetChater().PrivateMsg(name, text.data(), flags & kPrivProfMask,
                                   (flags & kPrivReceived) != 0 ? 1 : 0, (flags & kPrivGM) != 0 ? 1 : 0,
                                   (flags & kPrivOffline) != 0 ? 1 : 0, kPrivNoTime);
}

void SWorldChatMgr::ProcessCenterTeamChat(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char name[kNameField];
    const uint32_t team = in.U32();
    const uint8_t flags = in.U8();
    in.Text(name, kNameField);
    const std::string_view text = in.CText();
    // Team 0 is refused; otherwise the filter below would match players whose team id is 0.
    if (!in.Ok() || team == 0 || text.size() > kTextMax) return;
    const SChatPacket packet = PackRoomMsg(name, flags, Chatdef::chat_room_id_team, 0, text.data());
    // The team's members on this world are the players whose team it is.
    ToPlayers(packet,
              [team](SPlayer& p) { return uint32_t(p.GetTeamId()) == team && p.GetChater().CanRecv(); });
}

void SWorldChatMgr::ProcessCenterSysChat(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    const uint32_t playerId = in.U32();
    const uint32_t id = in.U32();
    const uint8_t code = in.U8();
    const uint8_t type = in.U8();
    const uint8_t option = in.U8();
    if (!in.Ok()) return;
    // Only a message with id 0 has a text behind its fixed fields, so the text is read just in
    // that case and needs a second Ok() test.
    const std::string_view text = id == 0 ? in.CText() : std::string_view();
    if (!in.Ok()) return;
    // Player id 0 addresses the whole world. Player 0 with id 77 thus becomes SysMsgIdToAll(77),
    // and player 0 with id 0 shows the literal text to all.
    if (playerId == 0) {
        if (id == 0) return SysMsgToAll(text.data(), code, type, option);
        return SysMsgIdToAll(id, code, type, option);
    }
    SPlayerSet* set = SGetPlayerSet();
    // The senders below work on slot indexes, so the player id is turned into one first; -1 stands
    // for no player set.
    const int32_t index = set != nullptr ? set->FindPlayerIdx(playerId) : -1;
    if (ValidPlayer(index) == nullptr) return;
    if (id != 0) return SysMsgIdTo(index, id, code, type, option);
    SysMsgTo(index, text.data(), code, type, option);
}

void SWorldChatMgr::ProcessCenterPrivateChatTyping(const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char name[kNameField];
    const uint32_t receiver = in.U32();
    in.Text(name, kNameField);
    // Read after the name field, in all 32 bits, and passed to the receiver's chater, which
    // handles it.
    const uint32_t state = in.U32();
    SPlayerSet* set = SGetPlayerSet();
    SPlayer* player = set != nullptr ? set->FindPlayer(receiver) : nullptr;
    if (in.Ok() && player != nullptr && player->IsValid())
        player->GetChater().ProcessCenterTyping(name, state);
}

void SWorldChatMgr::ProcessCenterLeagueChat(const uint8_t* data, int32_t length) {
    // This world keeps no league mirrors: a league's members are not known here.
    (void)data;
    (void)length;
}

void SWorldChatMgr::ProcessCenterSysLeagueChat(const uint8_t* data, int32_t length) {
    (void)data;
    (void)length;
}

// ---- free functions

void SWorldSendSocietyMsg(int32_t playerIndex, int32_t code, int32_t option) {
    // The code serves twice: it picks the string id and is also sent as the message's code.
    // Without string resources the message still goes out, with id 0.
    const SStringRes* res = SGetStringRes();
    if (SPlayer* player = ValidPlayer(playerIndex))
        player->GetChater().SysMsgID(res != nullptr ? res->SocietyStringID(code) : 0, code, 11, "", "", "",
                                     "", 0, kSysMsgIdShowMs, kSysMsgIdDisplay, option);
}

void SWorldSendChatMsg(int32_t playerIndex, SChatErrorCode code) {
    // Takes the way over the world's chat module, so on a thread without one nothing is sent. As
    // with society codes, the code both picks the string id and travels in the message.
    const SStringRes* res = SGetStringRes();
    if (SWorldChatMgr* chat = SGetWorldChatMgr())
        chat->SysMsgIdTo(playerIndex, res != nullptr ? res->ChatErrorStringID(code) : 0, code,
                         Chatdef::chat_sysmsg_type_chat, 0);
}

void SComBroadcastPackCBProc(int32_t playerIndex, void* context) {
    // The context must point to an SChatBroadcastCtx. It only borrows the packet bytes, so both
    // have to stay alive until the broadcast has called this for its last member.
    const auto* ctx = static_cast<const SChatBroadcastCtx*>(context);
    SPlayer* player = ValidPlayer(playerIndex);
    if (ctx != nullptr && player != nullptr && player->GetChater().CanRecv())
        player->SendMsgToClient(ctx->data, ctx->length, 0);
}
