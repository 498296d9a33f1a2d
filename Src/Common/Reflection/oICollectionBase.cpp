#include "Common/Reflection/oICollectionBase.h"

#include "Common/Reflection/oCMetaClass.h"
#include "Common/Reflection/oMetaAlloc.h"
#include "Common/Reflection/oMetaRegistry.h"

namespace
{
constinit std::uintptr_t s_uCollectionBase = ~static_cast<std::uintptr_t>(0);

const struct oSCollectionBaseQueueEntry
{
    oSCollectionBaseQueueEntry() { oQueueMetaClassCreation(&oCreateCollectionBaseMetaClass); }
} s_oQueueEntry;
} // namespace

void oCreateCollectionBaseMetaClass()
{
    oEnsureMetaRegistries();
    if (oIMetaClass* pFound = oFindMetaClassById(oCollectionBaseClassId))
    {
        s_uCollectionBase = reinterpret_cast<std::uintptr_t>(pFound);
        return;
    }
    oCMetaClass* pClass = oMetaNew<oCMetaClass>();
    s_uCollectionBase = reinterpret_cast<std::uintptr_t>(static_cast<oIMetaClass*>(pClass));
    pClass->SetName("oICollectionBase");
    pClass->SetId(oCollectionBaseClassId);
    pClass->SetLabel("Collection");
    oRegisterMetaClass(pClass, nullptr);
    oCompleteLateMetaClass(pClass, nullptr);
}

oIMetaClass* oGetCollectionBaseMetaClass()
{
    return reinterpret_cast<oIMetaClass*>(s_uCollectionBase);
}
