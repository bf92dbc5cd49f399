// The war server's side of its children's paid battle race steps: the ticket book read from the
// database at start, each change of a ticket written before the answer that depends on it goes
// to the child, and a child's cancel answered from the book once it is read. The database
// channel runs its calls in the order they are queued, so the pending record of a booking is
// in the table before anything the booking writes.
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include "center/zor_centerbattleracemgr.h"
#include "center/zor_centerbrsend.h"
#include "db/zor_dbprocs.h"
#include "server/zor_servercore.h"

namespace {

// Two single bytes and a four-byte number, 2 + 4 = 6. ProcessDbSaveTicket drops a result whose
// context has another length, so this size and both memcpy offsets must change together.
constexpr uint32_t kSaveContext = 6;  // module id, kind, the write's number

void LogRole(const char* form, const char* role) {
    char text[256];
    std::snprintf(text, sizeof text, form, role != nullptr ? role : "");
    brsend::DebugLog(text);
}

}  // namespace

// Must succeed before a paid step books anything. On true the ticket's row is already queued with
// no answer attached; on false the callers return at once, without a booking, a message or a pay
// back.
bool SCenterBattleRaceMgr::BeginPaid(uint32_t svrId, const char* roleId, uint32_t ticket) {
    if (m_Tickets.Begin(svrId, ticket, SSvrUnixTimeStamp())) {
        SaveTicket(svrId, ticket, {});
        return true;
    }
    LogRole(
        m_Tickets.IsLoaded()
            ? "Player paid step dropped, because its ticket was cancelled or booked before, RoleUUID = %s\n"
            : "Player paid step dropped, because the ticket book is not read yet, RoleUUID = %s\n",
        roleId);
    return false;
}

// Ticket 0 marks a step that cost nothing, so the child keeps no charge that would have to be
// released. For other tickets the child hears of the booking through the answer held by
// SaveTicket.
void SCenterBattleRaceMgr::ConfirmPaid(uint32_t svrId, const char* roleId, uint32_t ticket) {
    if (ticket == 0) return;
    m_Tickets.Settle(svrId, ticket, true, SSvrUnixTimeStamp());
    // The role is copied into the answer because it may run long after this call, when the
    // caller's text is gone.
    SaveTicket(svrId, ticket, [svrId, role = std::string(roleId), ticket] {
        brsend::ToChild(ChildOf(svrId), "CBRMgr:ProcWarPaidBooked", role.c_str(), ticket);
    });
}

// Settles the ticket as not booked and saves it even when there is nothing to pay back; then the
// answer stays empty and the child is told nothing.
void SCenterBattleRaceMgr::RefusePaid(uint32_t svrId, const char* roleId, const char* name,
                                      const SPaid& paid) {
    m_Tickets.Settle(svrId, paid.ticket, false, SSvrUnixTimeStamp());
    SBRTicketBook::SAnswer answer;
    if (paid.amount > 0 && roleId != nullptr && roleId[0] != 0) {
        answer = [svrId, role = std::string(roleId), who = std::string(name != nullptr ? name : ""), paid] {
            if (!brsend::ToChild(ChildOf(svrId), "CBRMgr:ProcWarPayBack", role.c_str(), who.c_str(),
                                 paid.kind, paid.amount, paid.bound, paid.ticket))
                LogRole("Player pay back failed, because rpc docall failed, RoleUUID = %s\n", role.c_str());
        };
    }
    SaveTicket(svrId, paid.ticket, std::move(answer));
}

// The server id given as the first argument is ignored: the one used comes from the link the call
// arrived on, so a ticket is looked up under the calling child's own id.
void SCenterBattleRaceMgr::RmtCancelPaid(uint32_t, const char* roleId, uint32_t ticket) {
    int32_t slot = -1;
    uint32_t svrId = 0;
    if (!FromChildLink(roleId, slot, svrId) || ticket == 0) return;
    m_Tickets.AfterLoad(
        [this, svrId, role = std::string(roleId), ticket] { AnswerCancel(svrId, role, ticket); });
}

