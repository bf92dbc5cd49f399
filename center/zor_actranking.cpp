#include "center/zor_actranking.h"

// The one out-of-line member keeps the class's virtual table in this file.
SActRanking::~SActRanking() = default;
