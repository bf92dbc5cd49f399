// The start-up log "./svrstartup.log": one fixed message per failing start-up step, and
// the configuration tables' load failures. Opened first of all by start-up and closed last
// by shut-down; while it is closed, texts are dropped. Safe from any thread.
#pragma once

// Creates or empties the log file at path and makes it the start-up log.
void SOpenStartupLog(const char* path);
void SCloseStartupLog();
// Writes text as one time-stamped line; nothing for a null or empty text. While the
// supervisor bridge is linked the text goes to the supervisor instead.
void SWriteStartupLog(const char* text);
// Always the file, also while the bridge is linked.
void SWriteStartupLogFile(const char* text);
