/*
 * Gives the input test object its reflected class identity and nothing more.
 */
#include "Engine/Input/Module/oCInputTestGo.h"

oMETA_CLASS_DEFINE_CONCRETE(oCInputTestGo, oCInputTestGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)
