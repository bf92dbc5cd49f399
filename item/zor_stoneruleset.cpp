/*
 * Constructs the rule table's static creator with the file path it serves.
 */
#include "item/zor_stoneruleset.h"

STabTableCreator<SStoneRuleSet> SStoneRuleSet::m_Creator("./settings/item/stonerule.txt");
