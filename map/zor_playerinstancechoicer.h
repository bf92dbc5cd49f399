// SPlayerInstanceChoicer: the instance choice of a world player, a facet of its player record held
// by value. It drives the instance choice window (a group of the instance choice table: a slot, a
// mode and a difficulty level selected), checks the entry conditions and starts the entry through
// the player's instance state, and keeps per (key template, level) how often the player entered
// and completed an instance: entry counts are limited per day or week and reset by the daily and
// weekly ticks, completions open further maps and levels. The counts are the saved record
// "InstLimit" (player part 10). A team's choice is handed to the player's team agent. Called on
// the owning world core's thread only.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <functional>
#include <memory>
#include <new>
#include <utility>
#include <vector>

#include "player/zor_playerfacet.h"

// A record key: a choice key template and a difficulty level. Trivial (no member initialisers), so
// a list of records grows without zeroing what a load overwrites at once.
struct SInstanceTemplateKey {
    uint32_t templateId;
    int32_t level;
};

class SPlayerInstanceChoicer : public SPlayerFacet {
public:
    struct SInsRec {
        int32_t enterCnt;
        int32_t cmpCnt;
    };
    // A kept record, 16 bytes: the load widens each saved 7-byte record into this layout with
    // byte shuffles and the save narrows it back.
    struct SRecord {
        SInstanceTemplateKey key;
        SInsRec rec;
    };
    // Keys are ordered by their bytes as stored, as the saved record lists them: the eight bytes
    // read as one big-endian number compare as the bytes do, without a call to memcmp.
    struct SKeyLess {
        bool operator()(const SInstanceTemplateKey& a, const SInstanceTemplateKey& b) const {
            return Order(a) < Order(b);
        }
        static uint64_t Order(const SInstanceTemplateKey& key);
    };
    // Allocates like std::allocator but leaves a new trivial element uninitialised, so the load
    // sizes the list once and writes each record once.
    template <typename T>
    struct SNoInitAlloc : std::allocator<T> {
        template <typename U>
        struct rebind {
            using other = SNoInitAlloc<U>;
        };
        SNoInitAlloc() = default;
        template <typename U>
        SNoInitAlloc(const SNoInitAlloc<U>&) noexcept {}
        template <typename U, typename... Args>
        void construct(U* at, Args&&... args) {
            if constexpr (sizeof...(Args) == 0)
                ::new (static_cast<void*>(at)) U;
            else
                ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };
    // The records sorted by key, one per key: a flat list decodes and encodes the saved record in
    // one pass.
    using SRecords = std::vector<SRecord, SNoInitAlloc<SRecord>>;

    // The saved record: a version byte and a u32 count, then records of 7 bytes (version 2) or
    // 5 bytes (version 1, no completion count); at most kMaxSavedRecords are written.
    static constexpr uint8_t kSaveVersion = 2;
    static constexpr int32_t kHeadSize = 5;
    static constexpr int32_t kRecordSize = 7;
    static constexpr int32_t kRecordSizeV1 = 5;
    static constexpr uint32_t kMaxSavedRecords = 512;
    static constexpr int32_t kMaxSaveSize = kHeadSize + kRecordSize * int32_t(kMaxSavedRecords);
    // The client's record update, message 8.
    static constexpr uint8_t kRecordMsgId = 8;
    static constexpr int32_t kRecordMsgSize = 7;

    // Entry check codes: 0 allowed, else the reason (BasicChkCanEnter's bits lie below 1024).
    enum SEnterCode : int32_t {
        kEnterOk = 0,
        kEnterBadRequest = 1,
        kEnterNoGameInstance = 1024,
        kEnterLimitReached = 2048,
        kEnterFewPlayers = 4096,
        kEnterCondNotMet = 8192,
        kEnterSweeping = 16384,
    };
    static constexpr uint32_t kBasicCheckMask = 1023;
    // Window states.
    enum SWindowState : uint32_t { kWindowClosed = 0, kWindowMember = 1, kWindowChooser = 2 };
    // Player message shown when a replay is refused.
    static constexpr int32_t kMsgReplayRefused = 33;

    void Init(int32_t playerIndex);
    void Active() {}
    void Unit();

    // ---- persistence
    // The record as stored: true for an empty one, false for 1..4 bytes; an unknown version or a
    // count of 0 or less loads nothing; records past the end of the bytes are not read.
    bool LoadFromBuff(const uint8_t* blob, int32_t length);
    // The version 2 record of the first kMaxSavedRecords records in key order: its length, or -1
    // when it does not fit the buffer.
    int32_t WriteBuff(uint8_t* buffer, int32_t capacity) const;
    // Queues SetRoleData "InstLimit" with the caller's context; false without a valid player.
    bool Save(unsigned char* context, uint32_t contextLength) const;
    // The daily (limit type 0) and weekly (type 1) resets of the entry counts.
    void DayClean();
    void WeekClean();

