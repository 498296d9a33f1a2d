/*
 * Passes the base light's meta class to the shared identity registration.
 */
#include "Engine/GameObjects/Bindings/oGameObjectMembers.h"

#include "Engine/GameObjects/Bindings/oGoMemberRegistration.h"

void oRegisterBaseLightGoMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}
