/*
 * Supplies the value operations that need no template: one does nothing, two abort.
 */
#include "Common/Reflection/oMetaValueOps.h"

void oMetaDoNothing(void*)
{
}

void* oMetaNeverRunConstruct(void*)
{
    oMetaNeverRun("construct of an abstract class");
}

void oMetaNeverRunCopyConstruct(void*, const void*)
{
    oMetaNeverRun("copy of an abstract class");
}
