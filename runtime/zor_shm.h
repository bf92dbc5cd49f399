// Named System V shared-memory segments: thin wrappers of shmget/shmat/shmdt/shmctl whose
// key is derived from a name. Segments are created readable and writable by their owner
// only (0600), and a segment is taken only when the server's own user owns and created it
// and no one else has any access to it. Safe from any thread.
#pragma once

#include <cstdint>

// The key of a name: the sum of its bytes taken as signed 8-bit values; 0 for an empty name.
// Different names can share a key.
int32_t SShmNameKey(const char* name);

// Creates a segment of size bytes under the name's key; when one already exists with that
// key, takes it if it is our own (see above) and holds size bytes. -1 for a missing name,
// a name whose key is 0 (that key never names a segment) or any failure.
int SShmCreate(const char* name, uint32_t size);
// The existing segment of the name's key when it is our own; -1 otherwise.
int SShmOpen(const char* name);
// Size in bytes of our own segment id; 0 for -1, a failure or a segment not our own.
uint64_t SShmGetSize(int id);
// Attaches the segment for reading and writing; null for -1 or a failure.
void* SShmMap(int id);
// Detaches; false for null or a failure.
bool SShmUnmap(void* address);
// Removes the segment (it disappears once the last process detaches); nothing for -1.
void SShmClose(int id);
