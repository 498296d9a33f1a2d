/*
 * Scans floats bound for Bullet and turns the first unacceptable one into a refusal and a console
 * line. Vector, Transform and the two-matrix Query only pack their input into a flat array, then
 * hand it to Values or the array Query, which decide and report. Those two keep a said-once flag,
 * held by the object or by the caller, while Sizes and Mesh keep none and can report on each call.
 */
#include "Engine/Physics/oPhysicGuard.h"

#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Math/oCVec3.h"
#include "Engine/Physics/oIPhysicObject.h"
#include "Engine/Scene/oSTriangleMesh.h"

#include <cstdio>

namespace
{
// The index of the first refused value, or a_uCount.
std::uint32_t GuardFirstRefused(const float* a_pfValues, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (!oIsPhysicPosition(a_pfValues[i]))
            return i;
    // The count doubles as "none refused", so callers compare with it before using the result as
    // an index; a count of 0 is accepted.
    return a_uCount;
}

void GuardSay(const char* a_pWho, const char* a_pWhat, float a_fValue, std::uint32_t a_uIndex)
{
    char acText[256];
    // The bound is spelled out in this text, so it has to be kept in step with
    // oPhysicPositionLimit by hand.
    std::snprintf(acText, sizeof(acText),
                  "Warning: physics refused %s of %s: value %u is %g, not finite or beyond 1e7; Bullet is not "
                  "given it\n",
                  a_pWhat, a_pWho, a_uIndex, static_cast<double>(a_fValue));
    oConsolePrint(acText);
}
} // namespace

bool oSPhysicGuard::Accepts(const float* a_pfValues, std::uint32_t a_uCount)
{
    return GuardFirstRefused(a_pfValues, a_uCount) == a_uCount;
}

bool oSPhysicGuard::Values(oIPhysicObject& a_rObject, const char* a_pWhat, const float* a_pfValues,
                           std::uint32_t a_uCount)
{
    const std::uint32_t uRefused = GuardFirstRefused(a_pfValues, a_uCount);
    if (uRefused == a_uCount)
        return true;
    if (!a_rObject.m_bGuardSaid)
    {
        // One flag serves every setter of the object: after a refused placement, a refused scale
        // still returns false but prints nothing.
        a_rObject.m_bGuardSaid = true;
        const char* pKind = oGetPhysicObjectKindName(static_cast<std::int32_t>(a_rObject.GetKind()));
        GuardSay(pKind ? pKind : "a physic object", a_pWhat, a_pfValues[uRefused], uRefused);
    }
    return false;
}

bool oSPhysicGuard::Query(bool& a_rbSaid, const char* a_pWhat, const float* a_pfValues, std::uint32_t a_uCount)
{
    const std::uint32_t uRefused = GuardFirstRefused(a_pfValues, a_uCount);
    if (uRefused == a_uCount)
        return true;
    if (!a_rbSaid)
    {
        a_rbSaid = true;
        GuardSay("the physics world", a_pWhat, a_pfValues[uRefused], uRefused);
    }
    return false;
}

bool oSPhysicGuard::Query(bool& a_rbSaid, const char* a_pWhat, const oCMatrix4& a_m4Start, const oCMatrix4& a_m4End)
{
    float afValues[24];
    for (int k = 0; k < 2; ++k)
    {
        const float* pf = (k == 0 ? a_m4Start : a_m4End).m_afValues;
        const int aiElements[12] = {0, 1, 2, 4, 5, 6, 8, 9, 10, 12, 13, 14};
        // The start fills 0-11 and the end 12-23, so a reported value 21 (k = 1, e = 9) is the
        // end's element 12, its x translation.
        for (int e = 0; e < 12; ++e)
            afValues[12 * k + e] = pf[aiElements[e]];
    }
    return Query(a_rbSaid, a_pWhat, afValues, 24);
}

bool oSPhysicGuard::Vector(oIPhysicObject& a_rObject, const char* a_pWhat, const oCVec3& a_v3Value)
{
    const float afValues[3] = {a_v3Value.m_fX, a_v3Value.m_fY, a_v3Value.m_fZ};
    return Values(a_rObject, a_pWhat, afValues, 3);
}

bool oSPhysicGuard::Transform(oIPhysicObject& a_rObject, const char* a_pWhat, const oCMatrix4& a_m4Transform)
{
    const float* pf = a_m4Transform.m_afValues;
    // A reported index counts in this packed array: value 9 is matrix element 12.
    const float afValues[12] = {pf[0], pf[1], pf[2], pf[4], pf[5], pf[6], pf[8], pf[9], pf[10], pf[12], pf[13], pf[14]};
    return Values(a_rObject, a_pWhat, afValues, 12);
}

bool oSPhysicGuard::Sizes(const char* a_pKind, float* a_pfSizes, std::uint32_t a_uCount)
{
    const std::uint32_t uRefused = GuardFirstRefused(a_pfSizes, a_uCount);
    if (uRefused == a_uCount)
        return true;
    // Said before the loop below, which overwrites the refused value; sizes {1, NaN, 2} report
    // value 1 and come back as {0, 0, 0}.
    GuardSay(a_pKind, "the sizes (the object is made empty)", a_pfSizes[uRefused], uRefused);
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        a_pfSizes[i] = 0.0f;
    return false;
}

bool oSPhysicGuard::Mesh(const char* a_pOwner, const oSTriangleMesh& a_rMesh, bool a_bSay)
{
    const std::uint32_t uVertices = a_rMesh.GetNbVertices();
    for (std::uint32_t i = 0; i < uVertices; ++i)
    {
        const oCVec3& rv3 = a_rMesh.m_vVertices[i].m_v3Position;
        const float afValues[3] = {rv3.m_fX, rv3.m_fY, rv3.m_fZ};
        const std::uint32_t uRefused = GuardFirstRefused(afValues, 3);
        // The quiet path still refuses the mesh; only the message is dropped.
        if (uRefused != 3 && !a_bSay)
            return false;
        if (uRefused != 3)
        {
            char acWhat[64];
            // The vertex goes in the text and the component in the index: a bad y in vertex 5
            // reads "the mesh's vertex 5", value 1.
            std::snprintf(acWhat, sizeof(acWhat), "the mesh's vertex %u", i);
            GuardSay(a_pOwner, acWhat, afValues[uRefused], uRefused);
            return false;
        }
    }
    return true;
}
