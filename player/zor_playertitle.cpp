/*
 * Keeps the owned titles in a map ordered by id, while the eight shown ones live on the body actor
 * and are read back from there. AddTitle, RmvTitle and LoadFromBuff change the map, and
 * SwitchTitle changes the body. Active walks the map with a cursor kept between calls, so code
 * that erases a title must first move the cursor off it. AddTitle and RmvTitle mark the role
 * record dirty, and Save packs the map and the shown slots together.
 */
#include "player/zor_playertitle.h"

#include <cstring>
#include <vector>

#include "actor/zor_npc.h"
#include "player/zor_clientcall.h"
#include "player/zor_player.h"
#include "player/zor_playertitleset.h"
#include "player/zor_rolerecord.h"
#include "runtime/zor_bytecodec.h"
#include "server/zor_servercore.h"

namespace {

constexpr const char* kRecordName = "Title";

SNpc* BodyOf(int32_t playerIndex) {
    SPlayer* player = g_Players.Get(playerIndex);
    return player != nullptr ? player->GetNpc() : nullptr;
}

}  // namespace

void SPlayerTitle::Init(int32_t playerIndex) {
    SPlayerFacet::Init(playerIndex);
    m_Cursor = m_Titles.end();
}

void SPlayerTitle::Unit() {
    m_Titles.clear();
    m_Cursor = m_Titles.end();
    SPlayerFacet::Unit();
}

int64_t SPlayerTitle::GetExpiry(uint32_t id) const {
    const auto it = m_Titles.find(id);
    return it != m_Titles.end() ? it->second : 0;
}

uint32_t SPlayerTitle::GetTitleByColor(uint32_t colour) const {
    const SNpc* body = BodyOf(m_PlayerIndex);
    return body != nullptr && colour < kSlotNum ? body->GetTitle(colour) : 0;
}

void SPlayerTitle::AddTitle(uint32_t id) {
    if (HaveTitle(id)) RmvTitle(id);
    const SPlayerTitleSet* set = SGetPlayerTitleSet();
    if (set == nullptr) return;
    const STabRowQueryer row = set->SPlayerTitleQueryer(id);
    if (!row.IsValid() || row.GetInt(kTitleValid) != 1) return;
    const int persist = row.GetInt(kTitlePersist);
    // -1 is kept as it is and means permanent; another lifetime becomes the second at which it
    // ends, so 3600 added at 1000000 gives 1003600.
    const int64_t expiry = persist == -1 ? -1 : int64_t(uint32_t(SUnixTimeStamp() + uint32_t(persist)));
    m_Titles[id] = expiry;
    SSendClientCall(m_PlayerIndex, "AddTitle", id);
    SetDirty();
}

void SPlayerTitle::RmvTitle(uint32_t id) {
    const SPlayerTitleSet* set = SGetPlayerTitleSet();
    const int colour = set != nullptr ? set->GetColor(id) : -1;
    // The title is hidden while it is still in the map, and only if its slot shows this very
    // title; another title in the same slot stays.
    if (colour >= 0 && uint32_t(colour) < kSlotNum && GetTitleByColor(uint32_t(colour)) == id)
        SwitchTitle(uint32_t(colour), 0);
    const auto it = m_Titles.find(id);
    if (it == m_Titles.end()) return;
    // Erasing a map node invalidates the iterators to it, so a cursor resting here steps on first.
    if (m_Cursor == it) ++m_Cursor;
    m_Titles.erase(it);
    SetDirty();
    SSendClientCall(m_PlayerIndex, "RmvTitle", id);
}

void SPlayerTitle::SwitchTitle(uint32_t slot, uint32_t id) {
    SNpc* body = BodyOf(m_PlayerIndex);
    if (slot >= kSlotNum || body == nullptr) return;
    // An occupied slot is emptied before the new title goes in, so the body sees a removal and
    // then an addition.
    if (body->GetTitle(slot) != 0) body->ChgTitle(slot, 0);
    if (id != 0) body->ChgTitle(slot, id);
    SSendClientCall(m_PlayerIndex, "SwtTitle", int32_t(slot), id);
}

void SPlayerTitle::ReqSwitchTitle(uint32_t slot, uint32_t id) {
    if (BodyOf(m_PlayerIndex) == nullptr || GetTitleByColor(slot) == id) return;
    if (id != 0 && !HaveTitle(id)) return;
    SwitchTitle(slot, id);
}

