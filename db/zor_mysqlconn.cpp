#include "db/zor_mysqlconn.h"

#include <errmsg.h>

#include <cstring>

#include "db/zor_datatable.h"
#include "db/zor_dbservice.h"

namespace {

constexpr unsigned int kConnectTimeoutSeconds = 20;

// @result: one column and a first value of at most 63 bytes, parsed base 10 (blanks, sign).
int32_t __GetRetCode(MYSQL_RES* res) {
    if (mysql_num_fields(res) != 1) return 0;
    MYSQL_ROW row = mysql_fetch_row(res);
    unsigned long* lengths = mysql_fetch_lengths(res);
    if (row == nullptr || lengths == nullptr || row[0] == nullptr || lengths[0] > 63) return 0;
    unsigned char buffer[kDataTableHeader + 8 + 64];
    SDataTable cell;
    cell.Init(buffer, sizeof buffer);
    cell.SetRowColCount(1, 1);
    cell.AppendData(0, 0, row[0], static_cast<uint32_t>(lengths[0]));
    long long value;
    cell.GetData(0, 0, value);
    return static_cast<int32_t>(static_cast<uint32_t>(value));
}

}  // namespace

SMySQLConnection::SMySQLConnection() : m_handle(NewHandle()), m_escaper(NewHandle()) {}

SMySQLConnection::~SMySQLConnection() {
    if (m_handle != nullptr) mysql_close(m_handle);
    if (m_escaper != nullptr) mysql_close(m_escaper);
}

MYSQL* SMySQLConnection::NewHandle() {
    MYSQL* handle = mysql_init(nullptr);
    if (handle == nullptr) return nullptr;
    my_bool reconnect = 1;
    unsigned int timeout = kConnectTimeoutSeconds;
    mysql_options(handle, MYSQL_OPT_RECONNECT, &reconnect);
    mysql_options(handle, MYSQL_OPT_CONNECT_TIMEOUT, &timeout);
    mysql_options(handle, MYSQL_SET_CHARSET_NAME, "binary");
    return handle;
}

MYSQL* SMySQLConnection::Handle() {
    if (m_handle == nullptr) m_handle = NewHandle();
    return m_handle;
}

void SMySQLConnection::SetSSL(const char* key, const char* cert, const char* ca, const char* caPath,
                              const char* cipher) {
    if (Handle() != nullptr) mysql_ssl_set(m_handle, key, cert, ca, caPath, cipher);
}

bool SMySQLConnection::Connect(const char* host, const char* user, const char* password, uint32_t compress,
                               const char* database, uint32_t port) {
    if (m_connected || Handle() == nullptr || m_escaper == nullptr) return false;
    unsigned long flags = CLIENT_MULTI_STATEMENTS | (compress != 0 ? CLIENT_COMPRESS : 0);
    if (mysql_real_connect(m_handle, host, user, password, database, port, nullptr, flags) == nullptr)
        return false;
    // A server that takes backslashes literally gets its quotes doubled instead.
    m_escaper->server_status = m_handle->server_status & SERVER_STATUS_NO_BACKSLASH_ESCAPES;
    m_connected = 1;
    return true;
}

void SMySQLConnection::Close() {
    if (m_handle != nullptr) mysql_close(m_handle);
    m_handle = nullptr;
    m_connected = 0;
}

uint32_t SMySQLConnection::GetError() {
    return m_handle != nullptr ? mysql_errno(m_handle) : 0;
}

const char* SMySQLConnection::GetErrorText() {
    return m_handle != nullptr ? mysql_error(m_handle) : "no client handle";
}

uint32_t SMySQLConnection::Ping() {
    if (!m_connected) return CR_SERVER_GONE_ERROR;
    return mysql_ping(m_handle) == 0 ? 0 : mysql_errno(m_handle);
}

bool SMySQLConnection::IsLinkError(uint32_t error) {
    switch (error) {
        case CR_CONNECTION_ERROR:
        case CR_CONN_HOST_ERROR:
        case CR_SERVER_GONE_ERROR:
        case CR_SERVER_LOST:
        case CR_SERVER_LOST_EXTENDED:
            return true;
        default:
            return false;
    }
}

bool SIsDBLinkError(int32_t exeCode) {
    return exeCode > 0 && SMySQLConnection::IsLinkError(uint32_t(exeCode));
}

bool SDBCallStopped(int32_t exeCode) {
    if (exeCode <= 0 || exeCode == kExeSingleResult || exeCode == kExeTableFull || exeCode == kExeRingFull)
        return false;
    return exeCode != CR_SERVER_LOST && exeCode != CR_SERVER_LOST_EXTENDED;
}

unsigned long SMySQLConnection::Escape(char* out, const char* bytes, unsigned long length) {
    if (length == 0) {
        out[0] = '\0';
        return 0;
    }
    return mysql_real_escape_string(m_escaper, out, bytes, length);
}

void SMySQLConnection::ClearResult() {
    do {
        if (MYSQL_RES* res = mysql_use_result(m_handle)) mysql_free_result(res);
    } while (mysql_next_result(m_handle) == 0);
}

void SMySQLConnection::ExeSQL(const char* text, uint32_t length, SDataTable& table) {
    if (!m_connected) return;
    table.SetExeCode(0);
    if (mysql_real_query(m_handle, text, length) != 0) {
        table.SetExeCode(static_cast<int32_t>(mysql_errno(m_handle)));
        return;
    }
    if (!mysql_more_results(m_handle)) {
        ClearResult();
        table.SetExeCode(kExeSingleResult);
        return;
    }
    if (!FetchData(table)) {
        ClearResult();
        table.Empty();
        table.SetExeCode(kExeTableFull);
        return;
    }
    FetchRetCode(table);
}

bool SMySQLConnection::FetchData(SDataTable& table) {
    MYSQL_RES* res = mysql_store_result(m_handle);
    if (res == nullptr) return true;
    uint64_t rows = mysql_num_rows(res);
    uint32_t cols = mysql_num_fields(res);
    bool ok = rows <= UINT32_MAX && table.SetRowColCount(static_cast<uint32_t>(rows), cols);
    for (uint32_t r = 0; ok && r < rows; ++r) {
        MYSQL_ROW row = mysql_fetch_row(res);
        unsigned long* lengths = mysql_fetch_lengths(res);
        if (row == nullptr || lengths == nullptr) {
            ok = false;
            break;
        }
        for (uint32_t c = 0; ok && c < cols; ++c) {
            ok =
                lengths[c] <= UINT32_MAX && table.AppendData(r, c, row[c], static_cast<uint32_t>(lengths[c]));
        }
    }
    mysql_free_result(res);
    return ok;
}

void SMySQLConnection::FetchRetCode(SDataTable& table) {
    // Each later result is read whole as it is taken (a partly read result blocks the next);
    // the last one is that of SELECT @result.
    int32_t code = 0;
    int status;
    while ((status = mysql_next_result(m_handle)) == 0) {
        MYSQL_RES* res = mysql_use_result(m_handle);
        code = res != nullptr ? __GetRetCode(res) : 0;
        if (res != nullptr) mysql_free_result(res);
    }
    table.SetRetCode(code);
    // A statement after the first result failed (the procedure raised an error after selecting):
    // the call did not succeed, so its result carries the error and no rows.
    if (status > 0) {
        table.Empty();
        table.SetExeCode(static_cast<int32_t>(mysql_errno(m_handle)));
    }
}
