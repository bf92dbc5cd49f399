/*
 * Turns chat requests from the worlds, and calls made by other center code, into outgoing packets
 * and script rpcs. A world packet enters at ProcessWorldMsg, which picks a parser by its second
 * byte; the parser hands plain values to a public method, which looks up the players, checks the
 * text, packs a stack buffer and sends it. Script rpcs take a parallel path through PackCall,
 * under a different header for worlds, child servers and the parent server. Private chat has a
 * second outcome: what cannot be delivered is stored in the database. The object itself keeps just
 * the spy level and the buffer of the last player link, so Init must succeed before scripts can
 * reach it.
 */
#include "social/zor_centerchatmgr.h"

#include <cstdio>
#include <cstring>
#include <string>

#include "db/zor_dbprocs.h"
#include "league/zor_cleaguemgr.h"
#include "league/zor_cleagueobj.h"
#include "login/zor_centerplayermgr.h"
#include "login/zor_cplayer.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scriptconsts.h"
#include "script/zor_scriptenv.h"
#include "server/zor_centercomm.h"
#include "server/zor_centershrdata.h"
#include "server/zor_gcrosssvr.h"
#include "server/zor_globalservices.h"
#include "server/zor_rpcpack.h"
#include "server/zor_scriptrpc.h"
#include "server/zor_servercore.h"
#include "server/zor_stringres.h"
#include "server/zor_svrglobal.h"
#include "server/zor_timetask.h"
#include "social/zor_chatproto.h"
#include "social/zor_cteam.h"
#include "social/zor_friendproto.h"

using namespace chatproto;

namespace {

// Index of the shared center value that Init sets to 1 to open the global room.
constexpr int32_t kGlobalRoomSwitch = 2;
constexpr uint32_t kTimeTaskLevel = 8;  // once a second
// Highest world id ChatInTeam sends to; its table of served worlds is sized from this, so raising
// it here is enough to admit more worlds.
constexpr uint32_t kMaxWorlds = 64;
// Bytes for one packed rpc. The buffers of this size live on the stack of the sending method, so
// no call should nest many of them.
constexpr int32_t kCallRoom = 8192;
constexpr int32_t kSupervisorChatEvent = 1300;
// Stands in for the profession in a player link when the named player is not online, because the
// profession can be read only from an online player.
constexpr int32_t kUnknownProf = 100;
constexpr uint32_t kPlayerLinkFmt = 2825;
// The sender flags of a custom speaker: profession 5, outside the players' 0 to 3.
constexpr uint8_t kCustomFlags = 0x50;
constexpr uint32_t kSocietyType = 11;
// The offline private message: kind 4, kept 20 days, at most 500 waiting for the receiver and
// 500 stored by the sender; its record and the result context of the friend module.
constexpr int32_t kOflPrivateChat = 4;
constexpr int32_t kOflKeepDays = 20;
constexpr int32_t kOflMax = 500;
// One leading byte, two name fields and one text field. ReqSendOflMsg hands the whole array to the
// database, so this length has to change together with those fields: too small and the writer
// fails, too large and unwritten bytes are stored.
constexpr size_t kOflRecordLen = 291;
constexpr uint8_t kFriendDbOflStored = 3;

// Checks a text's length in bytes, both limits included; null fails. Looking at no more than most
// + 1 bytes is enough to tell "too long" from "just fits" without walking an endless text: with
// most = 4, "hello there" gives n = 5 and is refused, while "four" gives 4 and passes.
bool TextFits(const char* text, size_t least, size_t most) {
    if (text == nullptr) return false;
    const size_t n = strnlen(text, most + 1);
    return n >= least && n <= most;
}

// Null when the player is not online or the player manager does not exist, so callers need one
// test for both cases.
SCPlayer* Online(uint32_t playerId) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr ? mgr->FindPlayer(playerId) : nullptr;
}

// Like Online, but a null name also yields null, which lets the public methods pass on their name
// arguments unchecked.
SCPlayer* OnlineByName(const char* name) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    return mgr != nullptr && name != nullptr ? mgr->FindPlayerByName(name) : nullptr;
}

// Reads the job from the player's shared world data, so it needs an online player; the callers
// that may lack one substitute a value of their own.
int32_t ProfOf(SCPlayer& player) {
    return player.GetShrData()->GetWorldShrIData(player_shrw_job);
}

