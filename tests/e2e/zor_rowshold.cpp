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
    if (m_Held) mysql_free_result(mysql_store_result(m_Db));
}

void SRowsHeld::Release() {
    if (m_Db == nullptr) return;
    mysql_query(m_Db, "ROLLBACK");
    mysql_close(m_Db);
    m_Db = nullptr;
}

SWriteStall::SWriteStall(const std::string& db, const std::string& role, const std::string& record,
                         const std::string& when)
    : m_Db(db), m_Name(Unique("stall")) {
    const std::string socket = zortest::DbSocket();
    m_Lock = mysql_init(nullptr);
    bool locked = m_Lock != nullptr &&
                  mysql_real_connect(m_Lock, "localhost", "zorath", "zorath", db.c_str(), 0, socket.c_str(),
                                     0) != nullptr &&
                  mysql_query(m_Lock, ("SELECT GET_LOCK('" + m_Name + "', 0)").c_str()) == 0;
    if (MYSQL_RES* res = locked ? mysql_store_result(m_Lock) : nullptr) {
        MYSQL_ROW row = mysql_fetch_row(res);
        locked = row != nullptr && row[0] != nullptr && std::string(row[0]) == "1";
        mysql_free_result(res);
    }
    if (!locked) return;
    // The names are the test's own: no quote in them.
    Query("CREATE TRIGGER " + m_Name + " BEFORE INSERT ON role_data FOR EACH ROW IF NEW.role_name = '" +
              role + "' AND NEW.data_name = '" + record + "' AND (" + when + ") THEN DO GET_LOCK('" + m_Name +
              "', 600); SIGNAL SQLSTATE '45000' SET MESSAGE_TEXT = 'stalled by the test'; END IF",
          db);
    m_Set =
        !Query("SELECT 1 FROM information_schema.TRIGGERS WHERE TRIGGER_NAME = '" + m_Name + "'", db).empty();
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
