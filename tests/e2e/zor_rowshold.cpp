/*
 * Makes database writes of the server wait as long as a test wants, over connections of the test's
 * own: one class keeps rows locked in an open transaction, the other sets a trigger that waits for
 * a named lock. The constructors report failure only through a flag, so a test checks Held or Set
 * before it counts on the wait. Release closes the connection and clears the handle, so calling it
 * again does nothing.
 */
#include "zor_rowshold.h"

#include "tests/support/zor_testdb.h"
#include "zor_botplayers.h"

namespace e2e {

SRowsHeld::SRowsHeld(const std::string& select, const std::string& db) {
    const std::string socket = zortest::DbSocket();
    m_Db = mysql_init(nullptr);
    m_Held = m_Db != nullptr &&
             mysql_real_connect(m_Db, "localhost", "zorath", "zorath", db.c_str(), 0, socket.c_str(), 0) !=
                 nullptr &&
             mysql_query(m_Db, "START TRANSACTION") == 0 &&
             mysql_query(m_Db, (select + " FOR UPDATE").c_str()) == 0;
    // The result has to be taken off the connection though nobody reads it, or the later ROLLBACK
    // would be refused as out of sync.
    if (m_Held) mysql_free_result(mysql_store_result(m_Db));
}

void SRowsHeld::Release() {
    if (m_Db == nullptr) return;
    mysql_query(m_Db, "ROLLBACK");
    mysql_close(m_Db);
    m_Db = nullptr;
}

// The condition is put in parentheses so that an OR in it cannot widen the match to other roles or
// records.
SWriteStall::SWriteStall(const std::string& db, const std::string& role, const std::string& record,
                         const std::string& when)
    : SWriteStall(db, "role_data",
                  "NEW.role_name = '" + role + "' AND NEW.data_name = '" + record + "' AND (" + when + ")",
                  SEnd::kFail) {}

SWriteStall::SWriteStall(const std::string& db, const std::string& table, const std::string& when, SEnd end)
    : m_Db(db), m_Name(Unique("stall")) {
    const std::string socket = zortest::DbSocket();
    m_Lock = mysql_init(nullptr);
    bool locked = m_Lock != nullptr &&
                  mysql_real_connect(m_Lock, "localhost", "zorath", "zorath", db.c_str(), 0, socket.c_str(),
                                     0) != nullptr &&
                  mysql_query(m_Lock, ("SELECT GET_LOCK('" + m_Name + "', 0)").c_str()) == 0;
    // GET_LOCK with timeout 0 answers at once: 1 when taken, 0 when another connection has it,
    // NULL on an error. That the query ran is therefore not enough.
    if (MYSQL_RES* res = locked ? mysql_store_result(m_Lock) : nullptr) {
        MYSQL_ROW row = mysql_fetch_row(res);
        locked = row != nullptr && row[0] != nullptr && std::string(row[0]) == "1";
        mysql_free_result(res);
    }
    if (!locked) return;
    // The names are the test's own: no quote in them. The caught write lets go of both locks, so
    // the next one caught takes the stall's lock in turn.
    const std::string in = m_Name + "_in";
    // A second write caught meanwhile does not get the "_in" lock, but still queues for the
    // stall's lock, for up to 600 seconds.
    Query(
        "CREATE TRIGGER " + m_Name + " BEFORE INSERT ON " + table + " FOR EACH ROW IF " + when +
            " THEN DO GET_LOCK('" + in + "', 0); DO GET_LOCK('" + m_Name + "', 600); DO RELEASE_LOCK('" +
            m_Name + "'); DO RELEASE_LOCK('" + in + "');" +
            (end == SEnd::kFail ? " SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stalled by the test';" : "") +
            " END IF",
        db);
    m_Set =
        !Query("SELECT 1 FROM information_schema.TRIGGERS WHERE TRIGGER_NAME = '" + m_Name + "'", db).empty();
}

bool SWriteStall::Caught() const {
    const auto rows = Query("SELECT IS_USED_LOCK('" + m_Name + "_in')", m_Db);
    return !rows.empty() && !rows[0].empty() && !rows[0][0].empty();
}

SWriteStall::~SWriteStall() {
    Release();
}

void SWriteStall::Release() {
    if (m_Lock == nullptr) return;
    mysql_close(m_Lock);  // the lock ends with its connection
    m_Lock = nullptr;
    // Dropped once the writes it held have failed (they keep the table until then).
    Query("DROP TRIGGER IF EXISTS " + m_Name, m_Db);
}

}  // namespace e2e
