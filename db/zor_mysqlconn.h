// SMySQLConnection: the MySQL client handle of one procedure channel, with the channel's
// options (automatic reconnect, 20 s connect time-out, character set "binary") and the
// execution of one call text into a result table.
// Opened and closed while no worker runs on it; otherwise used by the channel's worker only.
// Escape, which the owning core's call builder uses while the worker runs, works on a second,
// never connected handle with the same options: the worker's handle changes its state during
// every query and reconnect. Both escape the same bytes (NUL, CR, LF, backslash, quotes, Ctrl-Z).
#pragma once

#include <mysql.h>

#include <cstdint>

class SDataTable;

class SMySQLConnection {
public:
    SMySQLConnection();
    ~SMySQLConnection();
    SMySQLConnection(const SMySQLConnection&) = delete;
    SMySQLConnection& operator=(const SMySQLConnection&) = delete;

    // Hands the SSL files to the client library; called before Connect.
    void SetSSL(const char* key, const char* cert, const char* ca, const char* caPath, const char* cipher);
    bool Connect(const char* host, const char* user, const char* password, uint32_t compress,
                 const char* database, uint32_t port);
    void Close();
    bool IsConnected() const { return m_connected != 0; }
    // MySQL error number and text of the handle's last operation.
    uint32_t GetError();
    const char* GetErrorText();
    // 0 when the server answered (after a reconnect if the link had dropped); else the error.
    uint32_t Ping();
    // True for the client errors that mean the server cannot be reached, not a failed statement.
    static bool IsLinkError(uint32_t error);
    // Escapes length bytes into out (room for 2 * length + 1); returns the escaped length.
    unsigned long Escape(char* out, const char* bytes, unsigned long length);
    // Runs the text and fills the table with the first result set, @result and the execution code.
    void ExeSQL(const char* text, uint32_t length, SDataTable& table);

private:
    static MYSQL* NewHandle();
    MYSQL* Handle();
    void ClearResult();
    bool FetchData(SDataTable& table);
    void FetchRetCode(SDataTable& table);

    MYSQL* m_handle = nullptr;
    MYSQL* m_escaper = nullptr;
    uint32_t m_connected = 0;
};
