/*
 * Defines the app table's creator with its settings path.
 */
#include "task/zor_app.h"

STabTableCreator<SApp> SApp::m_Creator("./settings/task/app.txt");
