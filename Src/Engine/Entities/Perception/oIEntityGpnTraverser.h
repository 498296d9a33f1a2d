#pragma once

#include "Common/Files/oISerializable.h"
#include "Kernel/Containers/oSContainerElement.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Engine/Entities/Perception/oIGpnTraverser.h"
#include "Engine/Entities/oCEntity3dLocator.h"
#include "Engine/Entities/oCEntity3dLocatorSettings.h"
#include "Engine/Entities/oCEntityCpntValueListener.h"
#include "Engine/Entities/oCEntityCpntValuePicker.h"

#include <cstdint>
#include <memory>

class oCEntity;
class oCEntityGpnTraverserCommonSettings;
class oIDebugDrawer;
class oIEntityCpntSettings;
class oIEntityGpnTraverser;

// The stored part every entity GPN traverser shares (class 0x10999499,
// "Gpn Traverser", 1.3, abstract), by position: the enabled picker (Bool
// true; a 1.0 file's default is forced to true), whether node radii are
// left out of the distance tests, then the origin locator. Files of 1.0 to
// 1.2 stored the origin as a value picker and (1.2 only) a node-component
// locator instead, converted into the locator. Older files name it
// "oIGpnDetectorTraverserSettings".
class oIEntityGpnTraverserSettings : public oISerializable
{
    oMETA_CLASS_DECLARE(oIEntityGpnTraverserSettings);

public:
    static constexpr std::uint32_t ClassId = 0x10999499;
    static constexpr std::uint16_t VersionMinor = 3;
    // The most value pickers a kind holds.
    static constexpr std::uint32_t MaxKindPickers = 3;

    oMETA_CLASS_VIRTUALS()
    static void RegisterMembers(oCMetaClass* a_pClass);

    oIEntityGpnTraverserSettings();
    oIEntityGpnTraverserSettings(const oIEntityGpnTraverserSettings& a_rOther);
    oIEntityGpnTraverserSettings& operator=(const oIEntityGpnTraverserSettings&) = delete;

    bool Serialize(oISerializer& a_rSerializer) override;
    bool FixupClassName(oSClassRenameContext& a_rContext) override;
    // The owning component settings own the enabled picker, the locator and
    // every kind picker; the kinds but In Box make their pickers' defaults
    // Float.
    virtual void SetOwner(oIEntityCpntSettings* a_pOwner);
    virtual void ResolveRefs();
    virtual void ReleaseRefs();
    // A new runtime traverser of the kind, bound; the caller owns it.
    virtual oIEntityGpnTraverser* CreateTraverser(oCEntity* a_pEntity,
                                                  const oCEntityGpnTraverserCommonSettings* a_pCommon) const = 0;

    // The kind's pickers in the order of its members.
    virtual std::uint32_t GetKindPickerCount() const = 0;
    virtual oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) = 0;
    const oCEntityCpntValuePicker& GetKindPicker(std::uint32_t a_uIndex) const
    {
        return const_cast<oIEntityGpnTraverserSettings*>(this)->GetKindPicker(a_uIndex);
    }

    // The origin of older files: the node part becomes the locator's
    // position reference and, when the value names an output, the value
    // becomes the position source (world position mode).
    void ConvertLegacyOrigin(const oCEntity3dNodeCpntLocatorSettings& a_rNode, const oCEntityCpntValuePicker& a_rValue);
    // The facing of older files: the node part becomes the orientation
    // reference (locator orientation mode) or, when the value names an
    // output, the value becomes the facing (world-at mode).
    void ConvertLegacyFacing(const oCEntity3dNodeCpntLocatorSettings& a_rNode, const oCEntityCpntValuePicker& a_rValue);

    oCEntityCpntValuePicker m_oEnabled;
    bool m_bIgnoreGpnRadius = false;
    oCEntity3dLocatorSettings m_oLocator;

