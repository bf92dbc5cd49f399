// Named System V shared-memory segments: thin wrappers of shmget/shmat/shmdt/shmctl whose
// key is derived from a name. Segments are created readable and writable by their owner
// only (0600), and a segment is taken only when the server's own user owns and created it
// and no one else has any access to it. A segment made here records its name in its last
// bytes, past the size asked for, so a key that two names share is detected rather than
// trusted; a segment without that record (made by a peer of another kind) is taken on its
// key alone. Safe from any thread.
#pragma once

#include <sys/types.h>

#include <cstdint>

// The key of a name: 31 bits of the name's MD5 digest, never 0; 0 for an empty name.
int32_t SShmNameKey(const char* name);

// Creates a segment of size usable bytes (and the name's record after them) under the name's
// key; when one already exists with that key, takes it if it is our own (see above), records
// this very name and holds size bytes. -1 for a missing or empty name or any failure.
int SShmCreate(const char* name, uint32_t size);
// The existing segment of the name's key when it is our own and records no other name; -1
// otherwise.
int SShmOpen(const char* name);
// The process other than the creator that attached last to our own segment of the name's key,
// while at least two attachments exist (the creator's and its); 0 when fewer do, the creator
// attached last (also by forking) or there is none. Reads the segment's state without
// attaching to it.
pid_t SShmHolder(const char* name);
// Size in bytes of our own segment id (the name's record included); 0 for -1, a failure or
// a segment not our own.
uint64_t SShmGetSize(int id);
// Attaches the segment for reading and writing; null for -1 or a failure.
void* SShmMap(int id);
// Detaches; false for null or a failure.
bool SShmUnmap(void* address);
// Removes the segment (it disappears once the last process detaches); nothing for -1.
void SShmClose(int id);
