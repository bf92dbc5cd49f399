#include "map/zor_instancechoice.h"

STabTableCreator<SInstanceChoice> SInstanceChoice::m_Creator("./settings/map/instancechoice.txt");
