#pragma once

// What the effector tests write into effector settings through their
// reflected fields, as the tools do: hostile values by field type, and the
// engine's effector classes below a base.
#include "Common/Reflection/oCKindMetaClass.h"
#include "Common/Reflection/oCVariant.h"
#include "Common/Reflection/oIMetaClass.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Kernel/Containers/oCTVector.h"
#include "Kernel/Math/oCColorRamp.h"
#include "Kernel/Math/oCControlPointCurve.h"
#include "Kernel/Math/oCFloatInterval.h"
#include "Kernel/Math/oCQuaternion.h"
#include "Engine/Vfx/Particles/oI3dParticleEffector.h"

#include <cmath>
#include <cstring>
#include <limits>

// Finite but huge, and not finite.
inline const float g_afHostileFieldValues[] = {1e30f,
                                               -1e30f,
                                               3.4028235e38f,
                                               -3.4028235e38f,
                                               std::numeric_limits<float>::quiet_NaN(),
                                               std::numeric_limits<float>::infinity(),
                                               -std::numeric_limits<float>::infinity()};

// The concrete classes of the tree below a_pBase whose names start with
// a_szPrefix (the engine's kinds; test kinds are named otherwise).
inline oCTVector<oIMetaClass*> oEngineClassesBelow(oIMetaClass* a_pBase, const char* a_szPrefix)
{
    oCTVector<oIMetaClass*> vpAll;
    vpAll.Add(a_pBase);
    for (uint32_t i = 0; i < vpAll.Count(); ++i)
        for (oCKindMetaClass* pDerived : vpAll[i]->GetDerivedClasses())
            if (!vpAll.Find(static_cast<oIMetaClass*>(pDerived)))
                vpAll.Add(pDerived);
    oCTVector<oIMetaClass*> vpEngine;
    for (oIMetaClass* p : vpAll)
        if ((p->GetFlags() & 0xC0u) == 0 && std::strncmp(p->GetNameText(), a_szPrefix, std::strlen(a_szPrefix)) == 0)
            vpEngine.Add(p);
    return vpEngine;
}

// a_rValue set to a value of the field's type made of a_f: a vector, colour
// or quaternion of a_f and -a_f, a curve or ramp flat at a_f. False for a
// type the effectors' fields do not hold as numbers.
inline bool HostileValueOfType(oIMetaType* a_pType, float a_f, oCVariant& a_rValue)
{
    if (a_pType == oGetValueMetaType<float>())
        a_rValue.SetCopyOf(a_f);
    else if (a_pType == oGetValueMetaType<oCVec3>())
        a_rValue.SetCopyOf(oCVec3(a_f, -a_f, a_f));
    else if (a_pType == oGetValueMetaType<oCQuaternion>())
        a_rValue.SetCopyOf(oCQuaternion(a_f, -a_f, a_f, a_f));
    else if (a_pType == oGetValueMetaType<oCColor>())
        a_rValue.SetCopyOf(oCColor(a_f, -a_f, a_f, a_f));
    else if (a_pType == oGetValueMetaType<oCFloatInterval>())
        a_rValue.SetCopyOf(oCFloatInterval(-a_f, a_f));
    else if (a_pType == oGetValueMetaType<oCControlPointCurve>())
    {
        oCControlPointCurve oCurve;
        oI3dParticleEffectorSetting::SetFlatCurve(oCurve, a_f);
        a_rValue.SetCopyOf(oCurve);
    }
    else if (a_pType == oGetValueMetaType<oCColorRamp>())
    {
        oCColorRamp oRamp;
        oRamp.SetRange(0.0f, 1.0f);
        oRamp.SetKey(0.0f, oCColor(a_f, a_f, -a_f, a_f));
        oRamp.SetKey(1.0f, oCColor(-a_f, a_f, a_f, a_f));
        a_rValue.SetCopyOf(oRamp);
    }
    else
        return false;
    return true;
}
