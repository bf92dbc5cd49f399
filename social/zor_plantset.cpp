/*
 * Defines the creator that ties SPlantSet to its table file.
 */
#include "social/zor_plantset.h"

STabTableCreator<SPlantSet> SPlantSet::m_Creator("./settings/player/plant.txt");