    // ---- counts
    int32_t GetEnterTimes(uint32_t templateId, int32_t lv) const;
    int32_t GetCmpTimes(uint32_t templateId, int32_t lv) const;
    // The level's entry limit of the template (0 or less: none); 0 for an unknown template.
    int32_t GetEnterTimesLimit(uint32_t templateId, int32_t lv) const;
    // Entries left while the level has a limit, else 0.
    int32_t GetAvalbleTimes(uint32_t templateId, int32_t lv) const;
    // True when (template, lv) was completed; lv -1: any level of the template.
    bool HasEntered(uint32_t templateId, int32_t lv) const;
    // Store a count (a new record keeps the other count 0), tell the client and mark part 10; an
    // equal count changes nothing.
    void ChgEnterTimes(const SInstanceTemplateKey& key, int32_t n);
    void ChgCmpTimes(const SInstanceTemplateKey& key, int32_t n);
    // The entry count moved by delta, not below 0.
    void ModEnterTimes(const SInstanceTemplateKey& key, int32_t delta);
    void DirChgEnterTimes(uint32_t templateId, int32_t lv, int32_t n) { ChgEnterTimes({templateId, lv}, n); }
    void DirModEnterTimes(uint32_t templateId, int32_t lv, int32_t delta) {
        ModEnterTimes({templateId, lv}, delta);
    }
    void DirChgCmpTimes(uint32_t templateId, int32_t lv, int32_t n) { ChgCmpTimes({templateId, lv}, n); }
    // An entry that counts: the key's entry count goes up when the choice table names the key
    // and the level has a limit.
    void OnEnterMap(uint32_t templateId, int32_t lv);
    // times completions: the count grows; the first one also completes the lower offered levels
    // and tells the client which maps and levels it opened ("InstOpen").
    void OnGameEnd(uint32_t templateId, int32_t lv, int32_t times = 1);
    const SRecords& GetRecords() const { return m_Records; }
    // The key of a template's records: its map_choice_id, or the template itself.
    static uint32_t KeyMap(uint32_t templateId);

    // ---- window and selection
    bool CanChoice() const;
    void ReqOpen(uint32_t group);
    // Opens the window on a group as the chooser (asMember 0) or as a team member.
    void Open(uint32_t group, uint32_t asMember);
    void ReqClose();
    void Close(uint32_t asMember);
    void ReqSelInstance(int32_t slot);
    void ReqSelMode(int32_t mode);
    void ReqSelLv(int32_t lv);
    // False for a value out of range; the current value or a missing group row is true with no
    // change.
    bool SelInstance(int32_t slot);
    bool SelMode(int32_t mode);
    bool SelLv(int32_t lv);
    void SendFaildCond(int32_t code, uint32_t playerId) const;
    void ReqCanEnter();
    // "InsCanE" to the player: for each slot of the open group and each level, cond(slot's map,
    // level) as its "Cd"; nothing without a valid group.
    void SendCanEnterList(const std::function<int32_t(uint32_t, int32_t)>& cond) const;
    uint32_t GetCurSelInstanceMap() const;
    uint32_t GetCurSelInstanceEnterMap() const;
    // The instance (and its level) that must have been entered before a template's level is
    // open; 0 when nothing is asked.
    static uint32_t GetFaildEnterCondMapId(uint32_t templateId, int32_t lv);
    static int32_t GetFailedEnterCondLv(uint32_t templateId, int32_t lv);
    uint32_t GetCurSelInstanceMapEnterPos() const;
    uint32_t GetGroup() const { return m_Group; }
    int32_t GetSelSlot() const { return m_SelSlot; }
    int32_t GetSelLv() const { return m_SelLv; }
    int32_t GetSelMode() const { return m_SelMode; }
    uint32_t GetWindowState() const { return m_WindowState; }

    // ---- entry
    // 0 when the player may enter map (0: the selected slot's) at lv (-1: the selected level).
    int32_t ChkEnterCond(uint32_t map, int32_t lv) const;
    void ReqEnter();
    // Replays the player's current game instance.
    void ReCreateInst();

private:
    static constexpr int32_t kMaxSlot = 14;

    void ChgCount(const SInstanceTemplateKey& key, int32_t n, bool completion);
    SRecords::const_iterator Find(const SInstanceTemplateKey& key) const;
    // Decodes n saved records into the empty list when their kept keys ascend, with the messages
    // and the dirty mark that applying them one by one gives; false, the list left empty, when not.
    bool DecodeSorted(const uint8_t* at, int32_t n, int32_t size);
    void SendRecord(const SInstanceTemplateKey& key, const SInsRec& rec) const;
    void SetDirty() const;
    void ResetPeriod(int32_t limitType);
    bool InChoiceUI() const;
    // The level condition: level lv - 1 of key completed, by the captain in a team.
    bool LowerLvDone(uint32_t key, int32_t lv) const;

    SRecords m_Records;
    uint32_t m_Group = 0;
    int32_t m_SelSlot = -1;
    int32_t m_SelLv = 0;
    int32_t m_SelMode = 0;
    uint32_t m_WindowState = kWindowClosed;
};
