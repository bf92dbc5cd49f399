#include "player/zor_playertitleset.h"

STabTableCreator<SPlayerTitleSet> SPlayerTitleSet::m_Creator("./settings/player/title.txt");
