/*
 * Runs a player's talk with an NPC: a script supplies the options of a keyed window, the window
 * goes to the client, and the answer goes back to a script together with the id and key it belongs
 * to. A dialogue id of 0 means that no keyed window is open, and Close and the dialogue branch of
 * ProcessInput then do nothing. The NPC is tracked separately from the window: registering adds
 * one dialogue reference to it, and unregistering or walking away takes that reference back.
 */
#include "task/zor_wplayerdialogue.h"

#include <cstring>
#include <lua.hpp>
#include <string>
#include <string_view>

#include "actor/zor_npc.h"
#include "actor/zor_npcstore.h"
#include "map/zor_map.h"
#include "player/zor_player.h"
#include "player/zor_wplayersvruistate.h"
#include "runtime/zor_bytecodec.h"
#include "script/zor_scripteventcall.h"
#include "server/zor_servercore.h"
#include "server/zor_worldcore.h"
#include "task/zor_taskproto.h"

namespace {

// The dialogue scripts' functions.
SSDataPath DiagEnv(const char* function) {
    return SSDataPath("DiagEnv", function);
}

// A gift number of the activity window: a plain decimal 1..999999999; 0 for anything else.
int32_t PlainNumber(const char* text) {
    const size_t n = text != nullptr ? std::strlen(text) : 0;
    // Nine digits at most keep the sum within 32 bits. "42" goes 4, then 4 * 10 + 2 = 42, while
    // "-1" and "12a" give 0.
    if (n == 0 || n > 9) return 0;
    int32_t v = 0;
    for (size_t i = 0; i < n; ++i) {
        if (text[i] < '0' || text[i] > '9') return 0;
        v = v * 10 + (text[i] - '0');
    }
    return v;
}

// The template id (low 16 bits) of the dialogue NPC, 0 without one.
uint16_t NpcTemplate(const SNpc* npc) {
    return npc != nullptr ? uint16_t(npc->GetTemplateId()) : 0;
}

}  // namespace

void SWPlayerDialogue::Init(int32_t playerIndex) {
    m_PlayerIndex = playerIndex;
    m_DialogueId = 0;
    m_Key[0] = '\0';
    m_Npc.Clear();
    m_NpcPos[0] = m_NpcPos[1] = m_NpcPos[2] = -1;
}

void SWPlayerDialogue::Unit() {
    m_PlayerIndex = -1;
    m_DialogueId = 0;
    m_Key[0] = '\0';
}

SPlayer* SWPlayerDialogue::Player() const {
    SPlayer* player = g_Players.Get(m_PlayerIndex);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

int32_t SWPlayerDialogue::MapIndex() const {
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SMap* map = player != nullptr ? player->GetMap() : nullptr;
    return map != nullptr ? map->GetIndex() : -1;
}

void SWPlayerDialogue::Open(uint32_t dialogueId, const char* key) {
    SPlayer* player = Player();
    if (key == nullptr) key = "";
    // Reopening the window already open sends nothing. ProcessInput relies on this: a script that
    // answers with the same id and key leaves both unchanged and the window is closed.
    if (player == nullptr || (m_DialogueId == dialogueId && std::strcmp(m_Key, key) == 0)) return;
    IScriptEnv* env = SGetScriptEnv();
    SScriptEventCall call(env, DiagEnv("DoDialogue"), 0);
    call.Obj(player, "SPlayer").Val(dialogueId).Val(key);
    int32_t first = 0;
    if (!call.First(first)) return;
    uint8_t msg[kDialogueMsgMax];
    SByteWriter w(msg, sizeof msg);
    // Looked up after the script has run, so an NPC that DoDialogue registers is the one sent to
    // the client.
    const SNpc* npc = GetCurDialogueNpc();
    w.U8(kTaskMsgHead).U8(kTaskMsgDialogue).U32(dialogueId).U32(npc != nullptr ? npc->GetId() : 0).CText(key);
    // Options are read only when the script returns exactly two results, the second being their
    // table; otherwise the window goes out without options.
    if (call.ResultNum() == 2) {
        const int table = call.ResultIdx(1);
        // Entries are read from index 1 until one does not come out as a string, so a table of two
        // options ends at k = 3 and a gap hides whatever follows it.
        for (int k = 1;; ++k) {
            const int top = env->GetTopIdx();
            std::string option;
            const bool got = env->PushVal(k) && env->GetTableField(table) && env->ToVal(-1, option) &&
                             lua_type(env->GetState(), -1) == LUA_TSTRING;
            // Restoring the top on each pass drops the pushed key or value, so the stack does not
            // grow with the number of options.
            env->SetTopIdx(top);
            if (!got) break;
            w.CText(option);
        }
    }
    if (!w.Ok()) return;
    if (!player->SendMsgToClient(msg, uint32_t(w.Pos()), 1)) return;
    // Id and key change only after the window was sent; on an earlier return the previous dialogue
    // stays current.
    m_DialogueId = dialogueId;
    SByteWriter(m_Key, sizeof m_Key).Text(key, sizeof m_Key);
}

void SWPlayerDialogue::OpenSay(const char* text) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    // The keyed dialogue ends here even if the send below fails, so a later Close sends no close
    // message for it.
    m_DialogueId = 0;
    m_Key[0] = '\0';
    const std::string_view say = text != nullptr ? std::string_view(text) : std::string_view();
    uint8_t msg[kSayMsgMax];
    SByteWriter w(msg, sizeof msg);
    w.U8(kTaskMsgHead)
        .U8(kTaskMsgSay)
        .U16(NpcTemplate(GetCurDialogueNpc()))
        .CText(say.substr(0, kSayTextMax));
    if (w.Ok()) player->SendMsgToClient(msg, uint32_t(w.Pos()), 1);
}

