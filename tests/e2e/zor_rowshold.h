// A transaction of the test's own on a database of the private server holding the rows a
// query selects FOR UPDATE: a server write of one of them waits until the holder lets go
// (Release, or its end, also when the test fails). The other connections to a database of the
// run's own (MakeOwnDatabase) are its server's alone. Used on the test's thread only.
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
    // Ends every other connection to the holder's database: those of a killed server, whose
    // write waiting for a held row would otherwise run once the holder lets go.
    void EndOthers() const;

private:
    std::string m_Name;  // the database
    MYSQL* m_Db = nullptr;
    bool m_Held = false;
};

}  // namespace e2e
