#include "Common/Files/oCGoDelegateArgument.h"

oMETA_CLASS_DEFINE_CONCRETE(oCGoDelegateArgument, oCGoDelegateArgument::ClassId, oCNullClass, oEMetaRoute::Static)
