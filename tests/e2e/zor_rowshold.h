// A transaction of the test's own on a database of the private server holding the rows a
// query selects FOR UPDATE: a server write of one of them waits until the holder lets go
// (Release, or its end, also when the test fails). Used on the test's thread only.
#pragma once

#include <mysql.h>

#include <string>
#include <vector>

namespace e2e {

class SRowsHeld {
public:
    // select: a SELECT without its FOR UPDATE, on the database named.
    SRowsHeld(const std::string& select, const std::string& db);
    ~SRowsHeld() { Release(); }
    SRowsHeld(const SRowsHeld&) = delete;
    SRowsHeld& operator=(const SRowsHeld&) = delete;
    // Whether the rows are held (the query ran in the open transaction).
    bool Held() const { return m_Held; }
    // Ends the transaction, changing nothing.
    void Release();

private:
    MYSQL* m_Db = nullptr;
    bool m_Held = false;
};

// A stall of the inserts into a table of a database, set up by the test: a trigger makes each
// write wait for a lock the stall holds and then fail (so a write caught in it never lands, also
// one of a server killed meanwhile) or, when the stall lets it, land. Release lets the waiting
// writes go on and removes the trigger (the object's end does too, also when the test fails).
class SWriteStall {
public:
    // What a caught write does once the stall lets it go.
    enum class SEnd { kFail, kLand };
    // The writes of one record of a role (role_data), which fail; when: an SQL condition on NEW,
    // the row written, that a write must meet to be stalled.
    SWriteStall(const std::string& db, const std::string& role, const std::string& record,
                const std::string& when);
    // The inserts into table whose row meets when.
    SWriteStall(const std::string& db, const std::string& table, const std::string& when, SEnd end);
    ~SWriteStall();
    SWriteStall(const SWriteStall&) = delete;
    SWriteStall& operator=(const SWriteStall&) = delete;
    // Whether the lock is held and the trigger set.
    bool Set() const { return m_Set; }
    // Whether a write waits in the stall now.
    bool Caught() const;
    void Release();

private:
    // The database, and the trigger's and the lock's name; a caught write holds the lock of the
    // name with "_in" while it waits.
    std::string m_Db, m_Name;
    MYSQL* m_Lock = nullptr;
    bool m_Set = false;
};

}  // namespace e2e