// The center keeps no game-master flag of its players.
uint8_t FlagsOf(SCPlayer& player) {
    return SenderFlags(ProfOf(player), 0);
}

// Packs a script call into buf, which must have kCallRoom bytes because that size is passed on
// regardless of the real array. The result is the length to send; callers take 0 as "nothing
// packed" and send nothing. The argument types decide what is packed, which is why callers cast
// int32_t values to int and replace null texts first.
template <class... Values>
uint32_t PackCall(SRPCHeaderBuilder header, uint8_t* buf, const char* name, Values... values) {
    return SPackRPCCall(header, buf, kCallRoom, name, values...);
}

// Gives rpc arguments a real string in place of null, so an omitted text travels as an empty one
// and the argument positions stay the same.
const char* OrEmpty(const char* text) {
    return text != nullptr ? text : "";
}

// A system message to a player of a connected child server, found there by who (name, UUID
// or id) through the call rpc.
template <class Who>
void SysMsgToChild(int32_t child, const char* rpc, Who who, const char* text, uint32_t code, uint32_t type,
                   uint32_t option) {
    // The sign is tested before the cast: a slot of -1, the kind of result a failed lookup gives,
    // would otherwise become 4294967295 and be used as a slot number. A message for an unconnected
    // child is dropped, not queued.
    SGCrossSvr* cross = SGetCrossSvr();
    if (cross == nullptr || child < 0 || !cross->IsChildConnected(uint32_t(child))) return;
    uint8_t buf[kCallRoom];
    const uint32_t len = PackCall(SWS2GRPCPackHeader, buf, rpc, who, OrEmpty(text), code, type, option);
    if (len != 0) SSendMsgToChildSvr(uint32_t(child), buf, len);
}

}  // namespace

SCenterChatMgr::~SCenterChatMgr() = default;

bool SCenterChatMgr::Init() {
    // The steps run left to right and stop at the first failure. PushVal has to come before
    // SetGlobal, which gives the pushed object its script name; the timer is registered last, with
    // this object as its argument, so the object must outlive the timer.
    IScriptEnv* env = SGetScriptEnv();
    if (env == nullptr || !env->PushVal(SSCRIPTOBJARG{this, "SCenterChatMgr"}) ||
        !env->SetGlobal("CChatMgr") ||
        !SRegTimeTask(kTimeTaskLevel, &SCenterChatMgr::ChkCleanInvoker, this)) {
        SSysDbgLog("SCenterChatMgr Init failed", kSysLogServer, kSysLevelImportant, kSysLogNoDb);
        return false;
    }
    // Done only after every step above succeeded, so a failed Init leaves the global room switch
    // untouched.
    SChgCenterComShrData(kGlobalRoomSwitch, 1);
    m_SpyLevel = 1;
    return true;
}

void SCenterChatMgr::ProcessWorldMsg(uint32_t worldId, const uint8_t* data, int32_t length) {
    // Two bytes are the least that hold the module and the kind. Rejecting kinds from kWNum up
    // here is what lets the default branch below stand for typing notices; a new kind added before
    // kWNum needs its own case or it would be parsed as one.
    if (data == nullptr || length < 2 || data[1] >= kWNum) return;
    switch (data[1]) {
        case kWRoom:
            return ProcessRoomChat(worldId, data, length);
        case kWPrivate:
            return ProcessPrivateChat(worldId, data, length);
        case kWSys:
            return ProcessSysChat(worldId, data, length);
        default:
            return ProcessPrivateTyping(worldId, data, length);
    }
}

// ---- room chat

