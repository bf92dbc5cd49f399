#include "task/zor_taskval.h"

STabTableCreator<STaskVal> STaskVal::m_Creator("./settings/dummy/taskvaldesc.txt");
