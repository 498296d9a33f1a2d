/*
 * Registers this window class and its id with the meta system.
 */
#include "Engine/UiToolkit/oCUIBasicMemStatWindow.h"

oMETA_CLASS_DEFINE_CONCRETE(oCUIBasicMemStatWindow, oCUIBasicMemStatWindow::kuClassId, oCUIWindow,
                            oEMetaRoute::Virtual)
