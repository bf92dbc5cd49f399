#include "skill/zor_missleset.h"

// The one out-of-line member keeps the class's virtual table in this file.
SMissleSet::~SMissleSet() = default;