void SCenterChatMgr::ProcessRoomChat(uint32_t, const uint8_t* data, int32_t length) {
    // The fields are read in wire order and checked once at the end through Ok, before any of them
    // is used. The speaker type is present for every room, though only the speaker room uses it,
    // so it must be read even when ignored or the text would start at the wrong place.
    SByteReader in(data, size_t(length));
    in.Skip(2);
    const uint32_t playerId = in.U32();
    const uint32_t room = in.U32();
    const uint32_t speaker = in.U32();
    const std::string_view view = in.CText();
    if (!in.Ok() || view.size() > kTextMax) return;
    const char* text = view.data();
    // The room arrives unsigned and is compared as signed, matching the type of the room
    // constants. An unknown room sends nothing but still reaches the logging below.
    switch (int32_t(room)) {
        case Chatdef::chat_room_id_global:
            ChatInGlobal(playerId, text);
            break;
        case Chatdef::chat_room_id_team:
            ChatInTeam(playerId, text);
            break;
        case Chatdef::chat_room_id_social:
            ChatInLeague(playerId, text);
            break;
        case Chatdef::chat_room_id_speaker:
            ChatInSpeaker(playerId, text, speaker);
            break;
        default:
            break;
    }
    // Logging does not depend on delivery: a line typed into the team room by a player without a
    // team is logged too. Level 0 logs nothing, level 1 writes to the database, and level 2 or
    // higher also reports to the global service.
    SCPlayer* player = Online(playerId);
    if (m_SpyLevel == 0 || player == nullptr) return;
    SDBLogChat(int(room), player->GetRoleName(), player->GetAccount().account, "", text, nullptr, 0, -1);
    if (m_SpyLevel >= 2)
        if (SGlobalServices* sup = SGetGlobalService())
            sup->SendCommon(kSupervisorChatEvent, player->GetRoleName(), player->GetAccount().account, text,
                            0);
}

// Shared by players and custom speakers, who differ only in the flags byte. The 3 in the buffer
// size is module, kind and flags. Only the bytes written are sent, so a short text makes a short
// packet. The text length is checked by the callers.
void SCenterChatMgr::SendGlobal(uint8_t flags, const char* name, const char* text) {
    uint8_t msg[3 + kNameField + kTextField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCGlobal).U8(flags).Text(name, kNameField).CText(text);
    if (out.Ok()) SSendMsgToWorld(kAllWorlds, msg, uint32_t(out.Pos()));
}

// A sender who has gone offline since the world forwarded the line is dropped here, because his
// name and profession come from the online player.
void SCenterChatMgr::ChatInGlobal(uint32_t playerId, const char* text) {
    SCPlayer* player = Online(playerId);
    if (player != nullptr && TextFits(text, 1, kTextMax))
        SendGlobal(FlagsOf(*player), player->GetRoleName(), text);
}

void SCenterChatMgr::ChatInSpeaker(uint32_t playerId, const char* text, uint32_t speakerType) {
    SCPlayer* player = Online(playerId);
    if (player == nullptr || !TextFits(text, 1, kTextMax)) return;
    uint8_t msg[4 + kNameField + kTextField];
    SByteWriter out(msg, sizeof msg);
    // The speaker type is sent as one byte, so only values 0 to 255 survive: 256 would arrive as
    // 0.
    out.U8(kCenterModule).U8(kCSpeaker).U8(FlagsOf(*player)).U8(uint8_t(speakerType));
    out.Text(player->GetRoleName(), kNameField).CText(text);
    if (out.Ok()) SSendMsgToWorld(kAllWorlds, msg, uint32_t(out.Pos()));
}

// The packet carries the team id and no member list, so one copy per world serves all members
// there. The 7 in the buffer size is module, kind, a four-byte team id and flags.
void SCenterChatMgr::ChatInTeam(uint32_t playerId, const char* text) {
    SCPlayer* player = Online(playerId);
    SCTeam* team = player != nullptr ? player->GetTeam() : nullptr;
    if (team == nullptr || !TextFits(text, 1, kTextMax)) return;
    uint8_t msg[7 + kNameField + kTextField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCTeam).U32(team->GetId()).U8(FlagsOf(*player));
    out.Text(player->GetRoleName(), kNameField).CText(text);
    if (!out.Ok()) return;
    // Once to each world that hosts a member.
    bool sent[kMaxWorlds + 1] = {};
    // World ids start at 1, which is why the table has one entry more than kMaxWorlds and entry 0
    // stays unused; a member with world 0 is on no world and is skipped. With members on worlds 3,
    // 3 and 5 the second member finds sent[3] set, so two packets go out.
    const auto STeamRoomCallBack = [&](SCPlayer& member) {
        const uint32_t world = member.GetWorldID();
        if (world < 1 || world > kMaxWorlds || sent[world]) return;
        sent[world] = true;
        SSendMsgToWorld(world, msg, uint32_t(out.Pos()));
    };
    team->ForEach(STeamRoomCallBack);
}

