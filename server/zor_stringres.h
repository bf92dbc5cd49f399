// SStringRes: the texts shown to players, one per row of "./settings/stringres.txt"; a
// text's string id is its row number plus one. The lookups map the game's own indices to
// string ids through fixed id tables and return the id or its text ("" when there is
// none; null only where stated). Registered as "StringRes"; each core reads its current
// copy through SGetStringRes. Read-only after loading: safe from any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>

#include "config/zor_cfgcreator.h"
#include "config/zor_tabconfig.h"
#include "server/zor_stringrescols.h"

class SStringRes;
using SStringResCreator = STabTableCreator<SStringRes, &kStringResCols>;

class SStringRes : public STabConfigHelper {
public:
    static SStringResCreator m_Creator;
    static constexpr uint32_t kSysMsgSenderId = 6;

    using STabConfigHelper::STabConfigHelper;
    ~SStringRes() override = default;

    // The text of string id (row id - 1); "" for id 0 or beyond the last row.
    const char* Id2String(uint32_t id) const;

    uint32_t ItemResStringID(int i) const;
    uint32_t PlayerResStringID(int i) const;
    uint32_t SkillResStringID(int i) const;
    uint32_t ChatErrorStringID(int i) const;
    uint32_t NpcResStringID(int i) const;
    uint32_t TeamResStringID(int i) const;
    uint32_t FriendResStringID(int i) const;
    uint32_t MailResStringID(int i) const;
    uint32_t AuctionStringID(int i) const;
    uint32_t IBStringID(int i) const;
    uint32_t TaskStringID(int i) const;
    uint32_t SocietyStringID(int i) const;
    uint32_t FightStringID(int i) const;
    uint32_t CreatureResStringID(int i) const;
    uint32_t PowerResStringID(int i) const;
    // kind 0..4, element 0..4.
    uint32_t GetNpcElemAttrTipsId(int kind, int element) const;
    // kind 0..5, grade 0..1.
    uint32_t GetNpcDebuffAttrTipsId(int kind, int grade) const;

    const char* SocietyStr(int i) const;
    const char* AuctionString(int i) const;
    const char* MailResString(int i) const;
    const char* ItemResSring(int i) const;
    const char* PlayerResString(int i) const;
    const char* SkillResString(int i) const;
    const char* NpcResString(int i) const;
    const char* TeamResString(int i) const;
    const char* MapResString(int i) const;
    const char* FrdAppellationName(int i) const;
    const char* DefFriendGroupName(int i) const;  // 1..3
    const char* MoneySubName(int i) const;
    const char* MapAreaName(int i) const;
    const char* ChatRoomName(int room) const;  // 1..11
    const char* TimeUnitName(int i) const;
    const char* DataUnitName(int i) const;
    const char* SexName(int i) const;
    const char* ProfName(int i) const;
    const char* LoginCode2Msg(int code) const;
    const char* WeaponTypeName(int i) const;
    const char* GetRankIncPic(int i) const;
    const char* GetProfPic(int i) const;
    const char* GetAppendAttrDesc(int i) const;
    const char* GetNpcElemAttrName(int kind, int element) const;
    const char* GetNpcDebuffAttrName(int kind, int grade) const;
    // Null outside the range.
    const char* GetItemPartName(int i) const;
    const char* DamageTypeName(int i) const;
    const char* DamageTypeNegativeName(int i) const;
    const char* GetSysMsgSenderName() const { return Id2String(kSysMsgSenderId); }

    // These read the calling core's current string table, not this one.
    const char* GetRideBaseAttrName(int i) const;
    const char* GetItemRangeAttrDesc(int i) const;
    const char* GetInstLvName(int i) const;
    const char* GetEquipMarkType(int i) const;
    const char* GetEquipSpecName(int i) const;
    const char* GetDefSkillUseTypename(int i) const;
};

// The calling core's string table; null off a core.
SStringRes* SGetStringRes();
// The text of id on the calling core; "" when there is none.
const char* SIdToString(uint32_t id);
// A string-table text with its printf-like placeholders (%d, %u, %s and the like, flags and
// width included) filled in order with args, at most maxLen - 1 characters. The table's text
// is never used as a format: a placeholder past the last argument reads as nothing, "%%" is
// one "%", and any other character stands as it is.
std::string SFillResText(const char* pattern, std::initializer_list<std::string> args, size_t maxLen);
