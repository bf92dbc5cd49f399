// SBRTicketBook: a war server's record of the tickets of its children's paid battle race steps,
// so that a step is either booked or given back, never both. A booking that arrives begins its
// ticket (pending until booked or refused); a child whose wait for the answer ended asks to cancel
// the ticket: a booked one stays booked, a refused one stays refused, an unknown one is cancelled
// and its booking refused should it still arrive. Ticket 0 (a child that keeps no charge) is never
// recorded. A record is forgotten kKeepSeconds after it was last touched.
// The records are kept in the war server's database as well: the book is read from it at start
// (until then no booking begins, and the calls that need the book are held), and an answer that
// depends on a change of a record is held until that change is written, so a crash never sends
// an answer the table does not back. It owns the records, the held calls and the answers waiting
// for their write; the database calls and the clock (seconds) are the caller's. Center core
// thread only.
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <utility>
#include <vector>

class SBRTicketBook {
public:
    static constexpr uint32_t kKeepSeconds = 86400;
    enum SState : uint8_t { kUnknown = 0, kPending = 1, kBooked = 2, kNotBooked = 3 };
    // A record as the table keeps it.
    struct SRow {
        uint32_t svrId = 0;
        uint32_t ticket = 0;
        SState state = kUnknown;
        uint32_t at = 0;
    };
    // A call held until the book is read, or an answer to a child held until its record is written.
    using SAnswer = std::function<void()>;

    // A booking of a child's ticket arrives at now; false when the ticket is known (cancelled,
    // or booked before), whose booking is then refused without a give-back, and while the book
    // is not read yet (the child's cancel, held until it is, then gives the charge back).
    bool Begin(uint32_t svrId, uint32_t ticket, uint32_t now);
    // The booking of a ticket ended: booked or refused.
    void Settle(uint32_t svrId, uint32_t ticket, bool booked, uint32_t now);
    // A child asks to cancel a ticket at now; the state it had (kUnknown when none), an unknown
    // ticket being cancelled from now on. Asked only once the book is read (AfterLoad).
    SState Cancel(uint32_t svrId, uint32_t ticket, uint32_t now);
    // Forgets the records untouched for kKeepSeconds at now.
    void Forget(uint32_t now);

    // ---- persistence
    bool IsLoaded() const { return m_Loaded; }
    // The table's rows read at start; records already in the book win. Rows older than
    // kKeepSeconds or of no known state are skipped. A ticket still pending was in hand when
    // the war server stopped: whether its booking stood is not known, so it counts as booked
    // (no give-back). Then the held calls run, in the order they came.
    void Load(const std::vector<SRow>& rows, uint32_t now);
    // Runs call once the book is read: at once when it is, else at Load.
    void AfterLoad(SAnswer call);
    // The record of a ticket as it stands, to be written (state kUnknown when none).
    SRow Row(uint32_t svrId, uint32_t ticket) const;
    // Holds answer (empty when nothing waits) until the write numbered by the result ends.
    uint32_t AwaitWrite(SAnswer answer);
    // A write ended: its answer runs when the row was written; when not it is dropped, and the
    // child, unanswered, asks to cancel again, which writes the record again.
    void Written(uint32_t write, bool ok);

private:
    struct SRecord {
        SState state = kUnknown;
        uint32_t at = 0;
    };
    std::map<std::pair<uint32_t, uint32_t>, SRecord> m_Records;  // by child server id, ticket
    bool m_Loaded = false;
    std::vector<SAnswer> m_Held;            // calls that came before the book was read
    std::map<uint32_t, SAnswer> m_Writing;  // answers by the number of the write they wait for
    uint32_t m_NextWrite = 1;
};
