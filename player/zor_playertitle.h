// SPlayerTitle: the titles a world player owns, each for ever (-1) or until an expiry time in
// Unix seconds, and the switching of the eight shown titles that the body actor holds and
// broadcasts. Adds and removes titles for scripts, drops expired ones three a second, tells the
// client, and saves everything as the role data record "Title". A facet of the player record
// held by value. Called on the player's world core thread only.
#pragma once

#include <cstdint>
#include <map>

#include "player/zor_playerfacet.h"

class SPlayerTitle : public SPlayerFacet {
public:
    SPlayerTitle() = default;
    SPlayerTitle(const SPlayerTitle&) = delete;
    SPlayerTitle& operator=(const SPlayerTitle&) = delete;

    static constexpr uint32_t kSlotNum = 8;
    // Client message 18 (every owned title) and the most records it carries.
    static constexpr uint8_t kS2CAllTitles = 18;
    static constexpr uint32_t kMaxSentTitles = 682;
    // Bytes of a record of the saved blob: id and expiry.
    static constexpr int32_t kRecordSize = 10;

    void Init(int32_t playerIndex);
    void Unit();
    bool HaveTitle(uint32_t id) const { return m_Titles.count(id) != 0; }
    // The expiry of an owned title (-1 permanent); 0 when not owned.
    int64_t GetExpiry(uint32_t id) const;
    uint32_t GetTitleCount() const { return uint32_t(m_Titles.size()); }
    // The title shown in a slot 0..7 of the body; 0 without a body or for another slot.
    uint32_t GetTitleByColor(uint32_t colour) const;
    // Adds a valid title (restarting the lifetime of an owned one, which is hidden first).
    void AddTitle(uint32_t id);
    // Hides and removes an owned title.
    void RmvTitle(uint32_t id);
    // Shows a title (0 hides) in a slot 0..7 of the body and tells the client.
    void SwitchTitle(uint32_t slot, uint32_t id);
    // The player's request: an owned title (or 0) into a slot that does not show it already.
    void ReqSwitchTitle(uint32_t slot, uint32_t id);
    // The expiry scan, once a second.
    void Active();
    // Builds the record and queues its write with the caller's context; false without a body or
    // when it could not be queued.
    bool Save(uint8_t* context, uint32_t length);
    // Writes the record into out (capacity bytes): its length, or -1 when it does not fit.
    int32_t SaveToBuff(uint8_t* out, int32_t capacity) const;
    // The bytes the record takes.
    int32_t GetSaveSize() const { return 20 + kRecordSize * int32_t(m_Titles.size()); }
    // Takes a saved record (format 1 or 2), sends every title and shows the saved ones; false
    // for a record too short for its head.
    bool LoadFromBuff(const uint8_t* data, int32_t length);
    void SetDirty() const;

private:
    bool SendAllTitles() const;

    std::map<uint32_t, int64_t> m_Titles;                             // id -> expiry, -1 permanent
    std::map<uint32_t, int64_t>::iterator m_Cursor = m_Titles.end();  // where the expiry scan resumes
};
