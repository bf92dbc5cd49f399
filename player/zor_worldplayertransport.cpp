#include "player/zor_worldplayertransport.h"

// The one out-of-line member keeps the class's virtual table in this file.
SWorldPlayerTransport::~SWorldPlayerTransport() = default;
