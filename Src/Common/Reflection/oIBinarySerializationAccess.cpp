#include "Common/Reflection/oIBinarySerializationAccess.h"

oMETA_CLASS_DEFINE_ABSTRACT(oIBinarySerializationAccess, 1856088, oCNullClass, oEMetaRoute::Virtual)
