#include "map/zor_maparrange.h"

STabTableCreator<SMapArrange> SMapArrange::m_Creator("./settings/map/maparrange.txt");
