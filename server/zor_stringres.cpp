/*
 * Turns the game's own small indices into player-visible text in two steps: a fixed table gives a
 * string id, and Id2String reads that id's row. Id 0 means no text: IdAt returns it for an index
 * outside a table, some tables hold it as an entry, and Id2String answers it with an empty string.
 * Most name lookups read this object, while a few go through SIdToString and so through the
 * calling core's table. SFillResText stands apart and puts arguments into a text's placeholders.
 */
#include "server/zor_stringres.h"

#include <array>
#include <cstring>

SStringResCreator SStringRes::m_Creator("./settings/stringres.txt");

namespace {

// N string ids counting up from first.
template <size_t N>
constexpr std::array<uint32_t, N> IdRun(uint32_t first) {
    // IdRun<3>(1840) gives 1840, 1841, 1842. A table built this way needs its texts in consecutive
    // rows, in index order: a row inserted in the middle of the text file shifts every later id.
    std::array<uint32_t, N> ids{};
    for (size_t i = 0; i < N; ++i) ids[i] = first + uint32_t(i);
    return ids;
}

// The id tables: they tie the code to the rows of "./settings/stringres.txt".
constexpr std::array<uint32_t, 30> g_ItemStringID = {
    7,   8, 77,  10,   11,   12,   83,   31,   44,   134,  76,   882,  386,  387,  388,
    389, 0, 726, 2087, 2100, 2135, 2734, 2736, 2751, 2794, 2807, 2684, 2845, 2850, 3757};
constexpr auto g_PlayerStringID = IdRun<61>(1100);
constexpr auto g_SkillStringID = IdRun<22>(1200);
// Entry 0 is 0, so index 0 yields the same result as an index outside the table.
constexpr std::array<uint32_t, 7> g_ChatStringID = {0, 22, 53, 23, 24, 25, 26};
constexpr auto g_NpcStrId = IdRun<9>(1310);
constexpr auto g_TeamStringID = IdRun<45>(1320);
constexpr std::array<uint32_t, 35> g_FriendStringID = {
    27,  44,  54,   55,   56,   57,   58,   59,   60,   61,   62,   63,   64,   29, 331, 339, 344, 347,
    348, 706, 1153, 1395, 1396, 1397, 2188, 2582, 2583, 2584, 2809, 3008, 3820, 69, 70,  71,  0};
constexpr std::array<uint32_t, 21> g_MailStrId = {27,   44, 29, 25,  75,  76,  77,  78,  81,  82,  560,
                                                  2077, 79, 80, 119, 120, 121, 122, 558, 559, 2985};
constexpr auto g_AuctionStrId = IdRun<31>(1440);
constexpr auto g_IBString = IdRun<24>(1480);
constexpr std::array<uint32_t, 5> g_TaskStringID = {44, 21, 657, 658, 659};
constexpr auto g_SocietyStringID = IdRun<162>(1520);
constexpr std::array<uint32_t, 11> g_FightStringID = {1181, 1182, 1183, 2811, 2812, 2813,
                                                      2814, 2815, 2816, 2817, 2819};
// Ids may be shared between tables: 1535, 1540, 1541 and 1577 also lie in g_SocietyStringID's run,
// 1520 to 1681, so editing one of those rows changes the text for both lookups.
constexpr std::array<uint32_t, 12> g_CreatureStringID = {1540, 1541, 1577, 2092, 2093, 2094,
                                                         2095, 2191, 1535, 2558, 77,   1183};
// Covers 1740 to 1759 and ends right before g_NpcElemTipsId begins at 1760, so a longer run here
// would reach into the tips' rows.
constexpr auto g_PowerStringID = IdRun<20>(1740);
constexpr auto g_NpcElemTipsId = IdRun<25>(1760);
constexpr auto g_NpcDebuffTipsId = IdRun<12>(1790);
constexpr auto g_MapStringID = IdRun<2>(1810);
constexpr auto g_FrdAppellationID = IdRun<6>(1820);
constexpr std::array<uint32_t, 4> g_FriendGroupID = {0, 1830, 1831, 1832};
constexpr auto g_MoneySubStrId = IdRun<3>(1840);
constexpr auto g_MapAreaStrId = IdRun<3>(1850);
// ChatRoomName starts at index 1, so entry 0 only keeps the room number equal to the index. Rooms
// 8 to 11 are inside the range but hold 0, which gives an empty name.
constexpr std::array<uint32_t, 12> g_RoomId2Id = {0, 101, 102, 103, 104, 105, 561, 2541, 0, 0, 0, 0};
constexpr auto g_TimeUnitId = IdRun<4>(1860);
constexpr auto g_DataUnitId = IdRun<3>(1870);
constexpr std::array<uint32_t, 2> g_Sex2ID = {4, 5};
constexpr std::array<uint32_t, 5> g_ProfeType2ID = {1, 2, 3, 332, 0};
constexpr auto g_LoginCodeId = IdRun<20>(1880);
constexpr auto g_WeaponTypeName = IdRun<9>(1900);
constexpr auto g_RankIncPicName = IdRun<3>(1910);
constexpr auto g_ProfPicName = IdRun<5>(1920);
constexpr auto g_AppendAttrName = IdRun<118>(1930);
constexpr auto g_NpcElemStr = IdRun<25>(2050);
constexpr auto g_NpcDebuffStr = IdRun<12>(2080);
constexpr auto g_ItemPartName = IdRun<28>(2100);
constexpr auto g_DamageTypeName = IdRun<2>(2130);
constexpr auto g_DamageNegativeTypeName = IdRun<2>(2135);
constexpr auto g_RideStringId = IdRun<6>(2140);
constexpr auto g_ItemRangeAttrDesc = IdRun<2>(2150);
constexpr auto g_InstName = IdRun<3>(2155);
// Indices 0 and 1 have no text; the first mark with one is index 2, id 2160.
constexpr std::array<uint32_t, 5> g_EquipMarkType = {0, 0, 2160, 2161, 2162};
constexpr auto g_EquipSpecName = IdRun<3>(2165);
constexpr auto g_SkillDefFuncType = IdRun<24>(2170);

// Entry i of the table; 0 outside it. first is the lowest valid index.
template <size_t N>
uint32_t IdAt(const std::array<uint32_t, N>& table, int i, int first = 0) {
    // The lower bound is tested before the cast, so a negative i never becomes a huge size_t. With
    // first = 1, index 0 gives 0 even when the table has an entry there. first must not be
    // negative.
    return i >= first && size_t(i) < N ? table[size_t(i)] : 0;
}

// The entry of a two-index family, or -1 outside the ranges.
int ElemEntry(int kind, int element) {
    // Kind varies fastest, five entries to an element: kind 3 of element 2 is entry 2 * 5 + 3 =
    // 13, which is id 1773 in the tips table and 2063 in the name table. The -1 for a bad pair is
    // turned into id 0 by IdAt; without the separate range tests, kind 5 of element 0 would pass
    // for kind 0 of element 1.
    return kind >= 0 && kind <= 4 && element >= 0 && element <= 4 ? element * 5 + kind : -1;
}

int DebuffEntry(int kind, int grade) {
    // Six kinds of grade 0 come first, then six of grade 1: kind 2 of grade 1 is entry 2 + 6 = 8,
    // id 1798 for the tip and 2088 for the name.
    return kind >= 0 && kind <= 5 && grade >= 0 && grade <= 1 ? kind + 6 * grade : -1;
}

}  // namespace

