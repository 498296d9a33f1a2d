/*
 * Reports when the camera view starts or stops shaking. oQ1LogCameraShake asks oQ1CameraShakes for
 * the present state, which searches the modifier tree depth first for a noise modifier in effect,
 * and prints only when the answer differs from the flag the caller keeps.
 */
#include "Game/World/oQ1CameraShakeLog.h"

#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Diagnostics/oConsole.h"
#include "Kernel/Diagnostics/oSLogLevel.h"
#include "Engine/Camera/Objects/Modifiers/oCCameraModifier.h"
#include "Engine/Camera/Objects/Modifiers/oCNoiseCameraModifier.h"
#include "Engine/Camera/Objects/oCCameraSceneContext.h"

#include <cstdio>

namespace
{
// Modifiers may be shared by several parents: the walk is bounded in depth
// and in the nodes it looks at.
constexpr int s_iQ1ShakeDepth = 6;
constexpr int s_iQ1ShakeNodes = 256;

bool Q1NoiseMoves(const oCNoiseCameraModifier& a_r)
{
    const oCVec3& m = a_r.m_v3MoveAmount;
    const oCVec3& r = a_r.m_v3RollAmount;
    return m.m_fX != 0.0f || m.m_fY != 0.0f || m.m_fZ != 0.0f || r.m_fX != 0.0f || r.m_fY != 0.0f ||
           r.m_fZ != 0.0f;
}

bool Q1FindShake(const oCCameraModifier& a_rNode, int a_iDepth, int& a_riLeft)
{
    // The root is depth 0 and its children are tested by that call, so nodes down to seven levels
    // below the root are reached.
    if (a_iDepth > s_iQ1ShakeDepth || a_riLeft <= 0)
        return false;
    oCTVector<oCCameraModifier*> vpChildren;
    a_rNode.GetChildren(vpChildren);
    for (const oCCameraModifier* p : vpChildren)
    {
        if (p == nullptr || --a_riLeft < 0)
            return false;
        // Skips the whole branch, as a child cannot shake the view through an inactive or
        // weightless parent. The negated comparison also rejects a NaN weight.
        if (!p->m_bActive || !(p->m_fWeight > 0.0f))
            continue;
        // The class id match is what makes the static_cast valid.
        if (p->GetClassId() == oCNoiseCameraModifier::ClassId &&
            Q1NoiseMoves(*static_cast<const oCNoiseCameraModifier*>(p)))
            return true;
        if (Q1FindShake(*p, a_iDepth + 1, a_riLeft))
            return true;
    }
    return false;
}
} // namespace

bool oQ1CameraShakes(const oCCameraModifier& a_rRoot)
{
    // One budget shared by all branches, since the walk takes it by reference.
    int iLeft = s_iQ1ShakeNodes;
    return Q1FindShake(a_rRoot, 0, iLeft);
}

void oQ1LogCameraShake(oCCameraSceneContext* a_pContext, bool& a_rbShaking)
{
    // A null context counts as steady, so losing it during a shake prints the steady line.
    const bool bShakes = a_pContext != nullptr && oQ1CameraShakes(a_pContext->GetRootModifier());
    if (bShakes == a_rbShaking)
        return;
    a_rbShaking = bShakes;
    char ac[96];
    std::snprintf(ac, sizeof ac, "%sCamera: the view %s\n", oSLogLevel::GetLabel(oSLogLevel::Info).GetText(),
                  bShakes ? "shakes" : "is steady");
    oConsolePrint(ac);
}
