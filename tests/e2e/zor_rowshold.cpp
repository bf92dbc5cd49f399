#include "zor_rowshold.h"

#include "tests/support/zor_testdb.h"
#include "zor_botplayers.h"

namespace e2e {

SRowsHeld::SRowsHeld(const std::string& select, const std::string& db) : m_Name(db) {
    const std::string socket = zortest::DbSocket();
    m_Db = mysql_init(nullptr);
    m_Held = m_Db != nullptr &&
             mysql_real_connect(m_Db, "localhost", "zorath", "zorath", db.c_str(), 0, socket.c_str(), 0) !=
                 nullptr &&
             mysql_query(m_Db, "START TRANSACTION") == 0 &&
             mysql_query(m_Db, (select + " FOR UPDATE").c_str()) == 0;
    if (m_Held) mysql_free_result(mysql_store_result(m_Db));
}

void SRowsHeld::Release() {
    if (m_Db == nullptr) return;
    mysql_query(m_Db, "ROLLBACK");
    mysql_close(m_Db);
    m_Db = nullptr;
}

void SRowsHeld::EndOthers() const {
    if (m_Db == nullptr) return;
    // The database's name is the test's own: no quote in it.
    for (const auto& row : Query("SELECT ID FROM information_schema.PROCESSLIST WHERE ID <> CONNECTION_ID() "
                                 "AND ID <> " +
                                 std::to_string(mysql_thread_id(m_Db)) + " AND DB = '" + m_Name + "'"))
        Query("KILL " + row[0]);
}

}  // namespace e2e