protected:
    // Kinds whose 1.0 files carry a facing after their pickers read it here.
    bool SerializeLegacyFacing(oISerializer& a_rSerializer, std::uint32_t a_uKindClassId);
    // Whether the pickers' defaults become Float with the owner.
    virtual bool HasFloatPickers() const { return true; }
};
oCONTAINER_OBJECT_POINTER(oIEntityGpnTraverserSettings);

// A traverser bound to one spawned entity: it owns its engine traverser and
// feeds it, at each Prepare, with the origin of its locator and the
// current values of its pickers. The owner fills the node callback, which
// the engine traverser asks about its candidates.
class oIEntityGpnTraverser
{
public:
    using oFnNode = bool (*)(void* a_pContext, oSGpnNode* a_pNode);
    static constexpr float FullCircleAngle = 6.2821856f;

    explicit oIEntityGpnTraverser(oIGpnTraverser* a_pEngine);
    oIEntityGpnTraverser(const oIEntityGpnTraverser&) = delete;
    oIEntityGpnTraverser& operator=(const oIEntityGpnTraverser&) = delete;
    virtual ~oIEntityGpnTraverser();

    virtual void Bind(oCEntity* a_pEntity, const oCEntityGpnTraverserCommonSettings* a_pCommon,
                      const oIEntityGpnTraverserSettings* a_pSettings);
    virtual void Unbind();
    // Copies the origin and the dimensions into the engine traverser; false
    // when the query cannot be formed.
    virtual bool Prepare() = 0;
    // The query's shape at the origin moved by the offset; light grey when
    // disabled.
    virtual void DebugDraw(oIDebugDrawer& a_rDrawer, const oCColor& a_cColor, float a_fOffsetX, float a_fOffsetY,
                           float a_fOffsetZ) = 0;

    void SetNodeCallback(void* a_pContext, oFnNode a_pfn)
    {
        m_pNodeContext = a_pContext;
        m_pfnNode = a_pfn;
    }
    bool IsEnabled() const { return m_oEnabledListener.GetBool(); }
    bool UsesHeightRange() const { return m_oHeightListener.GetBool(); }
    oIGpnTraverser& GetEngineTraverser() const { return *m_pEngine; }
    const oCEntity3dLocator& GetLocator() const { return m_oLocator; }
    // The origin frame: the locator's located world transform.
    void GetOriginTransform(oCMatrix4& a_rm4Out) const { m_oLocator.ApplyTransform(a_rm4Out, true); }
    float GetKindValue(std::uint32_t a_uIndex) const { return m_aoKindListeners[a_uIndex].GetFloat(); }

protected:
    // The position and the height range of the common part.
    void PrepareCommon(const oCMatrix4& a_rm4Origin);
    // The drawing colour: the given one, or light grey when disabled.
    oCColor DrawColour(const oCColor& a_cColor) const;
    // A circle, or the arc of the angle around the facing, in the
    // horizontal plane.
    static void DrawArcOrCircle(oIDebugDrawer& a_rDrawer, const oCVec3& a_v3Centre, const oCVec3& a_v3Facing,
                                const oCColor& a_cColor, float a_fRadius, float a_fAngle);

    std::unique_ptr<oIGpnTraverser> m_pEngine;
    oCEntity* m_pEntity = nullptr;
    const oCEntityGpnTraverserCommonSettings* m_pCommon = nullptr;
    const oIEntityGpnTraverserSettings* m_pSettings = nullptr;

private:
    static bool OnCandidate(void* a_pThis, oSGpnNode* a_pNode);

    void* m_pNodeContext = nullptr;
    oFnNode m_pfnNode = nullptr;
    oCEntity3dLocator m_oLocator;
    oCEntityCpntValueListener m_oEnabledListener;
    oCEntityCpntValueListener m_oHeightListener;
    oCEntityCpntValueListener m_aoKindListeners[oIEntityGpnTraverserSettings::MaxKindPickers];
};
