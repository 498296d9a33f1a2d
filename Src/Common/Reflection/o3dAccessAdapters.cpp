/*
 * Supplies the pick adapter that refuses every pick, and the lookups that turn a class and an
 * aspect into a gizmo access. The four lookups share one template, which uses the interface's own
 * meta class as the search key.
 */
#include "Common/Reflection/o3dAccessAdapters.h"

#include <limits>

std::int32_t oCNoPick3dAdapter::PickSegment(const oS3dAccessTarget&, const oCVec3&, const oCVec3&, float&)
{
    return NothingToPick;
}

std::int32_t oCNoPick3dAdapter::PickRect(const oS3dAccessTarget&, const oSPickRect&, const oSPickView&, bool)
{
    return NothingToPick;
}

bool oCNoPick3dAdapter::GetPickBox(const oS3dAccessTarget&, oSPickBox& a_rBox)
{
    constexpr float fMax = std::numeric_limits<float>::max();
    // Minimum above maximum on every axis marks the box as empty; a zero box would instead be a
    // point at the origin. The transform is left as the caller set it.
    a_rBox.m_b3Box.m_v3Min.SetAll(fMax);
    a_rBox.m_b3Box.m_v3Max.SetAll(-fMax);
    return false;
}

namespace
{
template<class I>
I* o3dAdapterFindAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect)
{
    // A null class is answered with null here, so callers need not test it first.
    if (!a_pClass)
        return nullptr;
    return oGetAdapterAccess<I>(a_pClass->FindAdapter(I::GetStaticMetaClass(), a_pAspect, true));
}
} // namespace

oIPick3dAccess* oFindPick3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect)
{
    return o3dAdapterFindAccess<oIPick3dAccess>(a_pClass, a_pAspect);
}

oIDraw3dAccess* oFindDraw3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect)
{
    return o3dAdapterFindAccess<oIDraw3dAccess>(a_pClass, a_pAspect);
}

oIMove3dAccess* oFindMove3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect)
{
    return o3dAdapterFindAccess<oIMove3dAccess>(a_pClass, a_pAspect);
}

oIRotate3dAccess* oFindRotate3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect)
{
    return o3dAdapterFindAccess<oIRotate3dAccess>(a_pClass, a_pAspect);
}
