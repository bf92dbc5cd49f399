#include "task/zor_rctaskset.h"

STabTableCreator<SRcTaskSet> SRcTaskSet::m_Creator("./settings/task/recommend.txt");
