// The script methods every game object offers (registered with the game
// object's members): name, position, distance and proximity to a target,
// turning and moving towards it, forcing and translating the position,
// orientation and level. A target is a 3-vector (a position, no rotation)
// or a game object (its world position and rotation); anything else makes
// the method fail.
#include "Engine/World/GameObjects/oCGameObject.h"

#include "Kernel/Math/oCQuaternion.h"
#include "Kernel/Math/oCVec4.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"
#include "Engine/Resources/oCTResourcePtr.h"
#include "Engine/Resources/oIResource.h"

#include <cmath>
#include <new>

namespace
{
// Installed by the render resources; constant-initialised, so a static
// initialiser of theirs may install it before this file's run.
constinit oFnEditorIconLookup s_pfnGoEditorIconLookup = nullptr;

// Below this squared length a direction is too short to turn or move along.
constexpr float oGoScriptShortDirection = 3e-6f;
// At or below this squared distance the target is reached.
constexpr float oGoScriptReached = 1e-24f;

// The rotation that looks along a direction, up fixed.
oCQuaternion oGoScriptLookAlong(const oCVec3& a_rv3Direction)
{
    // The direction is passed on unnormalised. Both callers let through only directions whose
    // squared length is above oGoScriptShortDirection, so a zero vector never gets here.
    oCQuaternion qRotation;
    qRotation.SetFromDirectionAndUp(a_rv3Direction, oCVec3(0.0f, 1.0f, 0.0f));
    return qRotation;
}
} // namespace

// Writes its outputs only when it returns true; on false the position and the rotation keep what
// the caller had in them. The rotation pointer may be null, and the position-only callers below
// leave it out.
bool oGetGoScriptTarget(const oCVariant& a_rTarget, oCVec3& a_rv3Position, oCQuaternion* a_pqRotation)
{
    oIMetaType* pType = a_rTarget.GetType();
    // Has to come before the type tests and As: an empty variant has nothing to read, and pType is
    // dereferenced further down.
    if (!a_rTarget.HasValue() || !pType)
        return false;
    // A vector must match the type exactly, while the object test below uses IsKindOf, so classes
    // derived from oCGameObject are targets too.
    if (pType == oGetValueMetaType<oCVec3>())
    {
        a_rv3Position = a_rTarget.As<oCVec3>();
        // A bare position carries no rotation, so a caller that asks for one gets a
        // default-constructed quaternion instead of a stale value.
        if (a_pqRotation)
            *a_pqRotation = oCQuaternion();
        return true;
    }
    if (!pType->IsKindOf(oCGameObject::GetStaticMetaClass()))
        return false;
    const oCGameObject& rObject = a_rTarget.As<oCGameObject>();
    a_rv3Position = rObject.GetWorldPosition();
    if (a_pqRotation)
        *a_pqRotation = rObject.GetWorldRotation();
    return true;
}

oCString oCGameObject::Sc_GetGoName() const
{
    return m_sName;
}

const oCVec3& oCGameObject::GetPos() const
{
    return GetPosition();
}

// Measures between world positions. An unusable target gives -1, which no real distance can be, so
// a caller must test for a negative result before comparing.
float oCGameObject::Sc_GetDistanceTo(const oCVariant& a_rTarget) const
{
    oCVec3 v3Target;
    if (!oGetGoScriptTarget(a_rTarget, v3Target))
        return -1.0f;
    return oCVec3::Distance(GetWorldPosition(), v3Target);
}

bool oCGameObject::Sc_GetProximity(const oCVariant& a_rTarget, float a_fDistance) const
{
    oCVec3 v3Target;
    // The target is resolved first; when that fails, && skips the distance test and v3Target is
    // never read.
    return oGetGoScriptTarget(a_rTarget, v3Target) && oCVec3::IsWithinDistance(GetWorldPosition(), v3Target, a_fDistance);
}

void oCGameObject::Sc_LookTowards(const oCVariant& a_rTarget)
{
    oCVec3 v3Target;
    if (!oGetGoScriptTarget(a_rTarget, v3Target))
        return;
    const oCVec3 v3Direction = v3Target - GetWorldPosition();
    // The limit applies to the squared length, so it stands for about 0.0017 units. A target 0.001
    // away gives 1e-6 and leaves the rotation alone; one 0.002 away gives 4e-6 and turns the
    // object.
    if (v3Direction.SquaredLength() > oGoScriptShortDirection)
        SetWorldRotation(oGoScriptLookAlong(v3Direction));
}

// Moves by speed times the scene's frame time, so it covers one frame per call and needs a scene.
// With speed 2 and a frame of 0.5 the step is 1; a target 4 away along X gives the factor 1/4, and
// the object moves 1 unit.
void oCGameObject::Sc_MoveTowards(const oCVariant& a_rTarget, float a_fSpeed)
{
    oCVec3 v3Target;
    if (!GetScene() || !oGetGoScriptTarget(a_rTarget, v3Target))
        return;
    const oCVec3 v3Position = GetWorldPosition();
    const oCVec3 v3Delta = v3Target - v3Position;
    const float fSquared = v3Delta.SquaredLength();
    const float fStep = a_fSpeed * GetScene()->GetGameTime().m_fDelta;
    // A step as long as the distance or longer lands exactly on the target instead of passing it.
    // The first test also keeps a zero distance away from the division below, even when a negative
    // speed makes the step smaller than the distance.
    if (fSquared <= oGoScriptReached || fStep >= std::sqrt(fSquared))
    {
        SetWorldPosition(v3Target);
        return;
    }
    SetWorldPosition(v3Position + v3Delta * (fStep / std::sqrt(fSquared)));
}

