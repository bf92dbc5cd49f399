#include "center/zor_centeribshop.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterIBShop::~SCenterIBShop() = default;