// Unlike team chat, this goes to every world without walking the members; the league's UUID in the
// packet tells which league it is for.
void SCenterChatMgr::ChatInLeague(uint32_t playerId, const char* text) {
    SCPlayer* player = Online(playerId);
    SCLeagueObj* league = player != nullptr ? player->GetLeague().GetLeagueObj() : nullptr;
    if (league == nullptr || !TextFits(text, 1, kTextMax)) return;
    uint8_t msg[3 + kLeagueIdField + kNameField + kTextField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCLeague).Text(league->GetUUID(), kLeagueIdField).U8(FlagsOf(*player));
    out.Text(player->GetRoleName(), kNameField).CText(text);
    if (out.Ok()) SSendMsgToWorld(kAllWorlds, msg, uint32_t(out.Pos()));
}

// Needs no online player: the name is free text, so it is checked here for null and empty, which
// the player paths do not need.
void SCenterChatMgr::CustomChatInGlobal(const char* name, const char* text) {
    if (name == nullptr || name[0] == 0 || !TextFits(text, 1, kTextMax)) return;
    SendGlobal(kCustomFlags, name, text);
}

// ---- private chat

bool SCenterChatMgr::SendPrivate(SCPlayer& receiver, uint8_t flags, uint32_t time, const char* name,
                                 const char* text) {
    // The 11 is module, kind, receiver id (4), flags and time (4). A false result means the packet
    // did not fit or the receiver's path did not take it, and PrivateChat then stores the message.
    uint8_t msg[11 + kNameField + kTextField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule)
        .U8(kCPrivate)
        .U32(receiver.GetID())
        .U8(flags)
        .U32(time)
        .Text(name, kNameField)
        .CText(text);
    // The player's path holds the message while he moves between worlds.
    return out.Ok() && receiver.SendMsgToPlayerWorld(msg, uint32_t(out.Pos()));
}

void SCenterChatMgr::ProcessPrivateChat(uint32_t, const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char target[kNameField];
    const uint32_t sender = in.U32();
    in.Text(target, kNameField);
    const std::string_view text = in.CText();
    // The text length is not checked here; PrivateChat refuses an empty or too long one.
    if (in.Ok()) PrivateChat(sender, target, text.data());
}

// Has three outcomes: stored when the target is offline or his path refuses it, refused with a
// notice when he blocks the sender, or delivered and echoed. The echo comes last so that the
// sender does not see as delivered a message that was in fact stored.
void SCenterChatMgr::PrivateChat(uint32_t senderId, const char* target, const char* text) {
    SCPlayer* sender = Online(senderId);
    if (sender == nullptr || target == nullptr || !TextFits(text, 1, kTextMax)) return;
    SCPlayer* receiver = OnlineByName(target);
    if (receiver == nullptr) {
        ReqSendOflMsg(sender, target, text);
        return;
    }
    if (receiver->GetFriends().IsMsgPrevent(sender->GetRoleName())) {
        const SStringRes* res = SGetStringRes();
        // Without a string table the notice goes out with id 0, and the message is still withheld.
        sender->GetChater().SysMsgID(res != nullptr ? res->ChatErrorStringID(Chatdef::chat_prevent_recv) : 0,
                                     0, 0, 0, 0);
        return;
    }
    // The received bit marks the receiver's copy; the sender's echo is built without it, which
    // tells the two apart. Each copy carries the other side's name and profession.
    const uint8_t flags = uint8_t(kPrivReceived | (ProfOf(*sender) & kPrivProfMask));
    // A receiver between worlds gets it through his path; one who has no world to hold it finds
    // it stored, and the store's answer echoes it.
    if (!SendPrivate(*receiver, flags, kPrivNoTime, sender->GetRoleName(), text)) {
        ReqSendOflMsg(sender, target, text);
        return;
    }
    // Both sides gain a contact: the sender is added to the receiver's list here, the target to
    // the sender's list inside ToSenderP2PMsg.
    receiver->GetFriends().ReqAddContacter(sender->GetRoleName());
    ToSenderP2PMsg(sender, target, text, ProfOf(*receiver));
}

void SCenterChatMgr::ToSenderP2PMsg(SCPlayer* sender, const char* target, const char* text, int32_t prof) {
    if (sender == nullptr || target == nullptr || !TextFits(text, 1, kTextMax)) return;
    SendPrivate(*sender, uint8_t(prof & kPrivProfMask), kPrivNoTime, target, text);
    sender->GetFriends().ReqAddContacter(target);
}

