/*
 * Ties the plain HUD value to its reflection identity, without a base class.
 */
#include "Game/FrontEnd/oCQ1MessageBoxHud.h"

oMETA_CLASS_DEFINE_CONCRETE(oCQ1MessageBoxHud, oCQ1MessageBoxHud::ClassId, oCNullClass, oEMetaRoute::Static)
