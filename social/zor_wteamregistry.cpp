/*
 * Holds the team members present on this world as player id to slot, and answers questions about
 * them or sends them messages by walking that map. Walks that need the player resolve the slot at
 * the moment of use and skip a member who is no longer valid. Update and Edit store the reported
 * settings; Edit can also mark the search text stale, and the next Active rebuilds it before it
 * handles loot and the vote. Team messages are packed once and handed to BroadcastPack. BeginIter
 * has to come before a NextIter walk.
 */
#include "social/zor_wteamregistry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "map/zor_map.h"
#include "map/zor_maptemplate.h"
#include "player/zor_player.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_worldcomm.h"
#include "social/zor_worldchatmgr.h"
#include "social/zor_wplayerteamagent.h"
#include "task/zor_taskcfgset.h"
#include "task/zor_taskseriescfg.h"

using namespace teamproto;

namespace {

constexpr int32_t kActivityInstance = 0;
constexpr int32_t kActivityTask = 1;
constexpr int32_t kActivityTaskSeries = 2;
// Levels below this name the instance's difficulty after the map name.
constexpr uint32_t kNamedLevels = 3;
constexpr uint32_t kIdShowMs = 2000;

SPlayer* Live(int32_t slot) {
    return SWorldTeamRegestry::LiveMember(slot);
}

}  // namespace

SPlayer* SWorldTeamRegestry::LiveMember(int32_t slot) {
    SPlayer* player = g_Players.Get(slot);
    return player != nullptr && player->IsValid() ? player : nullptr;
}

void SWorldTeamRegestry::Init(uint32_t teamId) {
    m_Members.clear();
    // clear() invalidates iterators to the erased entries, so both cursors are parked at end(),
    // where NextIter returns null until BeginIter is called.
    m_WalkCursor = m_PickCursor = m_Members.end();
    m_VoteType = kTeamVoteNone;
    m_VoteDeadline = 0;
    m_TeamId = teamId;
    m_MemberCount = 0;
    m_TeamMode = 0;
    m_LevelSum = 0;
    m_PickMode = 0;
    m_PickLine = 2;
    m_EditFlag = 0;
    m_Text[0] = 0;
    m_SearchText[0] = 0;
    // -1 matches none of the activity kinds, so ProcesSearch would add no name for it.
    m_ActivityType = -1;
    m_ActivityId = m_ActivityLevel = 0;
    std::fill(std::begin(m_Settings), std::end(m_Settings), 0);
}

// The count is taken as given and not derived from m_Members, which holds only the members on this
// world, so the two may differ.
void SWorldTeamRegestry::Update(uint32_t memberCount, uint32_t levelSum, uint32_t teamMode, uint32_t pickMode,
                                uint32_t pickLine) {
    m_MemberCount = memberCount;
    m_LevelSum = levelSum;
    m_TeamMode = teamMode;
    m_PickMode = pickMode;
    m_PickLine = pickLine;
}

void SWorldTeamRegestry::Edit(int32_t type, int32_t id, int32_t level, const char* text, int32_t s4,
                              int32_t s5, int32_t s6) {
    m_ActivityType = type;
    m_ActivityId = id;
    m_ActivityLevel = level;
    // The zero fill and the copy limit of one byte less than the field keep the text terminated
    // however long it is; a null text leaves it empty.
    std::memset(m_Text, 0, sizeof m_Text);
    if (text != nullptr) std::strncpy(m_Text, text, sizeof m_Text - 1);
    m_Settings[0] = s4;
    m_Settings[1] = s5;
    m_Settings[2] = s6;
    // The flag is raised only when a live captain is on this world; otherwise the search text
    // stays as it was last built.
    if (SPlayer* captain = FindCaptain()) {
        captain->GetTeamAgent().SendEditInfo();
        m_EditFlag = 1;
    }
}

// Keyed by player id, so registering a player again replaces his slot instead of adding a second
// entry. An insert leaves the map's iterators valid, so a walk in progress is not disturbed.
void SWorldTeamRegestry::Reg(int32_t slotIndex) {
    if (SPlayer* player = Live(slotIndex)) m_Members[player->GetID()] = slotIndex;
}

