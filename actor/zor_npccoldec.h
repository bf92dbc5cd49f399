// Declaring numbered column families of the actor tables: a pattern with one or two %d,
// counted from 0, the last number fastest. Start-up thread only (creators are declared once).
#pragma once

#include "config/zor_tabconfig.h"

// Declares pattern % 0 .. pattern % (count - 1) as int columns (string columns when len > 0).
void SDecColFamily(STabConfigCreator& creator, const char* pattern, int count, int len = 0);
// Declares pattern % (o, i) for o in 0..outer-1 and i in 0..inner-1, i fastest.
void SDecColFamily2(STabConfigCreator& creator, const char* pattern, int outer, int inner);
