#pragma once

#include "Kernel/Containers/oCTNodeList.h"
#include "Kernel/Math/oCBox3.h"
#include "Kernel/Math/oCColor.h"
#include "Kernel/Memory/oCRefCountObject.h"
#include "Kernel/Text/oCTString.h"
#include "Engine/Scene/oCBasic3dGraphNode.h"

#include <cstdint>

// Lights are scene nodes: a light takes its position and orientation from
// its place in the tree, and while it belongs to a graph it sits in that
// graph's list for its kind (the light layers walk those four lists). The
// light classes hold data only; culling, shading and shadows are decided by
// the layers that read them.
//
// Kinds: 0 ambient, 1 directional, 2 spot, 3 omni.
class oC3dLightBase : public oCBasic3dGraphNode
{
    oMETA_CLASS_DECLARE(oC3dLightBase);

public:
    enum : int32_t
    {
        KindAmbient = 0,
        KindDirectional = 1,
        KindSpot = 2,
        KindOmni = 3,
    };

    // Colour, ambient and diffuse intensities.
    static void RegisterMembers(oCMetaClass* a_pClass);

    ~oC3dLightBase() override;
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }

    // True when the filter name is empty or equal to the layer's name.
    bool MatchesLayerFilter(const oCTString<char>& a_rsLayerName) const;
    // Holds one count on the resource (the previous one is released).
    void SetAttachedResource(oCRefCountObject* a_pResource);

    oCColor m_cColor{1.0f, 1.0f, 1.0f, 1.0f};
    float m_fAmbientIntensity = 0.0f;
    float m_fDiffuseIntensity = 1.0f;
    float m_fSpecularPower = 1.0f;
    float m_fSpecularIntensity = 1.0f;
    // Copied into the forward light record; the second is the shadow bias.
    float m_afShadowParams[2] = {0.00001f, 0.0f};
    bool m_bCastsShadows = false;
    // 0 and 1 are shadow depth modes as they are; others take the default.
    uint32_t m_uShadowDepthSetting = 2;
    uint32_t m_uShadowMode = 0;
    uint32_t m_uFurtherSetting = 1;
    oCTString<char> m_sLayerFilter;
    uint8_t m_au8FurtherSettings[4] = {0, 0, 0, 0};
    uint32_t m_auFurtherWords[2] = {0, 0};
    int32_t m_iKind = -1;
    bool m_bFarOverrideEnabled = false;
    float m_fFarOverride = 1.0f;
    oCRefCountObject* m_pAttachedResource = nullptr;
    bool m_bFurtherFlag = false;
    // 1 forward lists only, 2 deferred layer only, 3 both.
    uint32_t m_uPipelineMask = 3;
    uint32_t m_uShadowFilter = 0;
    // A directional light bounded by its shadow box acts only inside it.
    bool m_bBounded = false;
    bool m_bKeepShadowInputs = false;
    float m_fCullFreeDistance = 3.4028235e38f;
    // 2 asks the renderer to build the light's render data again.
    uint32_t m_uRenderState = 0;
    // While set, the shadow projection is the cone from the origin along the
    // direction with this half angle (radians) instead of the light's own.
    bool m_bShadowProjectionOverride = false;
    oCVec3 m_v3ShadowOverrideDirection{0.0f, 0.0f, 1.0f};
    oCVec3 m_v3ShadowOverrideOrigin{0.0f, 0.0f, 0.0f};
    float m_fShadowOverrideHalfAngle = 0.0f;
    // The light-type material the deferred light layers draw the light
    // with, and the radius of its reach.
    uint32_t m_uLightTypeIndex = 0;
    float m_fRadius = 0.0f;

protected:
    explicit oC3dLightBase(int32_t a_iKind) : m_iKind(a_iKind) {}
};

// The kinds share one pattern: the list of their kind in the graph's
// visibility lists, joined as the light enters a graph and left as it leaves.
// Each kind's destructor takes the light out of its tree first: the node
// destructor would only do so once the kind is gone, too late to leave the
// kind's list.
template <class TLight>
class oCT3dLightKind : public oC3dLightBase, public oCTNodeListNode<TLight, 0>
{
public:
    explicit oCT3dLightKind(int32_t a_iKind) : oC3dLightBase(a_iKind) {}
    // Entering a graph: the light joins the front of its kind's list.
    void MarkDirty() override
    {
        if (m_pGraph && !oCTNodeListNode<TLight, 0>::IsLinked())
            oPushListNodeFront<0>(TLight::ListOf(*m_pGraph), static_cast<TLight*>(this));
    }
    // Leaving a graph: the light leaves its list.
    void ResetGraphLinks() override
    {
        if (oCTNodeList<TLight, 0>* pList = oCTNodeListNode<TLight, 0>::m_pList)
            oUnlinkListNode<0>(*pList, static_cast<TLight*>(this));
    }
    bool IsInLightList() const { return oCTNodeListNode<TLight, 0>::IsLinked(); }
};

