/*
 * Defines the value description table's static creator with its settings path.
 */
#include "task/zor_taskval.h"

STaskValCreator STaskVal::m_Creator("./settings/dummy/taskvaldesc.txt");