void oCGameObject::Sc_ForcePosition(const oCVariant& a_rTarget)
{
    oCVec3 v3Target;
    if (oGetGoScriptTarget(a_rTarget, v3Target))
        SetWorldPosition(v3Target);
}

// Only the direction of the vector counts, not its length. For (0, 0, 10), speed 3 and a frame of
// 0.5, the step is 1.5 and the factor 1.5 / 10, so the object moves 1.5 along Z.
void oCGameObject::Sc_TranslatePosition(const oCVec3& a_rv3Direction, float a_fSpeed)
{
    const float fSquared = a_rv3Direction.SquaredLength();
    // Written as a negated "greater than" so that a NaN length also returns here, which a plain
    // "less or equal" would let through.
    if (!GetScene() || !(fSquared > oGoScriptShortDirection) || a_fSpeed == 0.0f)
        return;
    const float fStep = a_fSpeed * GetScene()->GetGameTime().m_fDelta;
    SetWorldPosition(GetWorldPosition() + a_rv3Direction * (fStep / std::sqrt(fSquared)));
}

// Takes a direction, not a point: unlike Sc_LookTowards, the object's own position plays no part.
// A direction too short to use leaves the rotation as it was.
void oCGameObject::Sc_SetOrientation(const oCVec3& a_rv3Direction)
{
    if (a_rv3Direction.SquaredLength() > oGoScriptShortDirection)
        SetWorldRotation(oGoScriptLookAlong(a_rv3Direction));
}

oCGameLevel* oCGameObject::Sc_GetLevel() const
{
    return GetLevel();
}

void oCGameObject::RegisterScriptMethods()
{
    using C = oCGameObject;
    // The const methods are registered on const C, those that change the object on plain C.
    // Argument names follow the method pointer in parameter order.
    oCreateMetaMethod<const C, oCString>(0, "Sc_GetGoName", &C::Sc_GetGoName)->SetLabel(oSStringRef("Get object name"));
    oCreateMetaMethod<const C, const oCVec3&>(0, "GetPos", &C::GetPos)->SetLabel(oSStringRef("Get object position"));
    oCreateMetaMethod<const C, float, const oCVariant&>(0, "Sc_GetDistanceTo", &C::Sc_GetDistanceTo, "Target");
    oCreateMetaMethod<const C, bool, const oCVariant&, float>(0, "Sc_GetProximity", &C::Sc_GetProximity, "Target",
                                                                "Distance");
    oCreateMetaMethod<C, void, const oCVariant&>(0, "Sc_LookTowards", &C::Sc_LookTowards, "Target");
    oCreateMetaMethod<C, void, const oCVariant&, float>(0, "Sc_MoveTowards", &C::Sc_MoveTowards, "Target", "Speed");
    oCreateMetaMethod<C, void, const oCVariant&>(0, "Sc_ForcePosition", &C::Sc_ForcePosition, "Target");
    auto* pTranslate = oCreateMetaMethod<C, void, const oCVec3&, float>(0, "Sc_TranslatePosition",
                                                                        &C::Sc_TranslatePosition, "Direction", "Speed");
    pTranslate->GetArgument(0).SetLabel(oSStringRef("Movement direction, not a position"));
    oCreateMetaMethod<C, void, const oCVec3&>(0, "Sc_SetOrientation", &C::Sc_SetOrientation, "Direction vector");
    oCreateMetaMethod<const C, oCGameLevel*>(0, "Sc_GetLevel", &C::Sc_GetLevel)
        ->GetReturn()
        .SetLabel(oSStringRef("An instance of oCGameLevel"));
}

// Builds a default object in storage the caller provides. The second parameter is ignored, so
// nothing is copied from a source object; a null destination does nothing.
void oCGameObject::ConstructInPlace(void* a_pDestination, const void*)
{
    if (a_pDestination)
        ::new (a_pDestination) oCGameObject();
}

// Hands back the lookup it replaces, so a caller can put it back later. Installing null switches
// the lookup off.
oFnEditorIconLookup oSetEditorIconLookup(oFnEditorIconLookup a_pfnLookup)
{
    const oFnEditorIconLookup pfnPrevious = s_pfnGoEditorIconLookup;
    s_pfnGoEditorIconLookup = a_pfnLookup;
    return pfnPrevious;
}

void oCGameObject::GetEditorIcon(oCTResourcePtr<oIResource>& a_rImage, oCVec4& a_rv4Rect) const
{
    a_rv4Rect = oCVec4(0.0f, 0.0f, 1.0f, 1.0f);
    // The lookup fills a local pointer, so a_rImage changes only on success and otherwise keeps
    // the caller's image. The rectangle is set to the full 0 to 1 range in either case.
    oCTResourcePtr<oIResource> pFound;
    if (s_pfnGoEditorIconLookup && s_pfnGoEditorIconLookup(GetMetaClass(), pFound))
        a_rImage = pFound;
}
