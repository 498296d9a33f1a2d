/*
 * Applies the class's table row to its meta class, adding no members.
 */
#include "Engine/World/GameObjects/Bindings/oGameObjectMembers.h"

#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

void oRegisterBaseLightGoMembers(oCMetaClass* a_pClass)
{
    oRegisterGoClassIdentity(a_pClass);
}
