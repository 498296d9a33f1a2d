// The start-up hooks of reflection. Registered by static initialisers; the
// library is linked whole into every program, so they are never dropped.

#include "Kernel/Threads/oSInitHook.h"
#include "Common/Reflection/oIBufferMetaClass.h"
#include "Common/Reflection/oMetaLabels.h"
#include "Common/Reflection/oMetaRegistry.h"

namespace
{
oSInitHook s_oCreateClassesHook(&oMetaHookCreateClasses, oMetaHookPriorityCreateClasses);
oSInitHook s_oRegisterMembersHook(&oMetaHookRegisterMembers, oMetaHookPriorityRegisterMembers);
oSInitHook s_oBufferObjectsHook(&oMetaHookBufferObjects, oMetaHookPriorityBufferObjects);
oSInitHook s_oDeriveLabelsHook(&oMetaHookDeriveLabels, oMetaHookPriorityDeriveLabels);
oSInitHook s_oVisitClassTreeHook(&oMetaHookVisitClassTree, oMetaHookPriorityVisitClassTree);
oSInitHook s_oBuildNamesHook(&oMetaHookBuildNames, oMetaHookPriorityBuildNames);
} // namespace