void SPlayerTitle::Active() {
    if (m_Cursor == m_Titles.end()) m_Cursor = m_Titles.begin();
    const int64_t now = SUnixTimeStamp();
    // Looks at three titles at most and stops at the end of the map, so a long list is spread over
    // several calls. An empty map has begin equal to end and skips the loop.
    for (int looked = 0; looked < 3 && m_Cursor != m_Titles.end(); ++looked) {
        const auto current = m_Cursor++;
        // Negative means permanent. A title whose expiry equals now still lives; it goes one
        // second later at the earliest.
        if (current->second < 0 || current->second >= now) continue;
        // Removing moves the cursor past the removed title; the one after it waits a call.
        RmvTitle(current->first);
        if (m_Cursor != m_Titles.end()) ++m_Cursor;
    }
    if (m_Cursor == m_Titles.end()) m_Cursor = m_Titles.begin();
}

int32_t SPlayerTitle::SaveToBuff(uint8_t* out, int32_t capacity) const {
    const int32_t size = GetSaveSize();
    // The head stores the count in 16 bits, so a larger map is refused instead of being saved with
    // a wrapped count.
    if (out == nullptr || capacity < size || m_Titles.size() > 0xFFFF) return -1;
    SWriteCountedHead(out, uint16_t(m_Titles.size()));
    SByteWriter p(out + kCountedHeadSize, size_t(size - kCountedHeadSize));
    for (uint32_t slot = 0; slot < kSlotNum; ++slot) p.U16(uint16_t(GetTitleByColor(slot)));
    for (const auto& [id, expiry] : m_Titles) p.U16(uint16_t(id)).I64(expiry);
    return size;
}

bool SPlayerTitle::Save(uint8_t* context, uint32_t length) {
    // The shown titles are read from the body; without one they would all be saved as 0.
    if (BodyOf(m_PlayerIndex) == nullptr) return false;
    std::vector<uint8_t> blob(static_cast<size_t>(GetSaveSize()));
    if (SaveToBuff(blob.data(), int32_t(blob.size())) < 0) return false;
    return SQueueSetRoleData(m_PlayerIndex, kRecordName, blob.data(), uint32_t(blob.size()), context, length);
}

bool SPlayerTitle::LoadFromBuff(const uint8_t* data, int32_t length) {
    if (length == 0) return true;
    SCountedHead head;
    if (length < 0 || !SReadCountedHead(data, length, head)) return false;
    // The shown title of each slot, then the titles with their expiry; what is cut off is left out.
    SByteReader in(data, size_t(length));
    in.Seek(size_t(head.size));
    uint16_t shown[kSlotNum] = {};
    for (uint32_t slot = 0; slot < kSlotNum && in.Left() >= 2; ++slot) shown[slot] = in.U16();
    // The records start at a fixed place after the eight slots, however many slots the loop above
    // could read.
    in.Seek(size_t(head.size) + 2 * kSlotNum);
    for (uint32_t i = 0; i < head.count && in.Left() >= size_t(kRecordSize); ++i) {
        const uint16_t id = in.U16();
        m_Titles[id] = in.I64();
    }
    SendAllTitles();
    for (uint32_t slot = 0; slot < kSlotNum; ++slot) SwitchTitle(slot, shown[slot]);
    return true;
}

bool SPlayerTitle::SendAllTitles() const {
    // Room for the message byte and 682 records of 6 bytes, 4093 in all. Only the part written is
    // sent: three titles make 19 bytes.
    uint8_t msg[1 + 6 * kMaxSentTitles];
    SByteWriter out(msg, sizeof msg);
    out.U8(kS2CAllTitles);
    uint32_t n = 0;
    const int64_t now = SUnixTimeStamp();
    for (auto it = m_Titles.begin(); it != m_Titles.end() && n < kMaxSentTitles; ++it, ++n)
        out.U16(uint16_t(it->first)).I32(it->second < 0 ? -1 : int32_t(it->second - now));
    return SSendMsgToPlayer(m_PlayerIndex, msg, uint32_t(out.Pos()), 0);
}

void SPlayerTitle::SetDirty() const {
    if (SPlayer* player = g_Players.Get(m_PlayerIndex)) player->GetDBMgr().SetDirtyFlag(kDBTitle, 1);
}