const char* SStringRes::Id2String(uint32_t id) const {
    // Ids count from 1 and rows from 0, so the last valid id equals the row count: with 100 rows,
    // id 100 reads row 99 and id 101 gives "". Testing for 0 first keeps id - 1 from wrapping.
    return id != 0 && id <= uint32_t(GetRowNum()) ? GetStr(int(id - 1), kStringResText) : "";
}

uint32_t SStringRes::ItemResStringID(int i) const {
    // Index 16 holds 0 in the table, so a result of 0 does not by itself mean that i was out of
    // range.
    return IdAt(g_ItemStringID, i);
}
uint32_t SStringRes::PlayerResStringID(int i) const {
    return IdAt(g_PlayerStringID, i);
}
uint32_t SStringRes::SkillResStringID(int i) const {
    return IdAt(g_SkillStringID, i);
}
uint32_t SStringRes::ChatErrorStringID(int i) const {
    return IdAt(g_ChatStringID, i);
}
uint32_t SStringRes::NpcResStringID(int i) const {
    return IdAt(g_NpcStrId, i);
}
uint32_t SStringRes::TeamResStringID(int i) const {
    return IdAt(g_TeamStringID, i);
}
uint32_t SStringRes::FriendResStringID(int i) const {
    return IdAt(g_FriendStringID, i);
}
uint32_t SStringRes::MailResStringID(int i) const {
    return IdAt(g_MailStrId, i);
}
uint32_t SStringRes::AuctionStringID(int i) const {
    return IdAt(g_AuctionStrId, i);
}
uint32_t SStringRes::IBStringID(int i) const {
    return IdAt(g_IBString, i);
}
uint32_t SStringRes::TaskStringID(int i) const {
    return IdAt(g_TaskStringID, i);
}
uint32_t SStringRes::SocietyStringID(int i) const {
    return IdAt(g_SocietyStringID, i);
}
uint32_t SStringRes::FightStringID(int i) const {
    return IdAt(g_FightStringID, i);
}
uint32_t SStringRes::CreatureResStringID(int i) const {
    return IdAt(g_CreatureStringID, i);
}
uint32_t SStringRes::PowerResStringID(int i) const {
    return IdAt(g_PowerStringID, i);
}