bool SCenterChatMgr::PrivateOflMsgTo(const char* senderName, SCPlayer* receiver, const char* text,
                                     uint32_t sendTime) {
    // World 0 is refused up front although SendPrivate could hold a message for a player in
    // transit: a stored message should count as delivered only with a world to take it.
    if (receiver == nullptr || senderName == nullptr || !TextFits(text, 1, kTextMax) ||
        receiver->GetWorldID() == 0)
        return false;
    // The profession bits are filled only if the original sender is online now; otherwise they
    // stay 0, which reads the same as profession 0.
    uint8_t flags = kPrivReceived | kPrivOffline;
    if (SCPlayer* sender = OnlineByName(senderName)) flags |= uint8_t(ProfOf(*sender) & kPrivProfMask);
    return SendPrivate(*receiver, flags, sendTime, senderName, text);
}

// Builds two blocks: the record kept for the receiver, and a context that names the friend module,
// the result kind, the sender and the text, so the answer can be handled without other saved
// state. True means the request was accepted, not that the record is already stored. Nothing is
// requested while the server's data limit applies or if either block does not fit.
bool SCenterChatMgr::ReqSendOflMsg(SCPlayer* sender, const char* target, const char* text) {
    if (sender == nullptr || target == nullptr || SIsCurSvrDataLimit()) return false;
    uint8_t record[kOflRecordLen];
    SByteWriter rec(record, sizeof record);
    rec.U8(1).Text(sender->GetRoleName(), kNameField).Text(target, kNameField).Text(text, kTextField);
    uint8_t ctx[6 + kNameField + kOflCtxText];
    SByteWriter out(ctx, sizeof ctx);
    out.U8(frdproto::kDbId)
        .U8(kFriendDbOflStored)
        .U32(sender->GetID())
        .Text(target, kNameField)
        .Text(text, kOflCtxText);
    if (!rec.Ok() || !out.Ok()) return false;
    return SDBAddOfflineOp(sender->GetRoleName(), target, kOflPrivateChat, kOflKeepDays,
                           SBinary{record, sizeof record}, kOflMax, kOflMax, ctx, sizeof ctx, -1) != 0;
}

void SCenterChatMgr::ProcessPrivateTyping(uint32_t, const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    char target[kNameField];
    const uint32_t typing = in.U32();
    in.Text(target, kNameField);
    const uint32_t state = in.U32();
    SCPlayer* from = Online(typing);
    SCPlayer* to = OnlineByName(target);
    // A typing notice matters only at this moment, so it is neither held nor stored: it goes
    // straight to the receiver's current world, and world 0 drops it.
    if (!in.Ok() || from == nullptr || to == nullptr || to->GetWorldID() == 0) return;
    uint8_t msg[10 + kNameField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule).U8(kCTyping).U32(to->GetID()).Text(from->GetRoleName(), kNameField).U32(state);
    SSendMsgToWorld(to->GetWorldID(), msg, uint32_t(out.Pos()));
}

// ---- system messages

void SCenterChatMgr::ProcessSysChat(uint32_t, const uint8_t* data, int32_t length) {
    SByteReader in(data, size_t(length));
    in.Skip(2);
    const uint32_t id = in.U32();
    const uint8_t code = in.U8();
    const uint8_t type = in.U8();
    if (!in.Ok()) return;
    // The id decides the layout: a nonzero id names a string and ends the message, while id 0
    // means a text follows. The text is therefore read, and checked again, only in the second
    // case.
    if (id != 0) return SysMsgIDToAll(id, code, type);
    const std::string_view text = in.CText();
    if (in.Ok()) SysMsgToAll(text.data(), code, type);
}

// Writes 13 bytes: module, kind, two four-byte values and three single bytes. Code and type are
// cut to one byte each, so 300 would be sent as 44. A buffer with less room gives 0, which callers
// take as nothing to send.
uint32_t SCenterChatMgr::FillSysIDPack(uint32_t id, uint32_t code, uint32_t type, uint8_t* buf,
                                       uint32_t room) {
    SByteWriter out(buf, room);
    out.U8(kCenterModule).U8(kCSys).U32(0).U32(id).U8(uint8_t(code)).U8(uint8_t(type)).U8(0);
    return out.Ok() ? uint32_t(out.Pos()) : 0;
}

