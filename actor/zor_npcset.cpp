#include "actor/zor_npcset.h"

// The one out-of-line member keeps the class's virtual table in this file.
SNpcSet::~SNpcSet() = default;
