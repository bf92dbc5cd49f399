#include "map/zor_instancecleancfg.h"

STabTableCreator<SInstanceCleanCfg> SInstanceCleanCfg::m_Creator("./settings/map/instanceclean.txt");
