// The start-up log "./svrstartup.log": one fixed message per failing start-up step, and
// the configuration tables' load failures. Opened first of all by start-up and closed last
// by shut-down; while it is closed, texts are dropped. Safe from any thread.
// Also the process's start-up outcome: the failure lines that reach the operator on standard
// error (or, for a daemon, its parent through the report descriptor) and whether the server
// got as far as opening its gate.
#pragma once

// Creates or empties the log file at path and makes it the start-up log.
void SOpenStartupLog(const char* path);
void SCloseStartupLog();
// Writes text as one time-stamped line; nothing for a null or empty text. While the
// supervisor bridge is linked the text also goes to the supervisor.
void SWriteStartupLog(const char* text);
// The file alone, never the supervisor.
void SWriteStartupLogFile(const char* text);

// While start-up runs (until SNoteServerReady): marks it as failed and writes text as one
// line "zorsvr: <text>" to the report descriptor (standard error unless
// SSetStartupReportFd chose another). Nothing once the server is ready.
void SNoteStartupFailure(const char* text);
// SWriteStartupLog and SNoteStartupFailure of the same text: every start-up failure's cause
// is in the start-up log as well as in the operator's report.
void SWriteStartupFailure(const char* text);
bool SStartupFailed();
// The gate is open: start-up succeeded; ends the report (SEndStartupReport).
void SNoteServerReady();
// A report descriptor other than standard error gets the ready byte and is closed: a daemon's
// parent exits 0. Start-up calls it early when a supervisor takes over the reports.
void SEndStartupReport();
bool SServerReady();
// The descriptor that receives failure lines and the ready byte.
void SSetStartupReportFd(int fd);
// The byte that ends a daemon's report when its start-up succeeded.
constexpr char kStartupReadyByte = '\0';
