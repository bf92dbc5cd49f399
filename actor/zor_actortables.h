// The tables of the actors. Each accessor returns the calling core's current table of that
// name, or null; the look-ups are assembly/zor_cfglookup.h's, defined from
// assembly/tables.txt. Runner threads only.
#pragma once

#include "actor/zor_npccfg.h"
#include "actor/zor_npcdropset.h"
#include "actor/zor_npcfigureset.h"
#include "actor/zor_npcpkrelation.h"
#include "actor/zor_npcresset.h"
#include "actor/zor_npctemplateset.h"
#include "actor/zor_statustemplateset.h"
