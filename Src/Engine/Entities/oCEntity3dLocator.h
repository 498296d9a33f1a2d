#pragma once

#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntity3dNodeCpntLocatorSettings.h"
#include "Engine/Entities/oCEntity3dTransformPicker.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"

#include <cstdint>
#include <memory>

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
    // Field by field; the copy's listeners report to the copy.
    oCEntity3dLocator(const oCEntity3dLocator& a_rOther);
    oCEntity3dLocator& operator=(const oCEntity3dLocator&) = delete;
    // Leaves the outputs its listeners follow.
    ~oCEntity3dLocator() { Reset(); }

    // The modes are taken from the settings here, like the references.
    void Bind(const oCEntity* a_pEntity, const oCEntity3dLocatorSettings* a_pSettings);
    // References cleared, listeners detached, settings forgotten.
    void Reset();
    bool IsBound() const { return m_pListeners != nullptr; }

    // The located world transform: the position reference's world matrix,
    // then the orientation, position and scale overrides in that order, then
    // (a_bApplyLocal) the local transform expressed in the located frame.
    // Unbound: the identity (the local transform when asked for).
    void ApplyTransform(oCMatrix4& a_rm4Out, bool a_bApplyLocal = true) const;
    // The translation of ApplyTransform.
    oCVec3 GetWorldPosition() const;

private:
    // ApplyTransform of a bound locator with a bone or named locator, an
    // orientation or a scale override: apart, so that the common placement
    // keeps a small frame.
    [[gnu::noinline]] void ApplyOverrides(oCMatrix4& a_rm4Out, bool a_bApplyLocal) const;
    static void OnPositionChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnOrientationChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnScaleChanged(void* a_pThis, const oCEntityValueUnion& a_rValue);
    static void OnLocalChanged(void* a_pThis, const oCMatrix4& a_rm4);
    void SetLocal(const oCMatrix4& a_rm4);
    oCMatrix4 GetLocal() const;
    // Handlers on this locator, and the values as the listeners hold them.
    void Follow();

    // The listeners of a bound locator, made by Bind and freed by Reset:
    // they are large, and ApplyTransform reads only what they delivered, so
    // the locator itself stays small for the many components placing
    // through one each frame. The orientation's reference and value and the
    // scale value, which only their own override modes read, live here too.
    struct oSListeners
    {
        oCEntityCpntValueListener m_oPosition;
        oCEntityCpntValueListener m_oOrientation;
        oCEntityCpntValueListener m_oScale;
        oCEntity3dTransformListener m_oTransform;
        oSEntity3dNodeRef m_oOrientationRef;
        oCVec3 m_v3Orientation{0.0f, 0.0f, 1.0f};
        float m_fScale = 1.0f;
        // The whole position reference (the locator keeps its node).
        oSEntity3dNodeRef m_oPositionRef;
        const oCEntity3dLocatorSettings* m_pSettings = nullptr;
    };
    // A mode as stored here: one byte, 0xFF for a value no mode has.
    template <class E> static std::uint8_t SmallMode(E a_eMode)
    {
        return std::uint32_t(a_eMode) < 0xFFu ? std::uint8_t(a_eMode) : std::uint8_t(0xFF);
    }

    // What ApplyTransform reads, side by side in few bytes (locators are
    // many and placed every frame): the local transform, the position
    // reference's node (with a bone or a named locator the block's whole
    // reference is evaluated instead, m_bPositionInner), the values the
    // listeners last delivered and the modes: 80 bytes. Bound exactly while
    // the block exists.
    // The local transform's four rows without their w, which is 0, 0, 0, 1
    // in every matrix the transform listener builds (rows 0-2 the scaled
    // rotation, row 3 the position); the identity before any Bind.
    float m_afLocal[12] = {1, 0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0};
    oI3dGraphNode* m_pPositionNode = nullptr;
    oCVec3 m_v3Position;
    std::uint8_t m_u8PositionMode = 0;
    std::uint8_t m_u8OrientationMode = 0;
    std::uint8_t m_u8ScaleMode = 0;
    bool m_bPositionInner = false;
    std::unique_ptr<oSListeners> m_pListeners;
};