// The same head as FillSysIDPack with 0 in the id position, followed by the text. An empty or too
// long text gives 0, so SysMsgToAll then sends nothing.
uint32_t SCenterChatMgr::FillSysMsgPack(const char* text, uint32_t code, uint32_t type, uint8_t* buf,
                                        uint32_t room) {
    if (!TextFits(text, 1, kTextMax)) return 0;
    SByteWriter out(buf, room);
    out.U8(kCenterModule).U8(kCSys).U32(0).U32(0).U8(uint8_t(code)).U8(uint8_t(type)).U8(0).CText(text);
    return out.Ok() ? uint32_t(out.Pos()) : 0;
}

void SCenterChatMgr::SysMsgIDToAll(uint32_t id, uint32_t code, uint32_t type) {
    uint8_t msg[kCSysHead];
    if (const uint32_t len = FillSysIDPack(id, code, type, msg, sizeof msg))
        SSendMsgToWorld(kAllWorlds, msg, len);
}

void SCenterChatMgr::SysMsgToAll(const char* text, uint32_t code, uint32_t type) {
    uint8_t msg[kCSysHead + kTextField];
    if (const uint32_t len = FillSysMsgPack(text, code, type, msg, sizeof msg))
        SSendMsgToWorld(kAllWorlds, msg, len);
}

// Goes through each member's own chat object, so there is one message per member and not one per
// world as in team chat.
void SCenterChatMgr::SysMsgToTeam(SCTeam* team, const char* text, uint32_t code, uint32_t type) {
    if (team == nullptr) return;
    team->ForEach([&](SCPlayer& member) { member.GetChater().SysMsg(text, code, type, 0, 0); });
}

void SCenterChatMgr::SysMsgIDToTeam(SCTeam* team, uint32_t id, uint32_t code, uint32_t type) {
    if (team == nullptr) return;
    team->ForEach(
        [&](SCPlayer& member) { member.GetChater().SysMsgID(id, int32_t(code), int32_t(type), 0, 0); });
}

// The league id is only checked for being present, not looked up, so an unknown league still costs
// a packet to every world.
void SCenterChatMgr::SysMsgToLeague(const char* league, const char* text, uint32_t code, uint32_t type) {
    if (league == nullptr || league[0] == 0 || !TextFits(text, 1, kTextMax)) return;
    uint8_t msg[8 + kLeagueIdField + kTextField];
    SByteWriter out(msg, sizeof msg);
    out.U8(kCenterModule)
        .U8(kCSysLeague)
        .Text(league, kLeagueIdField)
        .U32(0)
        .U8(uint8_t(code))
        .U8(uint8_t(type));
    out.CText(text);
    if (out.Ok()) SSendMsgToWorld(kAllWorlds, msg, uint32_t(out.Pos()));
}

// This and the two lookups by id and UUID below are also the script names SysMsgToChild calls on a
// child server, so renaming one or changing its argument order breaks messages between servers. An
// offline player gets nothing; system messages are not stored.
void SCenterChatMgr::SysMsgToPlayer(const char* name, const char* text, uint32_t code, uint32_t type,
                                    uint32_t option) {
    if (SCPlayer* player = OnlineByName(name))
        player->GetChater().SysMsg(text, code, type, 0, int32_t(option));
}

void SCenterChatMgr::SysMsgToPlayerByID(uint32_t playerId, const char* text, uint32_t code, uint32_t type,
                                        uint32_t option) {
    if (SCPlayer* player = Online(playerId)) player->GetChater().SysMsg(text, code, type, 0, int32_t(option));
}

void SCenterChatMgr::SysMsgToPlayerByUUID(const char* uuid, const char* text, uint32_t code, uint32_t type,
                                          uint32_t option) {
    SCenterPlayerMgr* mgr = SGetCenterPlayerMgr();
    SCPlayer* player = mgr != nullptr && uuid != nullptr ? mgr->FindPlayerByUUID(uuid) : nullptr;
    if (player != nullptr) player->GetChater().SysMsg(text, code, type, 0, int32_t(option));
}

void SCenterChatMgr::PlayerMsg(uint32_t playerId, uint32_t id, uint32_t showMs, int32_t display,
                               const char* text1, const char* text2) {
    if (SCPlayer* player = Online(playerId))
        player->CallPlayerWorld("ChatMgr:PlayerMsg", playerId, id, showMs, int(display), OrEmpty(text1),
                                OrEmpty(text2));
}

