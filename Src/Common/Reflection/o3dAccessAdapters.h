#pragma once

#include "Common/Reflection/oIDraw3dAccess.h"
#include "Common/Reflection/oIPick3dAccess.h"
#include "Common/Reflection/oITMetaAdapterImpl.h"
#include "Common/Reflection/oITransform3dAccess.h"

// Adapters that are their own 3D gizmo access: a class registers one under
// an aspect (oCMetaClass::AddAdapter), and the gizmo front end finds it by
// the interface's meta class and that aspect. The adapter knows its aspect
// (m_pAspect).

using oIPick3dAdapterImpl = oITMetaAdapterImpl<oIPick3dAccess, oIPick3dAccess>;
using oIDraw3dAdapterImpl = oITMetaAdapterImpl<oIDraw3dAccess, oIDraw3dAccess>;

// Move and rotate adapter bases: the operation stays to implement.
class oIMove3dAdapterImpl : public oITMetaAdapterImpl<oIMove3dAccess, oIMove3dAccess>
{
};

class oIRotate3dAdapterImpl : public oITMetaAdapterImpl<oIRotate3dAccess, oIRotate3dAccess>
{
};

// Makes a class unpickable: the box is empty and both tests answer "nothing
// to pick" at once.
class oCNoPick3dAdapter : public oIPick3dAdapterImpl
{
public:
    std::int32_t PickSegment(const oS3dAccessTarget& a_rTarget, const oCVec3& a_v3Start, const oCVec3& a_v3End,
                             float& a_rfFraction) override;
    std::int32_t PickRect(const oS3dAccessTarget& a_rTarget, const oSPickRect& a_rRect, const oSPickView& a_rView,
                          bool a_bWhole) override;
    bool GetPickBox(const oS3dAccessTarget& a_rTarget, oSPickBox& a_rBox) override;
};

// The pick, move or rotate access of a_pClass's adapter under a_pAspect
// (the class's bases included); null when there is none.
oIPick3dAccess* oFindPick3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect);
oIDraw3dAccess* oFindDraw3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect);
oIMove3dAccess* oFindMove3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect);
oIRotate3dAccess* oFindRotate3dAccess(oIMetaClass* a_pClass, oIMetaAspect* a_pAspect);
