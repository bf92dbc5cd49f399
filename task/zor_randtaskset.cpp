#include "task/zor_randtaskset.h"

STabTableCreator<SRandTaskSet> SRandTaskSet::m_Creator("./settings/task/randtask.txt");