void SCenterChatMgr::GlobalMsg(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* text1,
                               const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                               int32_t secondFlag, uint32_t param, int32_t display, int32_t option) {
    uint8_t buf[kCallRoom];
    const uint32_t len = PackCall(SC2WRPCPackHeader, buf, "ChatMgr:GMsg", id, showMs, bannerParam,
                                  OrEmpty(text1), OrEmpty(text2), OrEmpty(text3), OrEmpty(text4),
                                  int(firstFlag), int(secondFlag), param, int(display), int(option));
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
}

void SCenterChatMgr::CrossSvrMsg(uint32_t id, uint32_t showMs, uint32_t bannerParam, const char* text1,
                                 const char* text2, const char* text3, const char* text4, int32_t firstFlag,
                                 int32_t secondFlag, uint32_t param, int32_t display, int32_t option) {
    // The server's own worlds are served first, whatever its type; a server of type 0 stops after
    // this.
    GlobalMsg(id, showMs, bannerParam, text1, text2, text3, text4, firstFlag, secondFlag, param, display,
              option);
    SGCrossSvr* cross = SGetCrossSvr();
    if (SGetSvrType() == 0 || cross == nullptr) return;
    uint8_t buf[kCallRoom];
    // The child is asked for GlobalMsg, not CrossSvrMsg, so it shows the message on its own worlds
    // and does not spread it further. The call is packed once and the same bytes go to every
    // connected child.
    const uint32_t len = PackCall(SWS2GRPCPackHeader, buf, "CChatMgr:GlobalMsg", id, showMs, bannerParam,
                                  OrEmpty(text1), OrEmpty(text2), OrEmpty(text3), OrEmpty(text4),
                                  int(firstFlag), int(secondFlag), param, int(display), int(option));
    if (len == 0) return;
    for (uint32_t child = 0; child < SGCrossSvr::kMaxNodes; ++child)
        if (cross->IsChildConnected(child)) SSendMsgToChildSvr(child, buf, len);
}

void SCenterChatMgr::ShowBannerToAll(uint32_t id, uint32_t showSeconds, uint32_t bannerParam,
                                     const char* text1, const char* text2, const char* text3,
                                     const char* text4, int32_t firstFlag, int32_t secondFlag) {
    uint8_t buf[kCallRoom];
    const uint32_t len = PackCall(SC2WRPCPackHeader, buf, "ChatMgr:ShowBannerToAll", id, showSeconds,
                                  bannerParam, OrEmpty(text1), OrEmpty(text2), OrEmpty(text3), OrEmpty(text4),
                                  int(firstFlag), int(secondFlag));
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
}

void SCenterChatMgr::LeagueMsg(const char* league, uint32_t id, uint32_t showMs, int32_t display,
                               const char* t1, const char* t2, const char* t3, const char* t4, const char* t5,
                               const char* t6, const char* t7) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    SCLeagueObj* obj = leagues != nullptr && league != nullptr ? leagues->FindLeague(league) : nullptr;
    // An unknown league, or one whose state is anything but 1, ends here before a call is packed.
    if (obj == nullptr || obj->GetUnaryAttr(league_unary_state) != 1) return;
    uint8_t buf[kCallRoom];
    const uint32_t len =
        PackCall(SC2WRPCPackHeader, buf, "ChatMgr:LgMsg", league, id, showMs, int(display), OrEmpty(t1),
                 OrEmpty(t2), OrEmpty(t3), OrEmpty(t4), OrEmpty(t5), OrEmpty(t6), OrEmpty(t7));
    if (len != 0) SSendMsgToWorld(kAllWorlds, buf, len);
}

void SCenterChatMgr::LeagueMsgByName(const char* name, uint32_t id, uint32_t showMs, int32_t display,
                                     const char* t1, const char* t2, const char* t3, const char* t4,
                                     const char* t5, const char* t6, const char* t7) {
    SCLeagueMgr* leagues = SGetCenterLeagueMgr();
    const SCLeagueObj* obj =
        leagues != nullptr && name != nullptr ? leagues->FindLeagueByName(name) : nullptr;
    // Passes the UUID on, so LeagueMsg looks the league up again and applies the state check in
    // one place.
    if (obj != nullptr) LeagueMsg(obj->GetUUID(), id, showMs, display, t1, t2, t3, t4, t5, t6, t7);
}

