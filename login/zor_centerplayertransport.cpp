#include "login/zor_centerplayertransport.h"

// The one out-of-line member keeps the class's virtual table in this file.
SCenterPlayerTransport::~SCenterPlayerTransport() = default;