class oC3dOmniLight : public oCT3dLightKind<oC3dOmniLight>
{
    oMETA_CLASS_DECLARE(oC3dOmniLight);

public:
    // "Position" (the translation), the two distances, and "Falloff Control",
    // a second name of the maximum distance.
    static void RegisterMembers(oCMetaClass* a_pClass);
    static oCTNodeList<oC3dOmniLight, 0>& ListOf(oCSceneGraph& a_rGraph);

    oC3dOmniLight() : oCT3dLightKind(KindOmni) {}
    ~oC3dOmniLight() override { (void)RemoveFromParent(); } // nothing follows
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    // The accessors of the "Position" property.
    oCVec3 GetTranslation() const { return m_v3Translation; }
    void SetTranslation(const oCVec3& a_v3Translation) { oCBasic3dGraphNode::SetTranslation(a_v3Translation); }
    // The two distances; the bounding range (the far override, which the
    // deferred light layers take as the light's radius) follows the maximum.
    void SetDistances(float a_fMin, float a_fMax)
    {
        m_fDistMin = a_fMin;
        m_fDistMax = a_fMax;
        m_fFarOverride = a_fMax;
    }

    float m_fDistMin = 0.0f;
    float m_fDistMax = 20.0f; // the range; layers skip a light whose range is not positive
    float m_fFalloff = 2.0f;
};

class oC3dSpotLight : public oCT3dLightKind<oC3dSpotLight>
{
    oMETA_CLASS_DECLARE(oC3dSpotLight);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    static oCTNodeList<oC3dSpotLight, 0>& ListOf(oCSceneGraph& a_rGraph);

    oC3dSpotLight() : oCT3dLightKind(KindSpot) {}
    ~oC3dSpotLight() override { (void)RemoveFromParent(); } // nothing follows
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    // The distance along the axis from the apex to the centre of the sphere
    // through the apex and the rim of the cone's base, which is also its
    // radius: range / (2 cos^2 half angle).
    float GetBoundingSphere() const;

    float m_fUnused = 0.0f;
    float m_fRange = 20.0f;
    float m_fHalfAngle = 0.98174775f; // 56.25 degrees
    // The render kind: 0 standard, 1 and 2 the two further kinds.
    int32_t m_iSpotKind = 0;
};

class oC3dDirectionalLight : public oCT3dLightKind<oC3dDirectionalLight>
{
    oMETA_CLASS_DECLARE(oC3dDirectionalLight);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    static oCTNodeList<oC3dDirectionalLight, 0>& ListOf(oCSceneGraph& a_rGraph);

    oC3dDirectionalLight() : oCT3dLightKind(KindDirectional) {}
    ~oC3dDirectionalLight() override { (void)RemoveFromParent(); } // nothing follows
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
    // In the light's space: (-w/2, -h/2, near) to (w/2, h/2, far), far being
    // the far override while it is enabled.
    oCBox3 GetShadowBox() const;

    float m_fShadowWidth = 100.0f;
    float m_fShadowHeight = 100.0f;
    float m_fShadowNear = 1.0f;
    float m_fShadowFar = 100.0f;
};

class oC3dAmbientLight : public oCT3dLightKind<oC3dAmbientLight>
{
    oMETA_CLASS_DECLARE(oC3dAmbientLight);

public:
    static void RegisterMembers(oCMetaClass* a_pClass);
    static oCTNodeList<oC3dAmbientLight, 0>& ListOf(oCSceneGraph& a_rGraph);

    oC3dAmbientLight() : oCT3dLightKind(KindAmbient) {}
    ~oC3dAmbientLight() override { (void)RemoveFromParent(); } // nothing follows
    oIMetaClass* GetMetaClass() const override { return GetStaticMetaClass(); }
    uint32_t GetClassHash() const override { return StaticClassId; }
};