void SWorldTeamRegestry::Unreg(int32_t slotIndex) {
    // Looked up without the validity check, so that a player who is already invalid can still be
    // removed.
    SPlayer* player = g_Players.Get(slotIndex);
    if (player == nullptr) return;
    auto it = m_Members.find(player->GetID());
    if (it == m_Members.end()) return;
    // Erasing invalidates iterators to the entry, so a cursor standing on it moves to the next
    // member first.
    if (m_WalkCursor == it) ++m_WalkCursor;
    if (m_PickCursor == it) ++m_PickCursor;
    m_Members.erase(it);
}

// Null means either that the player is not registered here or that his slot no longer holds a
// valid player.
SPlayer* SWorldTeamRegestry::FindLocalMemb(uint32_t playerId) const {
    auto it = m_Members.find(playerId);
    return it != m_Members.end() ? Live(it->second) : nullptr;
}

SPlayer* SWorldTeamRegestry::FindCaptain() const {
    for (const auto& [id, slot] : m_Members)
        if (SPlayer* player = Live(slot); player != nullptr && player->GetTeamAgent().IsCaptain())
            return player;
    return nullptr;
}

SPlayer* SWorldTeamRegestry::NextIter() {
    while (m_WalkCursor != m_Members.end()) {
        // The cursor moves on before the player is returned, so the caller may unregister him
        // during the walk. There is one walk cursor per registry, so nested walks would disturb
        // each other.
        const int32_t slot = (m_WalkCursor++)->second;
        if (SPlayer* player = Live(slot)) return player;
    }
    return nullptr;
}

void SWorldTeamRegestry::Foreach(void (*fn)(int32_t, void*), void* context) {
    for (auto it = m_Members.begin(); it != m_Members.end();) {
        // fn may unregister the member it was called for, but must not remove the one that
        // follows, since the iterator already stands there. The slot is passed without a validity
        // check.
        const int32_t slot = (it++)->second;
        fn(slot, context);
    }
}

void SWorldTeamRegestry::BroadcastPack(const uint8_t* packet, uint32_t len) {
    for (auto it = m_Members.begin(); it != m_Members.end();) {
        SPlayer* player = Live((it++)->second);
        if (player != nullptr) player->SendMsgToClient(packet, len, 0);
    }
}

void SWorldTeamRegestry::BroadcastSysMsg(const char* text, uint32_t code, uint32_t type) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return;
    const SChatPacket packet = chat->PackSysMsg(type, code, 0, text);
    if (!packet.empty()) BroadcastPack(packet.data(), uint32_t(packet.size()));
}

void SWorldTeamRegestry::BroadcastSysMsgId(uint32_t stringId, uint32_t code, uint32_t type) {
    SWorldChatMgr* chat = SGetWorldChatMgr();
    if (chat == nullptr) return;
    static const char* const kNoArgs[4] = {"", "", "", ""};
    const SChatPacket packet = chat->PackSysMsgID(type, code, stringId, 0, kIdShowMs, 1, 0, kNoArgs);
    if (!packet.empty()) BroadcastPack(packet.data(), uint32_t(packet.size()));
}

void SWorldTeamRegestry::BroadcastRuntimeInfo(int32_t slotIndex) {
    SPlayer* player = Live(slotIndex);
    SNpc* body = player != nullptr ? player->GetNpc() : nullptr;
    SMap* map = player != nullptr ? player->GetMap() : nullptr;
    if (body == nullptr || map == nullptr) return;
    uint8_t packet[kPackRuntimeLen];
    SByteWriter out(packet, sizeof packet);
    out.U8(kFamily).U8(kPackRuntime).U32(player->GetID());
    player->GetTeamAgent().FillRuntime(out);
    // The packet goes to the whole team here, the member himself included; if the writer reports a
    // failure nothing is sent, rather than a cut-off packet.
    if (out.Ok()) BroadcastPack(packet, uint32_t(out.Pos()));
}

