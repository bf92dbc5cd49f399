/*
 * Binds the title table to its path and runs Varify only after a successful tab load.
 */
#include "player/zor_playertitleset.h"

SPlayerTitleSetCreator SPlayerTitleSet::m_Creator("./settings/player/title.txt");

bool SPlayerTitleSet::Reload(const ILogicCfg* old) {
    return STabConfigHelper::Reload(old) && Varify();
}
