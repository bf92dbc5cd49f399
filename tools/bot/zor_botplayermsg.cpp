/*
 * Renders messages about the own role, stalls and fights as one line of text each.
 * DescribePlayerMsg picks the layout by the message code, DescribeStallMsg by the sub-kind in the
 * second byte, and DescribeFightMsg by trying the cast and missile readers in turn. Item names
 * come from the bot's loaded data through RecordItem. The texts are made from the message alone,
 * with no memory of earlier ones.
 */
#include "tools/bot/zor_botplayermsg.h"

#include "item/zor_playeritemviewer.h"
#include "itemlist/zor_itemlistproto.h"
#include "map/zor_mapflagtracker.h"
#include "player/zor_playerachievement.h"
#include "player/zor_playerproto.h"
#include "player/zor_playershortcut.h"
#include "player/zor_playertitle.h"
#include "player/zor_wplayergifter.h"
#include "runtime/zor_bytecodec.h"
#include "social/zor_aucproto.h"
#include "tools/bot/zor_botcast.h"
#include "tools/bot/zor_botdata.h"
#include "tools/bot/zor_botformat.h"
#include "tools/bot/zor_botmissle.h"

namespace bot {

// The three numbers are read at fixed offsets inside the record, so the caller must pass a whole
// one. They are printed even when a name is found, which keeps items of the same name apart.
std::string RecordItem(const uint8_t* record, size_t size) {
    SByteReader in(record, size);
    const int32_t genre = in.At<uint8_t>(aucproto::kRecGenreAt),
                  detail = in.At<uint16_t>(aucproto::kRecDetailAt);
    const int32_t particular = in.At<uint16_t>(aucproto::kRecParticularAt);
    const std::string& name = BotData().ItemName(genre, detail, particular);
    return Format("%s (%d/%d/%d)", name.empty() ? "an item" : name.c_str(), genre, detail, particular);
}

std::string DescribePlayerMsg(const SServerMsg& m, uint32_t self) {
    SByteReader in(m.body.data(), m.body.size());
    // The type byte is already known from m.code, so the cases start at the byte after it.
    in.Skip(1);
    switch (m.code) {
        case kS2CDialog: {
            const uint32_t actor = in.U32();
            // The pattern of the cases below: read all fields first, then ask Ok() once. A body
            // that ends early gives an empty text instead of a line with made-up values.
            return in.Ok() ? Who(actor, self) + " opens a dialogue" : "";
        }
        case kS2CDelayedAction: {
            const uint8_t op = in.U8();
            const uint32_t value = in.U32();
            const uint8_t kind = in.U8();
            return in.Ok() ? Format("delayed action %u of kind %u (%u)", op, kind, value) : "";
        }
        case kS2CPrayAll:
            return "prayer state";
        case SPlayerAchievement::kS2CAllAchievements:
            // After the type byte each remaining byte counts as one state, so a body of 101 bytes
            // prints 100.
            return Format("achievements: %zu states", in.Left());
        case SPlayerTitle::kS2CAllTitles:
            return "titles";
        case SPlayerShortCut::kS2CShortcuts:
            return "shortcut bar";
        case SWPlayerGifter::kS2CActivityList: {
            const uint32_t activity = in.U32();
            return in.Ok() ? Format("gift activity %u", activity) : "";
        }
        case SMapFlagTracker::kMsgId: {
            const uint8_t op = in.U8();
            const uint32_t flag = in.U32();
            // A removal ends after the flag's id, so it must be answered before the reads for the
            // position, which would fail on it.
            if (op == SMapFlagTracker::kOpRemove) return in.Ok() ? Format("map flag %u gone", flag) : "";
            // Four bytes between the id and the coordinates are passed over and not printed.
            in.Skip(4);
            const int32_t x = in.I32(), y = in.I32();
            return in.Ok() && op == SMapFlagTracker::kOpShow ? Format("map flag %u at %d, %d", flag, x, y)
                                                             : "";
        }
        case SPlayerItemViewer::kS2CItemView: {
            const uint32_t item = in.U32();
            return in.Ok() ? Format("view of item %u", item) : "";
        }
        case kS2CGroupCoolDown: {
            // Started: the group and its time; 1, removed: the group alone.
            const uint8_t op = in.U8();
            const int32_t group = in.I32();
            // Any op other than 1 is taken as a start and must have the time behind the group.
            if (op == 1) return in.Ok() ? Format("item group %d is ready", group) : "";
            const uint32_t ms = in.U32();
            return in.Ok() ? Format("item group %d cools down for %u ms", group, ms) : "";
        }
        case kS2CRemovePlace: {
            // Declarators are evaluated from left to right, which fixes the order of the reads. As
            // arguments of one call their order would be unspecified.
            const uint8_t place = in.U8(), x = in.U8(), y = in.U8();
            return in.Ok() ? Format("the place %u, cell %u, %u is empty", place, x, y) : "";
        }
        default:
            return "";
    }
}

std::string DescribeStallMsg(const SServerMsg& m, uint32_t) {
    SByteReader in(m.body.data(), m.body.size());
    // The sub-kind and the id stand in front of every stall message handled here, so they are read
    // and tested once for all cases.
    const uint8_t sub = in.Skip(1).U8();
    const uint32_t id = in.U32();
    if (!in.Ok()) return "";
    switch (sub) {
        case kStallItemListed: {
            const uint8_t* record = in.Take(aucproto::kItemRecordLen);
            const int32_t price = in.I32();
            // This test has to stay before RecordItem: it covers both the record taken and the
            // price behind it, so a cut message never reaches the offsets inside the record.
            if (!in.Ok()) return "";
            // The line ends with the command that buys the item, its id filled in and the count
            // left to the user.
            return Format("stall goods: item %u %s for %d: stall buy %u COUNT", id,
                          RecordItem(record, aucproto::kItemRecordLen).c_str(), price, id);
        }
        case kStallItemRemoved:
            return Format("stall goods: item %u gone", id);
        case kStallPetListed:
            // The price is the last 4 bytes. The exact length is demanded because the offset is
            // counted from the constant, and a fresh reader is used to address the body from its
            // start.
            return m.body.size() == kStallPetListedLength
                       ? Format(
                             "stall goods: pet %u for %d: stall buypet %u", id,
                             SByteReader(m.body.data(), m.body.size()).At<int32_t>(kStallPetListedLength - 4),
                             id)
                       : "";
        case kStallPetRemoved:
            return Format("stall goods: pet %u gone", id);
        default:
            return "";
    }
}

std::string DescribeFightMsg(const SServerMsg& m, uint32_t self) {
    // Each reader refuses kinds that are not its own, so a message falls through to the one that
    // knows it, or to the empty text.
    if (SCastAtMsg cast; ReadCastAt(m, cast))
        return Format("%s casts skill %d at %d, %d", Who(cast.actorId, self).c_str(), cast.skill, cast.x,
                      cast.y);
    if (SMissleLaunchMsg launch; ReadMissleLaunch(m, launch))
        return Format("%s launches the missiles of skill %u",
                      Who(launch.casterId != 0 ? launch.casterId : launch.carrierId, self).c_str(),
                      launch.skillId);
    if (SMissleMsg missle; ReadMissle(m, missle)) {
        // A removal has no position or skill, so it gets its own text before the general one.
        if (m.code == kMsgMissleRmv) return Format("missile %u gone", missle.missleId);
        return Format("missile %u of skill %u at %d, %d", missle.missleId, missle.skillId, missle.pos[0],
                      missle.pos[1]);
    }
    return "";
}

}  // namespace bot