int32_t SWorldTeamRegestry::GetMinLvInWorld() const {
    // With no valid member present this largest value is what the caller gets back.
    int32_t least = 0x7FFFFFFF;
    for (const auto& [id, slot] : m_Members)
        if (SPlayer* player = Live(slot)) least = std::min(least, player->GetLevel());
    return least;
}

int32_t SWorldTeamRegestry::CalcMembNumInMap(int32_t mapIndex) const {
    int32_t count = 0;
    for (const auto& [id, slot] : m_Members) {
        SPlayer* player = Live(slot);
        SMap* map = player != nullptr ? player->GetMap() : nullptr;
        count += map != nullptr && map->GetIndex() == mapIndex ? 1 : 0;
    }
    return count;
}

// Does nothing until Edit raises the flag. A lookup that finds nothing leaves the name empty, and
// the team text still goes in.
void SWorldTeamRegestry::ProcesSearch() {
    if (m_EditFlag == 0) return;
    char name[256] = {};
    if (m_ActivityType == kActivityTask) {
        const STaskCfgSet* tasks = SGetTaskCfgSet();
        if (tasks != nullptr && m_ActivityId > 0)
            std::snprintf(name, sizeof name, "%s", tasks->GetTaskName(uint32_t(m_ActivityId)));
    } else if (m_ActivityType == kActivityTaskSeries) {
        if (const STaskSeriesCfg* series = SGetTaskSeriesCfg())
            std::snprintf(name, sizeof name, "%s",
                          series->GetStrAttr(uint32_t(m_ActivityId), kTaskSeriesName));
    } else if (m_ActivityType == kActivityInstance) {
        const SMapTemplateQueryer row{uint32_t(m_ActivityId)};
        if (row.IsValid()) {
            // The unsigned cast sends a negative level to the plain branch. For a map named Cave,
            // level 2 gives "Cave(Lv2)", while 3 or -1 gives "Cave".
            if (uint32_t(m_ActivityLevel) < kNamedLevels)
                std::snprintf(name, sizeof name, "%s(Lv%d)", row.GetStr(kMapTplName), m_ActivityLevel);
            else
                std::snprintf(name, sizeof name, "%s", row.GetStr(kMapTplName));
        }
    }
    // Text too long for the buffer is cut and still terminated; the space stays even when the name
    // is empty.
    std::snprintf(m_SearchText, sizeof m_SearchText, "%s %s", m_Text, name);
    m_EditFlag = 0;
}

void SWorldTeamRegestry::Active() {
    ProcesSearch();
    ProcessLoot();
    ProcessVote();
}

void SWorldTeamRegestry::DoEnterInstance(uint32_t mapId, int32_t level, int32_t mode, uint32_t position,
                                         uint32_t useGivenData, int32_t d0, int32_t d1, int32_t d2,
                                         int32_t d3, const SMap* sourceMap) const {
    // The center moves the members that its records put on the source map. A member who
    // entered or left a map here since his last report is reported first: the channel keeps
    // the order, so the center reads his current map when it handles the entry.
    for (const auto& [id, slot] : m_Members)
        if (SPlayer* player = Live(slot)) player->ChkSendCenterData();
    const bool source = sourceMap != nullptr && sourceMap->IsValid();
    SEnterMsg msg;
    msg.team = m_TeamId;
    msg.mapId = mapId;
    msg.level = level;
    msg.mode = mode;
    msg.position = position;
    const int32_t given[kEnterDataNum] = {d0, d1, d2, d3};
    // Given data wins over the source map's. Without either, the values are 0, as are the source
    // map and instance ids below.
    for (int i = 0; i < kEnterDataNum; ++i)
        msg.data[i] = useGivenData != 0 ? given[i] : source ? sourceMap->GetData(i) : 0;
    msg.sourceMapId = source ? sourceMap->GetTemplateId() : 0;
    msg.sourceInstanceId = source ? sourceMap->GetInstanceId() : 0;
    uint8_t out[kEnterLen];
    // A length of 0 from Write sends nothing.
    if (const size_t len = msg.Write(out)) SSendMsgToCenter(out, uint32_t(len));
}