uint32_t SStringRes::GetNpcElemAttrTipsId(int kind, int element) const {
    return IdAt(g_NpcElemTipsId, ElemEntry(kind, element));
}

uint32_t SStringRes::GetNpcDebuffAttrTipsId(int kind, int grade) const {
    return IdAt(g_NpcDebuffTipsId, DebuffEntry(kind, grade));
}

const char* SStringRes::SocietyStr(int i) const {
    // An index outside the table passes through as id 0 and comes back as "", so callers need no
    // check of their own. In range, index 2 gives id 1522, which is row 1521.
    return Id2String(SocietyStringID(i));
}
const char* SStringRes::AuctionString(int i) const {
    return Id2String(AuctionStringID(i));
}
const char* SStringRes::MailResString(int i) const {
    return Id2String(MailResStringID(i));
}
const char* SStringRes::ItemResSring(int i) const {
    return Id2String(ItemResStringID(i));
}
const char* SStringRes::PlayerResString(int i) const {
    return Id2String(PlayerResStringID(i));
}
const char* SStringRes::SkillResString(int i) const {
    return Id2String(SkillResStringID(i));
}
const char* SStringRes::NpcResString(int i) const {
    return Id2String(NpcResStringID(i));
}
const char* SStringRes::TeamResString(int i) const {
    return Id2String(TeamResStringID(i));
}
const char* SStringRes::MapResString(int i) const {
    return Id2String(IdAt(g_MapStringID, i));
}
const char* SStringRes::FrdAppellationName(int i) const {
    return Id2String(IdAt(g_FrdAppellationID, i));
}
const char* SStringRes::DefFriendGroupName(int i) const {
    // The lower bound of 1 makes group 0 nameless; groups 1 to 3 read ids 1830 to 1832.
    return Id2String(IdAt(g_FriendGroupID, i, 1));
}
const char* SStringRes::MoneySubName(int i) const {
    return Id2String(IdAt(g_MoneySubStrId, i));
}
const char* SStringRes::MapAreaName(int i) const {
    return Id2String(IdAt(g_MapAreaStrId, i));
}
const char* SStringRes::ChatRoomName(int room) const {
    return Id2String(IdAt(g_RoomId2Id, room, 1));
}
const char* SStringRes::TimeUnitName(int i) const {
    return Id2String(IdAt(g_TimeUnitId, i));
}
const char* SStringRes::DataUnitName(int i) const {
    return Id2String(IdAt(g_DataUnitId, i));
}
const char* SStringRes::SexName(int i) const {
    return Id2String(IdAt(g_Sex2ID, i));
}
const char* SStringRes::ProfName(int i) const {
    // Index 4 is in range but holds 0, so it gives "" like an index past the end.
    return Id2String(IdAt(g_ProfeType2ID, i));
}
const char* SStringRes::LoginCode2Msg(int code) const {
    return Id2String(IdAt(g_LoginCodeId, code));
}
const char* SStringRes::WeaponTypeName(int i) const {
    return Id2String(IdAt(g_WeaponTypeName, i));
}
const char* SStringRes::GetRankIncPic(int i) const {
    return Id2String(IdAt(g_RankIncPicName, i));
}
const char* SStringRes::GetProfPic(int i) const {
    return Id2String(IdAt(g_ProfPicName, i));
}
const char* SStringRes::GetAppendAttrDesc(int i) const {
    return Id2String(IdAt(g_AppendAttrName, i));
}

