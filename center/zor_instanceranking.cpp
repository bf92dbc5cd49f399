#include "center/zor_instanceranking.h"

// The one out-of-line member keeps the class's virtual table in this file.
SInstanceRanking::~SInstanceRanking() = default;