void SCenterBattleRaceMgr::AnswerCancel(uint32_t svrId, const std::string& roleId, uint32_t ticket) {
    SBRTicketBook::SAnswer answer;
    switch (m_Tickets.Cancel(svrId, ticket, SSvrUnixTimeStamp())) {
        case SBRTicketBook::kBooked:
            answer = [svrId, roleId, ticket] {
                brsend::ToChild(ChildOf(svrId), "CBRMgr:ProcWarPaidBooked", roleId.c_str(), ticket);
            };
            break;
        // No answer is attached, but the row is still saved below. ConfirmPaid or RefusePaid of
        // the running booking sends the child its answer.
        case SBRTicketBook::kPending:
            break;  // answered when its booking ends
        default:
            // Name, kind and amounts are left blank because the child pays back from the charge it
            // kept under this ticket, not from these values.
            answer = [svrId, roleId, ticket] {
                brsend::ToChild(ChildOf(svrId), "CBRMgr:ProcWarPayBack", roleId.c_str(), "", 0, 0, 0, ticket);
            };
            break;
    }
    SaveTicket(svrId, ticket, std::move(answer));
}

// Holds the answer under a write number until the row's result arrives. Ticket 0 has no row, so
// its answer runs at once.
void SCenterBattleRaceMgr::SaveTicket(uint32_t svrId, uint32_t ticket, SBRTicketBook::SAnswer answer) {
    if (ticket == 0) {
        if (answer) answer();
        return;
    }
    // The row is taken from the book as it stands now, so callers change the ticket's state before
    // they call this.
    const SBRTicketBook::SRow row = m_Tickets.Row(svrId, ticket);
    const uint32_t write = m_Tickets.AwaitWrite(std::move(answer));
    uint8_t ctx[kSaveContext] = {uint8_t(kIds.dbId), kDbSaveTicket};
    std::memcpy(ctx + 2, &write, sizeof write);
    // A return of 0 means the call was not queued and no result will follow, so the write is
    // reported as failed here.
    if (SDBAddBattleRaceTicket(svrId, ticket, uint8_t(row.state), row.at, ctx, sizeof ctx, -1) == 0)
        m_Tickets.Written(write, false);
}

void SCenterBattleRaceMgr::ProcessDbSaveTicket(IProcResult* result) {
    uint32_t length = 0;
    const unsigned char* ctx = result->GetParam(length);
    if (length != kSaveContext) return;
    uint32_t write = 0;
    std::memcpy(&write, ctx + 2, sizeof write);
    // Both codes must be 0: the call has to have run and the procedure has to have accepted the
    // row.
    const bool ok = result->GetExeCode() == 0 && result->GetRetCode() == 0;
    if (!ok)
        brsend::DebugLog("Battle race ticket not written, its answer waits for the child to ask again\n");
    m_Tickets.Written(write, ok);
}

void SCenterBattleRaceMgr::DoLoadTickets() {
    uint8_t ctx[2] = {uint8_t(kIds.dbId), kDbLoadTickets};
    // 0 while a load is queued, otherwise the tick from which to try again.
    m_TicketLoadAt = SDBLoadBattleRaceTicket(ctx, sizeof ctx, -1) != 0 ? 0 : m_Tick + kLoadRetrySeconds;
}

void SCenterBattleRaceMgr::ProcessDbLoadTickets(IProcResult* result) {
    // On failure the book is left unloaded, so BeginPaid goes on refusing paid steps until a later
    // load succeeds.
    if (result->GetExeCode() != 0 || result->GetRetCode() == -1) {
        m_TicketLoadAt = m_Tick + kLoadRetrySeconds;
        return;
    }
    std::vector<SBRTicketBook::SRow> rows(result->GetRowCount());
    for (uint32_t row = 0; row < rows.size(); ++row) {
        uint32_t state = 0;
        result->GetData(row, 0, rows[row].svrId);
        result->GetData(row, 1, rows[row].ticket);
        result->GetData(row, 2, state);
        result->GetData(row, 3, rows[row].at);
        // A number beyond the last known state becomes kUnknown instead of being cast to a value
        // the enum does not have.
        rows[row].state =
            state <= SBRTicketBook::kNotBooked ? SBRTicketBook::SState(state) : SBRTicketBook::kUnknown;
    }
    m_Tickets.Load(rows, SSvrUnixTimeStamp());
}

void SCenterBattleRaceMgr::ForgetTickets() {
    const uint32_t now = SSvrUnixTimeStamp();
    m_Tickets.Forget(now);
    // The subtraction is unsigned. With a clock below kKeepSeconds it would wrap to a huge time
    // and the delete would reach rows that are still needed.
    if (now >= SBRTicketBook::kKeepSeconds)
        SDBDelBattleRaceTicket(now - SBRTicketBook::kKeepSeconds, nullptr, 0, -1);
}
