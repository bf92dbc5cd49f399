/*
 * Ties the audio table's class to its tab file path.
 */
#include "player/zor_audiocfg.h"

STabTableCreator<SAudioCfg> SAudioCfg::m_Creator("./settings/other/audiocfg.txt");
