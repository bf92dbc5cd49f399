// The sizes of a mail's parts: the name, title and content fields, the attachments and their
// record, a list page and its record. Shared by the mail protocol, the list record and the world
// player's mail agent, which holds fields of these sizes. Constants only; safe from any thread.
#pragma once

#include <cstddef>

namespace mailproto {

constexpr size_t kNameField = 17;
constexpr size_t kTitleField = 256;
constexpr size_t kContentMax = 512;  // with the NUL
constexpr size_t kPlusMax = 6;
constexpr size_t kRecordLen = 481;  // one attachment, SItemTransferDataV3
constexpr size_t kListRows = 6;
constexpr size_t kListRecordLen = 295;

}  // namespace mailproto
