/*
 * Defines the houselv table's static creator, bound to its settings path.
 */
#include "social/zor_playerhouselv.h"

STabTableCreator<SPlayerHouseLv> SPlayerHouseLv::m_Creator("./settings/player/houselv.txt");
