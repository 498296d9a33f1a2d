#include "Common/Reflection/oCTVectorMetaClass.h"

#include "Common/Reflection/oCTStringMetaClass.h"

// The collections of the element types the reflection library describes
// itself; the other element types' collections come with their subsystems.
oMETA_COLLECTION_DEFINE(float)
oMETA_COLLECTION_DEFINE(oCTString<char>)
