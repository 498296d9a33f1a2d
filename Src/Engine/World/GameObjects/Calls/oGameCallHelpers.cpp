/*
 * Finds the target of a call's pointer on demand and picks the object that a call's check messages
 * concern.
 */
#include "Engine/World/GameObjects/Calls/oGameCallHelpers.h"

#include "Engine/World/GameObjects/Calls/oCGameCallSignal.h"
#include "Engine/World/GameObjects/Calls/oIGameCall.h"
#include "Engine/World/GameObjects/oCGameObject.h"

oCGameObject* oResolveCallPointer(oIGoPtr& a_rPointer)
{
    // Linking can still find nothing, so callers must be ready for null.
    if (!a_rPointer.GetTarget() && a_rPointer.IsSet() && a_rPointer.GetOwner())
        a_rPointer.Link(oEGoPtrLinkReason::Link);
    return a_rPointer.GetTarget();
}

oCGameObject* oCallCheckObject(const oIGameCall& a_rCall, oCGameObject* a_pObject)
{
    if (a_pObject || !a_rCall.GetSignal())
        return a_pObject;
    // The signal's owner is a pointer owner, which need not be a game object, hence the checked
    // cast.
    return dynamic_cast<oCGameObject*>(a_rCall.GetSignal()->GetOwner());
}
