#include "Common/Reflection/oCTVectorMetaClass.h"

// The collections of the built-in element types.
oMETA_COLLECTION_DEFINE(float)
