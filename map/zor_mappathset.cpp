#include "map/zor_mappathset.h"

STabTableCreator<SMapPathSet> SMapPathSet::m_Creator("./settings/map/pathset.txt");
