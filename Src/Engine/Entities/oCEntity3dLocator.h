#pragma once

#include "Common/Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntity3dTransformPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"

class oCEntity;

// A component's locator at run time: bound to its settings when the entity
// spawns, it keeps the references it resolved then (components added or
// renamed later are seen at the next Bind) while its values follow the
// picked outputs. Must not move while bound (its listeners are subscribed).
class oCEntity3dLocator
{
public:
    // Overrides below it (zero and negative included) are raised to it.
    static constexpr float MinScale = 0.01f;

    oCEntity3dLocator() = default;
    oCEntity3dLocator(const oCEntity3dLocator&) = default;
    // Leaves the outputs its listeners follow.
    virtual ~oCEntity3dLocator() { Reset(); }

    void Bind(const oCEntity* a_pEntity, const oCEntity3dLocatorSettings* a_pSettings);
    // References cleared, listeners detached, settings forgotten.
    void Reset();
    bool IsBound() const { return m_pSettings != nullptr; }

    // The located world transform: the position reference's world matrix,
    // then the orientation, position and scale overrides in that order, then
    // (a_bApplyLocal) the local transform expressed in the located frame.
    // Unbound: the identity (the local transform when asked for).
    void ApplyTransform(oCMatrix4& a_rm4Out, bool a_bApplyLocal = true) const;
    // The translation of ApplyTransform.
    oCVec3 GetWorldPosition() const;

private:
    const oCEntity3dLocatorSettings* m_pSettings = nullptr;
    oSEntity3dNodeRef m_oPositionRef;
    oCEntityCpntValueListener m_oPositionListener;
    oSEntity3dNodeRef m_oOrientationRef;
    oCEntityCpntValueListener m_oOrientationListener;
    oCEntityCpntValueListener m_oScaleListener;
    oCEntity3dTransformListener m_oTransformListener;
};