// ---- across servers

void SCenterChatMgr::SysMsgToPlayerSvrByID(int32_t svrId, uint32_t playerId, const char* text, uint32_t code,
                                           uint32_t type, uint32_t option) {
    // Runs on servers of type 0. A player of this server is served directly; for another server
    // the call climbs to the parent, which finds the right child and sends it down. From server 12
    // to a player on server 15: the parent runs CrossSysMsgToPlayerSvrByID with 15, and server 15
    // then runs SysMsgToPlayerByID.
    if (SGetSvrType() != 0) return;
    if (uint32_t(svrId) == SGetSvrId()) return SysMsgToPlayerByID(playerId, text, code, type, option);
    if (!SIsCrossSvrEnabled()) return;
    uint8_t buf[kCallRoom];
    const uint32_t len = PackCall(SG2WSRPCPackHeader, buf, "CChatMgr:CrossSysMsgToPlayerSvrByID", int(svrId),
                                  playerId, OrEmpty(text), code, type, option);
    if (len != 0) SSendMsgToParentSvr(buf, len);
}

void SCenterChatMgr::CrossSysMsgToPlayerSvrByID(int32_t svrId, uint32_t playerId, const char* text,
                                                uint32_t code, uint32_t type, uint32_t option) {
    SGCrossSvr* cross = SGetCrossSvr();
    if (SGetSvrType() == 0 || cross == nullptr) return;
    // Server ids and child slots are different numbers: the id from the call is turned into the
    // slot that the sending functions expect, and a negative result means no such child.
    const int32_t child = cross->CrossFindChildSvrIdx(svrId);
    if (child >= 0) SysMsgToChildSvrPlayerByID(child, playerId, text, code, type, option);
}

void SCenterChatMgr::SysMsgToChildSvrPlayer(int32_t child, const char* roleName, const char* text,
                                            uint32_t code, uint32_t type, uint32_t option) {
    SysMsgToChild(child, "CChatMgr:SysMsgToPlayer", OrEmpty(roleName), text, code, type, option);
}

void SCenterChatMgr::SysMsgToChildSvrPlayerByUUID(int32_t child, const char* uuid, const char* text,
                                                  uint32_t code, uint32_t type, uint32_t option) {
    SysMsgToChild(child, "CChatMgr:SysMsgToPlayerByUUID", OrEmpty(uuid), text, code, type, option);
}

void SCenterChatMgr::SysMsgToChildSvrPlayerByID(int32_t child, uint32_t playerId, const char* text,
                                                uint32_t code, uint32_t type, uint32_t option) {
    SysMsgToChild(child, "CChatMgr:SysMsgToPlayerByID", playerId, text, code, type, option);
}

// Returns the member buffer, never null: the next call overwrites it, so a caller that keeps a
// link must copy it first. An empty name or a missing string table gives an empty string, because
// the buffer is cleared before the checks.
const char* SCenterChatMgr::GetPlayerLinkStr(const char* roleName) {
    const SStringRes* res = SGetStringRes();
    m_Link[0] = 0;
    if (roleName == nullptr || roleName[0] == 0 || res == nullptr) return m_Link;
    SCPlayer* player = OnlineByName(roleName);
    // The byte 0xFF goes in as the first and the last fill value, around the profession and the
    // name. For an offline player the values are 0xFF, "100", the name, 0xFF.
    const char sep[2] = {char(0xFF), 0};
    const std::string link =
        SFillResText(res->Id2String(kPlayerLinkFmt),
                     {sep, std::to_string(player != nullptr ? ProfOf(*player) : kUnknownProf), roleName, sep},
                     sizeof m_Link);
    // Cuts the link to 1023 bytes plus the terminator if the filled text is longer.
    std::snprintf(m_Link, sizeof m_Link, "%s", link.c_str());
    return m_Link;
}

// The result code is used twice: it selects the string to show and also travels as the message's
// code. A null player is accepted and ignored.
void SCenterSendSocietyMsg(SCPlayer* player, int32_t code, int32_t option) {
    const SStringRes* res = SGetStringRes();
    if (player != nullptr && res != nullptr)
        player->GetChater().SysMsgID(res->SocietyStringID(code), code, kSocietyType, 0, option);
}
