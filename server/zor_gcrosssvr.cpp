#include "server/zor_gcrosssvr.h"

// The one out-of-line member keeps the class's virtual table in this file.
SGCrossSvr::~SGCrossSvr() = default;
