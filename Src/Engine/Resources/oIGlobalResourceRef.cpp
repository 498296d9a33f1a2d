/*
 * Walks the process-wide list of global references to bind or shut down each one; a null list
 * leaves nothing to do.
 */
#include "Engine/Resources/oIGlobalResourceRef.h"

void oBindGlobalResourceRefs()
{
    if (oCTNodeList<oIGlobalResourceRef, 0>* pList = oIGlobalResourceRef::GetGlobalList())
        for (oIGlobalResourceRef* pRef : *pList)
            pRef->GetResourceMetaClass();
}

void oShutdownGlobalResourceRefs()
{
    if (oCTNodeList<oIGlobalResourceRef, 0>* pList = oIGlobalResourceRef::GetGlobalList())
        for (oIGlobalResourceRef* pRef : *pList)
            pRef->Shutdown();
}
