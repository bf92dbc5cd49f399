/*
 * Turns the status effect messages into one line of text, choosing the layout by the message's
 * code and not by a byte in the body. Each case reads its fields in wire order and tests Ok()
 * before it returns a text, so a short body gives an empty string.
 */
#include "tools/bot/zor_botstatusmsg.h"

#include "actor/zor_status.h"
#include "runtime/zor_bytecodec.h"
#include "tools/bot/zor_botformat.h"

namespace bot {

std::string DescribeStatusMsg(const SServerMsg& msg, uint32_t self) {
    SByteReader in(msg.body.data(), msg.body.size());
    in.Skip(1);
    switch (msg.code) {
        case kStatusMsgSnapshot: {
            std::string text = Who(in.U32(), self) + " shows effects:";
            // Effects follow as 6-byte pairs up to the end of the body, without a count. A body
            // that ends inside a pair is rejected as a whole below; one without pairs prints an
            // empty list.
            while (in.Ok() && !in.AtEnd()) {
                const uint32_t id = in.U32();
                const uint16_t tpl = in.U16();
                if (in.Ok()) text += Format(" %u (template %u)", id, tpl);
            }
            return in.Ok() ? text : "";
        }
        case kStatusMsgAddAround: {
            const uint32_t owner = in.U32(), id = in.U32();
            const uint16_t tpl = in.U16();
            return in.Ok() ? Format("%s gains effect %u (template %u)", Who(owner, self).c_str(), id, tpl)
                           : "";
        }
        case kStatusMsgAddOwn: {
            const uint32_t id = in.U32();
            const uint16_t tpl = in.U16();
            const int32_t persist = in.I32();
            const uint8_t pile = in.U8();
            return in.Ok()
                       ? Format("you gain effect %u (template %u) for %d, pile %u", id, tpl, persist, pile)
                       : "";
        }
        case kStatusMsgRmv: {
            const uint32_t owner = in.U32(), id = in.U32();
            return in.Ok() ? Format("%s loses effect %u", Who(owner, self).c_str(), id) : "";
        }
        // No owner is sent here, so the text names only the effect. Any op other than
        // kStatusSyncPile is printed as what is left.
        case kStatusMsgChg: {
            const uint32_t id = in.U32();
            const uint8_t op = in.U8();
            const int32_t value = in.I32();
            if (!in.Ok()) return "";
            return op == kStatusSyncPile ? Format("effect %u: pile %d", id, value)
                                         : Format("effect %u: %d left", id, value);
        }
        default:
            return "";
    }
}

}  // namespace bot
