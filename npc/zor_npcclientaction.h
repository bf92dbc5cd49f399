// SNpcClientAction: an act id as the clients and the motion files know it, 0..255, and the
// count of act ids. The names of the ids are the "Anicfgs" table's (npc/zor_npcanicfgset.h).
// Constants only.
#pragma once

#include <cstdint>

// An act id 0..255; kNpcNoAct is none.
using SNpcClientAction = uint32_t;
constexpr unsigned int kNpcActNum = 256;
constexpr SNpcClientAction kNpcNoAct = 256;