const char* SStringRes::GetNpcElemAttrName(int kind, int element) const {
    return Id2String(IdAt(g_NpcElemStr, ElemEntry(kind, element)));
}

const char* SStringRes::GetNpcDebuffAttrName(int kind, int grade) const {
    return Id2String(IdAt(g_NpcDebuffStr, DebuffEntry(kind, grade)));
}

const char* SStringRes::GetItemPartName(int i) const {
    // The range is tested here instead of in IdAt because IdAt's 0 would end as "" and the caller
    // could not tell a bad index from an empty text. An index in range whose row is absent still
    // gives "", not null.
    return i >= 0 && size_t(i) < g_ItemPartName.size() ? Id2String(g_ItemPartName[size_t(i)]) : nullptr;
}

const char* SStringRes::DamageTypeName(int i) const {
    return i >= 0 && size_t(i) < g_DamageTypeName.size() ? Id2String(g_DamageTypeName[size_t(i)]) : nullptr;
}

const char* SStringRes::DamageTypeNegativeName(int i) const {
    // Same null rule as DamageTypeName, with ids 2135 and 2136 in place of 2130 and 2131.
    return i >= 0 && size_t(i) < g_DamageNegativeTypeName.size()
               ? Id2String(g_DamageNegativeTypeName[size_t(i)])
               : nullptr;
}

const char* SStringRes::GetRideBaseAttrName(int i) const {
    // The id comes from the fixed table but the text from the calling core's current copy, so off
    // a core this gives "" even when this object holds the row.
    return SIdToString(IdAt(g_RideStringId, i));
}
const char* SStringRes::GetItemRangeAttrDesc(int i) const {
    return SIdToString(IdAt(g_ItemRangeAttrDesc, i));
}
const char* SStringRes::GetInstLvName(int i) const {
    return SIdToString(IdAt(g_InstName, i));
}
const char* SStringRes::GetEquipMarkType(int i) const {
    return SIdToString(IdAt(g_EquipMarkType, i));
}
const char* SStringRes::GetEquipSpecName(int i) const {
    return SIdToString(IdAt(g_EquipSpecName, i));
}
const char* SStringRes::GetDefSkillUseTypename(int i) const {
    return SIdToString(IdAt(g_SkillDefFuncType, i));
}

const char* SIdToString(uint32_t id) {
    // Fetched anew on each call, so a core that has changed to another copy of the table is
    // followed at once.
    const SStringRes* res = SGetStringRes();
    return res != nullptr ? res->Id2String(id) : "";
}

std::string SFillResText(const char* pattern, std::initializer_list<std::string> args, size_t maxLen) {
    std::string out;
    const std::string* next = args.begin();
    // A null pattern is treated as an empty one.
    for (const char* at = pattern != nullptr ? pattern : ""; *at != '\0'; ++at) {
        if (*at != '%') {
            out += *at;
            continue;
        }
        // Handled before the placeholder scan, so "%%" takes no argument.
        if (at[1] == '%') {
            out += '%';
            ++at;
            continue;
        }
        const char* end = at + 1;
        // Skips flags, width, precision and length letters to reach the conversion letter. A space
        // counts as a flag, so in "5% done" the "% d" is a placeholder, while "5% off" keeps its
        // percent sign; a literal percent is surest written "%%".
        end += std::strspn(end, "-+ #0123456789.lh");
        // The end of the text needs its own test, since strchr also finds the terminating zero and
        // would accept it as a conversion letter.
        if (*end == '\0' || std::strchr("diuxXsc", *end) == nullptr) {
            // Only the percent sign is copied; the loop then goes on with the character after it,
            // so the skipped flags and digits are still output.
            out += *at;
            continue;
        }
        // The argument goes in as it stands: "%05d" with "7" gives "7", without padding. Inserted
        // text is not scanned again, so a percent sign inside an argument has no effect, and
        // arguments left over at the end are ignored.
        if (next != args.end()) out += *next++;
        // Leaves at on the conversion letter; the loop's own step then moves past it.
        at = end;
    }
    // Must come before the cut below, where maxLen - 1 would wrap to the largest size_t and limit
    // nothing.
    if (maxLen == 0) return std::string();
    // Leaves room for a terminator in a caller's buffer of maxLen bytes: with maxLen 8, at most 7
    // bytes remain.
    if (out.size() > maxLen - 1) out.resize(maxLen - 1);
    return out;
}