void SWPlayerDialogue::OpenSayId(uint32_t sayId, const char* text1, const char* text2, const char* text3,
                                 const char* text4) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    m_DialogueId = 0;
    m_Key[0] = '\0';
    uint8_t msg[kSayIdMsgMax];
    SByteWriter w(msg, sizeof msg);
    // The number travels as 16 bits, so ids above 65535 do not survive the trip.
    w.U8(kTaskMsgHead).U8(kTaskMsgSayId).U16(NpcTemplate(GetCurDialogueNpc())).U16(uint16_t(sayId));
    w.CText(text1).CText(text2).CText(text3).CText(text4);
    if (w.Ok()) player->SendMsgToClient(msg, uint32_t(w.Pos()), 1);
}

void SWPlayerDialogue::Close(uint32_t next) {
    if (m_DialogueId == 0) return;
    // The three dialogue kinds take over the client's window themselves, so a close message is
    // sent only for other successors, including 0.
    if (next != player_svr_ui_dialogue && next != player_svr_ui_taskrecv && next != player_svr_ui_taskdone) {
        static constexpr uint8_t kClose[kTaskMsgCloseDlgLength] = {kTaskMsgHead, kTaskMsgCloseDlg};
        SSendMsgToPlayer(m_PlayerIndex, kClose, sizeof kClose, 0);
    }
    m_DialogueId = 0;
    m_Key[0] = '\0';
}

void SWPlayerDialogue::ProcessInput(const char* input) {
    SPlayer* player = Player();
    if (player == nullptr) return;
    if (input == nullptr) input = "";
    SWPlayerSvrUIState& ui = player->GetSvrUIState();
    if (ui.GetCurUIType() == player_svr_ui_activity) {
        // The client counts gifts from 1 and AcptActivity is given the number less one: "3"
        // accepts 2. Invalid input gives 0 and is ignored.
        if (const int32_t n = PlainNumber(input); n > 0) player->GetGifter().AcptActivity(n - 1);
        return;
    }
    if (m_DialogueId == 0 || ui.GetCurUIType() != player_svr_ui_dialogue) return;
    if (input[0] == '\0') return ui.Close(0);
    const uint32_t id = m_DialogueId;
    // The script may open another dialogue and so overwrite m_Key during the call. The copy keeps
    // the script's argument stable and lets the test afterwards see whether the window changed.
    char key[sizeof m_Key];
    std::memcpy(key, m_Key, sizeof key);
    SScriptEventCall(SGetScriptEnv(), DiagEnv("ProcessResp"), 0)
        .Obj(player, "SPlayer")
        .Val(id)
        .Val(static_cast<const char*>(key))
        .Val(input)
        .Run();
    // A script that answers with the next dialogue keeps the window open.
    if (ui.GetCurUIType() == player_svr_ui_dialogue && m_DialogueId == id && std::strcmp(m_Key, key) == 0)
        ui.Close(0);
}

void SWPlayerDialogue::RegDialogueNpc(int32_t npcIndex) {
    // The previous NPC gives up its reference first, so registering again, even for the same NPC,
    // does not count twice.
    UnregDialogueNpc();
    SNpc* npc = g_NpcStore.GetNpc(npcIndex);
    if (npc == nullptr || !npc->IsValid()) return;
    // The id is stored with the index so that the reference names this NPC and not just its slot.
    m_Npc = SNpcValidater(npc->GetId(), npcIndex);
    const SLogicVectorBase& pos = npc->GetPos();
    m_NpcPos[0] = pos.x;
    m_NpcPos[1] = pos.y;
    m_NpcPos[2] = pos.z;
    npc->ModDialgueRef(1);
}

void SWPlayerDialogue::UnregDialogueNpc() {
    const int32_t map = MapIndex();
    if (map < 0 || !m_Npc.IsValidInMap(map)) return;
    // Balances the single reference added by RegDialogueNpc; Clear then keeps a second call from
    // subtracting again.
    if (SNpc* npc = m_Npc.Get()) npc->ModDialgueRef(-1);
    m_Npc.Clear();
    m_NpcPos[0] = m_NpcPos[1] = m_NpcPos[2] = -1;
}

SNpc* SWPlayerDialogue::GetCurDialogueNpc() const {
    const int32_t map = MapIndex();
    return map >= 0 && m_Npc.IsValidInMap(map) ? m_Npc.Get() : nullptr;
}

void SWPlayerDialogue::OnMove() {
    const int32_t map = MapIndex();
    if (map < 0 || !m_Npc.IsValidInMap(map)) return;
    const SPlayer* player = g_Players.Get(m_PlayerIndex);
    const SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    if (body == nullptr) return UnregDialogueNpc();
    const SLogicVectorBase& pos = body->GetPos();
    // Differences are squared in 64 bits because 50000 units on one axis already give 2500000000,
    // more than a signed 32-bit value holds.
    const int64_t dx = int64_t{pos.x} - m_NpcPos[0];
    const int64_t dy = int64_t{pos.y} - m_NpcPos[1];
    const int64_t dz = int64_t{pos.z} - m_NpcPos[2];
    // Measured from where the NPC stood at registration, not from where it is now. Offsets of 300
    // and 400 give 250000, within 262144, and keep it; 400 and 400 give 320000 and drop it.
    // Exactly 512 still keeps it.
    if (dx * dx + dy * dy + dz * dz > kTalkDistanceSq) UnregDialogueNpc();
}
