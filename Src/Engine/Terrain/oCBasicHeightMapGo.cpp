/*
 * Keeps a terrain map together: a grid of built-in heights or a list of input layers, the
 * generators that build from them, and effectors tied to layer channels. Loading or the Add
 * methods fill these lists, which the map owns. GameRegister prepares the parts and the material
 * copy, OnPostGameRegister runs the first full build, and the scheduled update then walks the
 * generators each time. A changed layer makes the generators build again, while height, colour and
 * effector queries read the stored data directly. Calls into generators and effectors can destroy
 * the map, so most of those loops go through a guarded walk.
 */
#include "Engine/Terrain/oCBasicHeightMapGo.h"

#include "Engine/Terrain/oCBasicHeightMapLimiterGo.h"
#include "Engine/Terrain/oCHmCharacterInteractionLayerEffector.h"
#include "Engine/Terrain/oCHmInputLayerColor.h"
#include "Engine/Terrain/oHmSampling.h"
#include "Engine/Terrain/oIHmGenerator.h"
#include "Engine/Terrain/oIHmLayerEffector.h"

#include "Engine/Render/Resources/Shaders/oCShaderParamSet.h"
#include "Engine/Render/Resources/Shaders/oShaderTextureParams.h"
#include "Engine/Scheduling/oCTGameAtomArrayScheduleStep.h"
#include "Engine/World/Levels/oCGameLevel.h"
#include "Engine/World/Scene/oCGameScene.h"

#include "Kernel/Memory/oLifeGuardedWalk.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Common/Reflection/oCMetaClass.h"

#include <cmath>
#include <cstring>
#include <utility>

oMETA_CLASS_DEFINE_CONCRETE(oCBasicHeightMapGo, oCBasicHeightMapGo::ClassId, oCPosRotGo, oEMetaRoute::Virtual)

namespace
{
using oCHeightMapStep = oCTGameAtomArrayScheduleStep<oCBasicHeightMapGo, &oCBasicHeightMapGo::_GameUpdate,
                                                     oCBasicHeightMapGo::UpdatePriority, oCBasicHeightMapGo::ClassId,
                                                     false>;

// One NaN or infinity refuses the whole array, so damaged heights do not get into the map from a
// file.
bool HmGoFinite(const float* a_pf, std::uint32_t a_uCount)
{
    for (std::uint32_t i = 0; i < a_uCount; ++i)
        if (!std::isfinite(a_pf[i]))
            return false;
    return true;
}

oSHmPointRect HmGoWhole(std::uint32_t a_uX, std::uint32_t a_uZ)
{
    // The counts are unsigned and the rectangle signed, so a count of 4000000000 is held at
    // 2147483647 instead of turning negative.
    return {0, 0, static_cast<std::int32_t>(a_uX > INT32_MAX ? INT32_MAX : a_uX),
            static_cast<std::int32_t>(a_uZ > INT32_MAX ? INT32_MAX : a_uZ)};
}

template <class T> void HmGoDestroyAll(oCTVector<T*>& a_rv)
{
    for (T* p : a_rv)
        oDestroySerializable(p);
    a_rv.Clear();
}
} // namespace

namespace
{
// The map's walks over its generators: a generator's calls may add
// generators to the map (they wait for the next walk) or destroy the map
// (the walk answers false: touch nothing of it then).
constexpr auto HmGeneratorPlace = [](oIHmGenerator& a_rGenerator) -> const oCLifeAnchor& {
    return a_rGenerator.GetMapPlace();
};
// The same for its effectors: an effector's call may add effectors (they
// wait for the next walk) or destroy the map.
constexpr auto HmEffectorPlace = [](oIHmLayerEffector& a_rEffector) -> const oCLifeAnchor& {
    return a_rEffector.GetMapPlace();
};
} // namespace

void oCBasicHeightMapGo::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Basic Heightmap"));
    a_pClass->SetVersion(1, VersionMinor);
    // Height maps are not copyable: without a copy callback a copy request
    // stops with an error before anything is built.
    a_pClass->SetValueCallbacks(a_pClass->GetConstructCallback(), nullptr, a_pClass->GetDestroyCallback());
}

oCBasicHeightMapGo::oCBasicHeightMapGo()
{
    m_oPhysicFilter.m_iProfile = oCPhysicFilter::CustomProfile;
}

oCBasicHeightMapGo::~oCBasicHeightMapGo()
{
    // Leaves the scheduler before the parts go, so no update can reach a map that is half
    // destroyed.
    LeaveUpdateStep();
    DestroyOwned();
}

void oCBasicHeightMapGo::DestroyOwned()
{
    // The layers go last, so they still exist while the generators and effectors that refer to
    // them are destroyed.
    HmGoDestroyAll(m_vpGenerators);
    HmGoDestroyAll(m_vpEffectors);
    HmGoDestroyAll(m_vpLayers);
}

bool oCBasicHeightMapGo::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Writing uses the newest form; reading follows the stored minor version. Heights are a vector
    // in minors 1 to 4 and a byte block from 5, generators come with 7, layers with 8 and
    // effectors with 10. The order of the blocks is the format, so a new field needs a new minor
    // version and a test of its own.
    const std::uint32_t m = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    oISerializer& s = a_rSerializer;
    if (!oCPosRotGo::Serialize(s) || !m_rMaterial.Serialize(s))
        return false;
    // Read into a local, so a grid that is too large leaves the map's resolution alone. The
    // product is taken in 64 bits because 65536 x 65536 would be 0 in 32.
    oCUInt2 u2Resolution = m_u2Resolution;
    if (!s.SerializeUInt32(&u2Resolution.m_uX, nullptr) || !s.SerializeUInt32(&u2Resolution.m_uY, nullptr))
        return false;
    const std::uint64_t uPoints = std::uint64_t(u2Resolution.m_uX) * u2Resolution.m_uY;
    if (uPoints > oIHmInputLayer::MaxPoints)
        return false;
    m_u2Resolution = u2Resolution;
    if (!bWriting)
    {
        // What a stored height map holds replaces what this one held.
        LeaveUpdateStep();
        // Done once the new grid has passed its test, and before any list is read, so old and new
        // parts do not mix.
        DestroyOwned();
        m_vfHeights.Clear();
        // Before minor 1 no heights are stored: a grid there has no data.
        if (m == 0 && uPoints != 0)
            return false;
    }
    if (bWriting || m >= 8)
    {
        const bool bRead = oTSerializeOwnedVector(s, m_vpLayers, nullptr);
        // Null entries are taken out even when the read failed, because other loops use the
        // pointers unchecked. Going backwards keeps RemoveAt from shifting entries not yet
        // visited.
        if (!bWriting)
            for (std::uint32_t i = m_vpLayers.Count(); i-- > 0;)
                if (!m_vpLayers[i])
                    m_vpLayers.RemoveAt(i);
        if (!bRead)
            return false;
    }
    if (!bWriting && m >= 1 && m <= 4)
    {
        // The stored heights must be the grid's, no more and no fewer.
        if (!oTSerializeVector(s, m_vfHeights, nullptr) || m_vfHeights.Count() != uPoints ||
            !HmGoFinite(m_vfHeights.Data(), m_vfHeights.Count()))
        {
            // Cleared on failure, so heights that do not fit the grid are not left behind.
            m_vfHeights.Clear();
            return false;
        }
    }
    // With layers present no built-in heights are stored. This test must match for reading and
    // writing, and so must the one for the colour map below.
    if ((bWriting || m >= 5) && m_vpLayers.Count() == 0)
    {
        const auto uCount = static_cast<std::uint32_t>(uPoints);
        if (bWriting)
        {
            // Writes a copy that is brought to the grid's size if needed, so the block has the
            // length a reader expects and the member stays unchanged.
            oCTVector<float> vf = m_vfHeights;
            if (vf.Count() != uCount)
                vf.Resize(uCount);
            if (!s.SerializeBytes(vf.Data(), uCount * 4u, "HeightMap"))
                return false;
        }
        else
        {
            // Tested before the memory is taken: a 1025 x 1025 grid needs 4202500 bytes, and a
            // file with fewer left is refused at once.
            if (std::uint64_t(uCount) * 4u > s.GetBytesLeft())
                return false;
            oCTVector<float> vf;
            vf.Resize(uCount);
            // The block must have exactly the expected length and hold finite values; the member
            // is replaced just after that.
            if (!s.SerializeBytes(vf.Data(), uCount * 4u, "HeightMap") || s.GetByteBlockRead() != uCount * 4u ||
                !HmGoFinite(vf.Data(), uCount))
                return false;
            m_vfHeights = std::move(vf);
        }
    }
    if (!bWriting && m >= 1 && m <= 4)
    {
        // Old versions hold a text here that is no longer used. It must still be read to reach the
        // next field.
        oCString sDropped;
        if (!s.SerializeString(&sDropped, nullptr))
            return false;
    }
    if (bWriting || m >= 2)
    {
        oCVec2 v2 = m_v2Size;
        if (!s.SerializeFloat(&v2.m_fX, nullptr) || !s.SerializeFloat(&v2.m_fY, nullptr))
            return false;
        // SetSize refuses negative and non-finite values, which fails the load.
        if (!bWriting && !SetSize(v2))
            return false;
    }
    if ((bWriting || m >= 3) && !m_oPhysicFilter.Serialize(s))
        return false;
    if ((bWriting || m >= 4) && !s.SerializeBool(&m_bSwitchA, nullptr))
        return false;
    if (bWriting || m >= 5)
    {
        if (!s.SerializeBool(&m_bMixMapFilled, nullptr))
            return false;
        if (m_vpLayers.Count() == 0)
        {
            // Without a texture both sizes stay 0; they are still written, and no pixel block
            // follows.
            std::uint32_t uW = 0, uH = 0;
            oCTexture* pTexture = m_pMixMap.Get();
            if (bWriting && pTexture && pTexture->GetWidth() > 0 && pTexture->GetHeight() > 0)
            {
                uW = static_cast<std::uint32_t>(pTexture->GetWidth());
                uH = static_cast<std::uint32_t>(pTexture->GetHeight());
            }
            if (!s.SerializeUInt32(&uW, nullptr) || !s.SerializeUInt32(&uH, nullptr))
                return false;
            // Four bytes a pixel, worked out in 64 bits because the block's length is passed as
            // 32.
            const std::uint64_t uBytes = std::uint64_t(uW) * uH * 4u;
            if (uBytes > UINT32_MAX)
                return false;
            if (bWriting && uBytes != 0)
            {
                // The block starts as zeros and keeps them when the texture has no CPU pixels or
                // too few, so its length still agrees with the sizes written before it.
                std::vector<std::uint8_t> v(static_cast<std::size_t>(uBytes), 0);
                if (pTexture->m_pLockedData && pTexture->m_uLockedDataSize >= uBytes)
                    std::memcpy(v.data(), pTexture->m_pLockedData, v.size());
                if (!s.SerializeBytes(v.data(), static_cast<std::uint32_t>(uBytes), "ColorMap"))
                    return false;
            }
            else if (!bWriting && uBytes != 0)
            {
                if (uBytes > s.GetBytesLeft())
                    return false;
                // Held as 32-bit words, the form CopyColorsToMixMap takes, so no byte buffer has
                // to be cast to a stricter alignment.
                std::vector<std::uint32_t> v(static_cast<std::size_t>(uBytes / 4u), 0);
                if (!s.SerializeBytes(v.data(), static_cast<std::uint32_t>(uBytes), "ColorMap") ||
                    s.GetByteBlockRead() != uBytes)
                    return false;
                CopyColorsToMixMap(v.data(), uW, uH);
            }
            if (!bWriting)
                m_u2ColorMapSize = oCUInt2(uW, uH);
        }
    }
    if (!bWriting && m <= 6)
    {
        // Two fields of minors 0 to 6, read and dropped to keep the position right.
        std::uint32_t uDropped = 0;
        float fDropped = 0.0f;
        if (!s.SerializeUInt32(&uDropped, nullptr) || !s.SerializeFloat(&fDropped, nullptr))
            return false;
    }
    if (bWriting || m >= 7)
    {
        const bool bRead = oTSerializeOwnedVector(s, m_vpGenerators, nullptr);
        if (!bWriting)
            for (std::uint32_t i = m_vpGenerators.Count(); i-- > 0;)
                if (!m_vpGenerators[i])
                    m_vpGenerators.RemoveAt(i);
        if (!bRead || !s.SerializeBool(&m_bSwitchC, nullptr) || !s.SerializeBool(&m_bSwitchB, nullptr))
            return false;
    }
    if (!bWriting)
    {
        // The links back to the map are not stored, so they are set again after loading.
        for (oIHmGenerator* p : m_vpGenerators)
            p->AttachToHeightMap(this);
        for (oIHmInputLayer* p : m_vpLayers)
            p->SetOwner(this);
        // Worked out again here because files before minor 2 hold no size and so never pass
        // through SetSize.
        m_v2Spacing = oCVec2(m_u2Resolution.m_uX ? m_v2Size.m_fX / float(m_u2Resolution.m_uX) : 0.0f,
                             m_u2Resolution.m_uY ? m_v2Size.m_fY / float(m_u2Resolution.m_uY) : 0.0f);
        ResetDirtyRegions();
    }
    if ((bWriting || m >= 9) && !oSerializePhysicFlagSet(s, m_oPhysicFlags))
        return false;
    if (bWriting || m >= 10)
    {
        const bool bRead = oTSerializeOwnedVector(s, m_vpEffectors, nullptr);
        if (!bWriting)
            for (std::uint32_t i = m_vpEffectors.Count(); i-- > 0;)
                if (!m_vpEffectors[i])
                    m_vpEffectors.RemoveAt(i);
        if (!bRead)
            return false;
    }
    if (!bWriting)
        for (oIHmLayerEffector* p : m_vpEffectors)
            p->AttachToHeightMap(this);
    return true;
}

bool oCBasicHeightMapGo::SetSize(const oCVec2& a_rv2Size)
{
    if (!std::isfinite(a_rv2Size.m_fX) || !std::isfinite(a_rv2Size.m_fY) || a_rv2Size.m_fX < 0.0f ||
        a_rv2Size.m_fY < 0.0f)
        return false;
    m_v2Size = a_rv2Size;
    // The spacing is size over point count: a width of 100 with 50 points gives 2. An empty grid
    // gives 0 instead of dividing by zero.
    m_v2Spacing = oCVec2(m_u2Resolution.m_uX ? m_v2Size.m_fX / float(m_u2Resolution.m_uX) : 0.0f,
                         m_u2Resolution.m_uY ? m_v2Size.m_fY / float(m_u2Resolution.m_uY) : 0.0f);
    return true;
}

bool oCBasicHeightMapGo::ResetBuiltInHeights(std::uint32_t a_uX, std::uint32_t a_uZ, float a_fHeight)
{
    // Tested before anything changes, so a refused call leaves grid and heights as they were.
    if (std::uint64_t(a_uX) * a_uZ > oIHmInputLayer::MaxPoints || !std::isfinite(a_fHeight))
        return false;
    m_u2Resolution = oCUInt2(a_uX, a_uZ);
    m_vfHeights.Resize(a_uX * a_uZ);
    for (float& rf : m_vfHeights)
        rf = a_fHeight;
    // Called with the unchanged size for its side effect: it works out the spacing for the new
    // point counts.
    SetSize(m_v2Size);
    m_oHeightsDirty = HmGoWhole(a_uX, a_uZ);
    return true;
}

void oCBasicHeightMapGo::AddInputLayer(oIHmInputLayer* a_pLayer)
{
    if (!a_pLayer)
        return;
    // The position in the list is the layer's index, and index 1 is where the mix map takes its
    // colours from, so the order of adding matters. The map owns the layer from here and destroys
    // each entry, so a layer must not be added twice.
    m_vpLayers.Add(a_pLayer);
    a_pLayer->SetOwner(this);
    a_pLayer->MarkAllDirty();
}

void oCBasicHeightMapGo::AddGenerator(oIHmGenerator* a_pGenerator)
{
    if (!a_pGenerator)
        return;
    m_vpGenerators.Add(a_pGenerator);
    a_pGenerator->AttachToHeightMap(this);
    // One added to a registered map is registered and built as the others
    // were, so that its unregistration has a registration to undo.
    if (!m_bRegistered)
        return;
    // Nothing of the map may be touched after the generator's calls, since they can destroy it;
    // that is why attaching and the registered test come before.
    a_pGenerator->OnGameRegister();
    oSHmGenerateFlags oFlags;
    oFlags.bMaterials = true;
    if (a_pGenerator->m_bEnabled)
        a_pGenerator->Generate(oFlags);
    else
        a_pGenerator->Clear();
}

void oCBasicHeightMapGo::AddLayerEffector(oIHmLayerEffector* a_pEffector)
{
    if (!a_pEffector)
        return;
    m_vpEffectors.Add(a_pEffector);
    a_pEffector->AttachToHeightMap(this);
}

void oCBasicHeightMapGo::GameRegister()
{
    oCPosRotGo::GameRegister();
    // Set before the walks: a generator added during one is not visited by it, but AddGenerator
    // sees this flag and registers and builds it at once.
    m_bRegistered = true;
    CollectLimiters();
    if (!oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                          [](oIHmGenerator& a_rGenerator) { a_rGenerator.OnGameRegister(); }))
        return;
    if (!oWalkLifeGuarded(m_vpEffectors.Data(), m_vpEffectors.Count(), GetObjectLife(), HmEffectorPlace,
                          [](oIHmLayerEffector& a_rEffector) { a_rEffector.OnGameRegister(); }))
        return;
    m_pPrivateMaterial.Release();
    if (!m_rMaterial.IsEmpty())
    {
        m_rMaterial.Resolve();
        // The map works on its own copy, because ApplyMaterialParams writes this map's position
        // and size into it; written to the shared material, they would show on every user of it.
        if (oCMaterial* pShared = m_rMaterial.GetResource())
            m_pPrivateMaterial = oCreateMaterialCopy(pShared);
    }
    ResetDirtyRegions();
    // The build itself waits for OnPostGameRegister.
    m_bRebuildPending = true;
    JoinUpdateStep();
}

void oCBasicHeightMapGo::OnPostGameRegister()
{
    oCPosRotGo::OnPostGameRegister();
    // A second call without a new registration finds the flag cleared and builds nothing.
    if (!m_bRebuildPending)
        return;
    oSHmGenerateFlags oFlags;
    oFlags.bMaterials = true;
    RebuildAll(oFlags);
    m_bRebuildPending = false;
}

void oCBasicHeightMapGo::GameUnregister()
{
    // Leaves the update step first, so no update meets parts that are being taken down. Each walk
    // below covers its whole list before the next begins: effectors and generators unregister,
    // then effectors detach, then generators clear what they built.
    LeaveUpdateStep();
    m_pPrivateMaterial.Release();
    m_rMaterial.ReleaseResource();
    if (!oWalkLifeGuarded(m_vpEffectors.Data(), m_vpEffectors.Count(), GetObjectLife(), HmEffectorPlace,
                          [](oIHmLayerEffector& a_rEffector) { a_rEffector.OnGameUnregister(); }))
        return;
    if (!oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                          [](oIHmGenerator& a_rGenerator) { a_rGenerator.OnGameUnregister(); }))
        return;
    if (!oWalkLifeGuarded(m_vpEffectors.Data(), m_vpEffectors.Count(), GetObjectLife(), HmEffectorPlace,
                          [](oIHmLayerEffector& a_rEffector) { a_rEffector.OnDetach(); }))
        return;
    if (!oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                          [](oIHmGenerator& a_rGenerator) { a_rGenerator.Clear(); }))
        return;
    m_vpLimiters.Clear();
    m_bRegistered = false;
    oCPosRotGo::GameUnregister();
}

void oCBasicHeightMapGo::GameUpdate(const oSTime& a_rTime)
{
    oCPosRotGo::GameUpdate(a_rTime);
    // The scheduled step calls this method directly and so skips the base class update, which runs
    // just for callers of GameUpdate.
    _GameUpdate(a_rTime);
}

void oCBasicHeightMapGo::_GameUpdate(const oSTime& a_rTime)
{
    // The last thing done: nothing of the map follows the walk.
    (void)oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                           [&a_rTime](oIHmGenerator& a_rGenerator) { a_rGenerator.Update(a_rTime); });
}

void oCBasicHeightMapGo::JoinUpdateStep()
{
    // The flag keeps the map from being scheduled twice. Without a scene it stays false, so a
    // later call can still join.
    if (m_bUpdating || !GetScene())
        return;
    m_bUpdating = true;
    oCHeightMapStep::Schedule(GetScene()->GetMainScheduler(), this);
}

void oCBasicHeightMapGo::LeaveUpdateStep()
{
    if (!m_bUpdating)
        return;
    // Cleared even when the scene is gone, as there is no scheduler left to leave then.
    m_bUpdating = false;
    if (GetScene())
        oCHeightMapStep::Unschedule(GetScene()->GetMainScheduler(), this);
}

void oCBasicHeightMapGo::SetVisible(bool a_bVisible)
{
    // Disabled generators are told as well, unlike in DebugDraw, which skips them.
    oCPosRotGo::SetVisible(a_bVisible);
    (void)oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                           [a_bVisible](oIHmGenerator& a_rGenerator) { a_rGenerator.SetVisible(a_bVisible); });
}

void oCBasicHeightMapGo::DebugDraw(oIDebugDrawer& a_rDrawer, const oSDebugDrawContext& a_rOptions)
{
    oCPosRotGo::DebugDraw(a_rDrawer, a_rOptions);
    (void)oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                           [&a_rDrawer, &a_rOptions](oIHmGenerator& a_rGenerator) {
                               if (a_rGenerator.m_bEnabled)
                                   a_rGenerator.DebugDraw(a_rDrawer, a_rOptions);
                           });
}

void oCBasicHeightMapGo::GetBounds(oCBox3& a_rOut) const
{
    const oCVec3& p = m_v3Position;
    // The position is the low corner in X and Z, and the size's second value runs along Z. The
    // height range is a fixed 100 each way, not taken from the heights: position (10, 5, 20) with
    // size 64 x 32 gives (10, -95, 20) to (74, 105, 52).
    a_rOut = oCBox3(oCVec3(p.m_fX, p.m_fY - 100.0f, p.m_fZ),
                    oCVec3(p.m_fX + m_v2Size.m_fX, p.m_fY + 100.0f, p.m_fZ + m_v2Size.m_fY));
}

void oCBasicHeightMapGo::SetPosition(const oCVec3& a_rv3Position)
{
    // The base moves first, so the generators find the new position when they are told.
    oCPosRotGo::SetPosition(a_rv3Position);
    (void)oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                           [](oIHmGenerator& a_rGenerator) { a_rGenerator.OnTransformChanged(); });
}

void oCBasicHeightMapGo::OnHmLayerImageChanged(oIHmInputLayer* a_pLayer)
{
    // Just the layer at index 1 feeds the mix map; with fewer than two layers there is nothing to
    // refresh.
    if (m_vpLayers.Count() >= 2 && m_vpLayers[1] == a_pLayer)
        RefreshMixMap();
}

void oCBasicHeightMapGo::CollectLimiters()
{
    m_vpLimiters.Clear();
    if (!GetLevel())
        return;
    // Takes the limiters the level holds at this moment; one added later is not seen until this
    // runs again. The exact class id is compared, so derived classes are left out. The map does
    // not own them.
    for (oCGameObject* p : GetLevel()->GetObjects())
        if (p && p->GetClassId() == oCBasicHeightMapLimiterGo::ClassId)
            m_vpLimiters.Add(static_cast<oCBasicHeightMapLimiterGo*>(p));
}

void oCBasicHeightMapGo::CopyColorsToMixMap(const std::uint32_t* a_puColors, std::uint32_t a_uWidth,
                                            std::uint32_t a_uHeight)
{
    if (a_uWidth == 0 || a_uHeight == 0)
        return;
    oCTexture* pTexture = m_pMixMap.Get();
    // A texture of the right size is used again; a missing one or another size makes a new one.
    if (!pTexture || std::uint32_t(pTexture->GetWidth()) != a_uWidth || std::uint32_t(pTexture->GetHeight()) != a_uHeight)
    {
        // Runtime content keeps its CPU pixels, which the colour queries read.
        const std::uint32_t uFlags = 0x04;
        oCreateRuntimeTexture(m_pMixMap, a_uWidth, a_uHeight, &uFlags);
        pTexture = m_pMixMap.Get();
    }
    // Creating the texture may have given none, and then the colours are not copied.
    if (!pTexture)
        return;
    pTexture->Lock();
    pTexture->BlitPixels(a_puColors, {a_uWidth, a_uHeight}, {0, 0});
    pTexture->Unlock();
}

void oCBasicHeightMapGo::RefreshMixMap()
{
    if (m_vpLayers.Count() < 2)
        return;
    auto* pColors = dynamic_cast<oCHmInputLayerColor*>(m_vpLayers[1]);
    // The blit reads width times height colours from the pointer, so a layer whose colour count
    // differs from its point count is skipped.
    if (!pColors || pColors->GetColors().Count() != pColors->GetPointTotal())
        return;
    CopyColorsToMixMap(pColors->GetColors().Data(), pColors->GetPointCount().m_uX, pColors->GetPointCount().m_uY);
    // This flag makes GetMixMapTexture answer the map's own texture instead of the material's.
    m_bMixMapFilled = m_pMixMap.Get() != nullptr && pColors->GetPointTotal() != 0;
}

void oCBasicHeightMapGo::ApplyMaterialParams()
{
    oCMaterial* pMaterial = m_pPrivateMaterial.Get();
    if (!pMaterial)
        return;
    const oCVec3& p = m_v3Position;
    // Adding the offset and multiplying by the scale takes a world position to 0 to 1 across the
    // map: with position 100 and width 200, world X 150 gives (150 - 100) / 200 = 0.25. A size of
    // 0 gives scale 0 instead of a division by zero.
    m_v2FloorOffset = oCVec2(-p.m_fX, -p.m_fZ);
    m_v2FloorScale = oCVec2(m_v2Size.m_fX != 0.0f ? 1.0f / m_v2Size.m_fX : 0.0f,
                            m_v2Size.m_fY != 0.0f ? 1.0f / m_v2Size.m_fY : 0.0f);
    oIShaderParam* pOffset = pMaterial->m_oParams.FindParam(oCHashId("u_flooroffset"));
    // The parameter is found by name alone, so its class is compared before the cast; one of
    // another type is left as it is.
    if (pOffset && pOffset->GetClassId() == oCVec2ShaderParam::ClassId)
        static_cast<oCVec2ShaderParam*>(pOffset)->SetValue(m_v2FloorOffset);
    oIShaderParam* pScale = pMaterial->m_oParams.FindParam(oCHashId("u_floorscale"));
    if (pScale && pScale->GetClassId() == oCVec2ShaderParam::ClassId)
        static_cast<oCVec2ShaderParam*>(pScale)->SetValue(m_v2FloorScale);
}

void oCBasicHeightMapGo::RebuildAll(const oSHmGenerateFlags& a_rFlags)
{
    // Mix map and material come first, so the generators build with current values.
    RefreshMixMap();
    ApplyMaterialParams();
    if (!oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                          [&a_rFlags](oIHmGenerator& a_rGenerator) {
                              if (a_rGenerator.m_bEnabled)
                                  a_rGenerator.Generate(a_rFlags);
                              else
                                  a_rGenerator.Clear();
                          }))
        return;
    // Cleared after the generators have run, because the dirty queries would answer false during
    // the build otherwise. A walk cut short returns before this.
    m_oHeightsDirty = oSHmPointRect::Empty();
    m_oColorMapDirty = oSHmPointRect::Empty();
    for (oIHmInputLayer* p : m_vpLayers)
        p->ClearDirty();
}

void oCBasicHeightMapGo::OnInputLayerChanged(std::uint32_t a_uLayer)
{
    if (a_uLayer == 0)
    {
        // A change of layer 0 rebuilds every generator, without asking which of them read it.
        RebuildAll(oSHmGenerateFlags{});
        return;
    }
    // The colours are copied first, so generators that read layer 1 build from the new mix map.
    if (a_uLayer == 1)
        RefreshMixMap();
    (void)oWalkLifeGuarded(m_vpGenerators.Data(), m_vpGenerators.Count(), GetObjectLife(), HmGeneratorPlace,
                           [a_uLayer](oIHmGenerator& a_rGenerator) {
                               if (!a_rGenerator.ReadsLayer(a_uLayer))
                                   return;
                               if (a_rGenerator.m_bEnabled)
                                   a_rGenerator.Generate(oSHmGenerateFlags{});
                               else
                                   a_rGenerator.Clear();
                           });
}

void oCBasicHeightMapGo::ResetDirtyRegions()
{
    for (oIHmInputLayer* p : m_vpLayers)
        p->MarkAllDirty();
    m_oHeightsDirty = HmGoWhole(m_u2Resolution.m_uX, m_u2Resolution.m_uY);
    m_oColorMapDirty = HmGoWhole(m_u2ColorMapSize.m_uX, m_u2ColorMapSize.m_uY);
}

bool oCBasicHeightMapGo::IsLayerDirtyInArea(float a_fX, float a_fZ, float a_fWidth, float a_fDepth,
                                            std::uint32_t a_uLayer) const
{
    // Looks at input layers alone: for a map without them, or an index past the last, the answer
    // is false.
    return a_uLayer < m_vpLayers.Count() && m_vpLayers[a_uLayer]->IsDirtyInArea(a_fX, a_fZ, a_fWidth, a_fDepth);
}

bool oCBasicHeightMapGo::IsLayerDirtyInPointRect(const oSHmPointRect& a_rRect, std::uint32_t a_uLayer) const
{
    // Once there are layers, the built-in regions are not consulted. Without them index 0 means
    // the heights, 1 the colour map, and a higher index is never dirty.
    if (m_vpLayers.Count() != 0)
        return a_uLayer < m_vpLayers.Count() && m_vpLayers[a_uLayer]->IsDirtyInPointRect(a_rRect);
    if (a_uLayer == 0)
        return m_oHeightsDirty.Meets(a_rRect);
    return a_uLayer == 1 && m_oColorMapDirty.Meets(a_rRect);
}

bool oCBasicHeightMapGo::IsCutByLimiters(const oCBox3& a_rBox) const
{
    // Written as negated comparisons so that a NaN height also ends here with false.
    if (!(a_rBox.m_v3Min.m_fY >= -100000.0f) || !(a_rBox.m_v3Max.m_fY <= 100000.0f))
        return false;
    for (const oCBasicHeightMapLimiterGo* p : m_vpLimiters)
    {
        oCBox3 oLimit;
        p->GetBounds(oLimit);
        // The box must lie wholly inside one limiter in X and Z; overlap is not enough. With X
        // from 10 to 20, a limiter from 0 to 30 can cut it and one from 0 to 15 cannot. The
        // limiter's height plays no part.
        if (a_rBox.m_v3Min.m_fX >= oLimit.m_v3Min.m_fX && a_rBox.m_v3Min.m_fZ >= oLimit.m_v3Min.m_fZ &&
            a_rBox.m_v3Max.m_fX <= oLimit.m_v3Max.m_fX && a_rBox.m_v3Max.m_fZ <= oLimit.m_v3Max.m_fZ)
            return true;
    }
    return false;
}

oCTexture* oCBasicHeightMapGo::GetMixMapTexture() const
{
    if (m_bMixMapFilled)
        return m_pMixMap.Get();
    // Without colours of its own, the map falls back to the texture the shared material names as
    // "u_mixmap", or null if it has none of that type.
    oCMaterial* pShared = m_rMaterial.GetResource();
    if (!pShared)
        return nullptr;
    oIShaderParam* pParam = pShared->m_oParams.FindParam(oCHashId("u_mixmap"));
    if (!pParam || pParam->GetClassId() != oCTextureShaderParam::ClassId)
        return nullptr;
    return static_cast<oCTextureShaderParam*>(pParam)->GetValue().Get();
}

float oCBasicHeightMapGo::GetHeightAt(float a_fX, float a_fZ) const
{
    // Counts that differ mean there are no built-in heights for this grid, for instance when a
    // loaded map keeps its data in layers. The answer is then 0, which a caller cannot tell from a
    // real height of 0.
    if (m_vfHeights.Count() != m_u2Resolution.m_uX * m_u2Resolution.m_uY)
        return 0.0f;
    return SampleHeights(m_vfHeights.Data(), m_u2Resolution.m_uX, m_u2Resolution.m_uY, m_v2Spacing,
                         oCVec2(a_fX - m_v3Position.m_fX, a_fZ - m_v3Position.m_fZ));
}

oSHmGridFrame oCBasicHeightMapGo::GetGridFrameAt(std::uint32_t a_uColumn, std::uint32_t a_uRow) const
{
    // The same test as in GetHeightAt; without matching heights the frame is a default one.
    if (m_vfHeights.Count() != m_u2Resolution.m_uX * m_u2Resolution.m_uY)
        return {};
    return GetGridFrame(m_vfHeights.Data(), m_u2Resolution.m_uX, m_u2Resolution.m_uY, m_v2Spacing, a_uColumn, a_uRow);
}

std::uint32_t oCBasicHeightMapGo::GetColorAt(const oIHmInputLayer* a_pLayer, float a_fX, float a_fZ) const
{
    // A null layer stands for the built-in colour map and its stored size.
    const oCUInt2 u2 = a_pLayer ? a_pLayer->GetPointCount() : m_u2ColorMapSize;
    const oCTexture* pTexture = GetMixMapTexture();
    // The pixels must cover the counts read with.
    if (!pTexture || !pTexture->m_pLockedData || u2.m_uX == 0 || u2.m_uY == 0 ||
        std::uint64_t(pTexture->m_uLockedDataSize) < std::uint64_t(u2.m_uX) * u2.m_uY * 4u ||
        std::uint32_t(pTexture->GetWidth()) != u2.m_uX)
        return 0;
    // The spacing comes from the colour counts, which may differ from the height grid's. The tests
    // above have ruled out a count of 0.
    const oCVec2 v2Spacing(m_v2Size.m_fX / float(u2.m_uX), m_v2Size.m_fY / float(u2.m_uY));
    return SampleColor(reinterpret_cast<const std::uint32_t*>(pTexture->m_pLockedData), u2.m_uX, u2.m_uY, v2Spacing,
                       oCVec2(a_fX - m_v3Position.m_fX, a_fZ - m_v3Position.m_fZ));
}

std::uint32_t oCBasicHeightMapGo::GetBuiltInColorAt(float a_fX, float a_fZ) const
{
    return GetColorAt(nullptr, a_fX, a_fZ);
}

std::uint32_t oCBasicHeightMapGo::GetChannelAt(float a_fX, float a_fZ) const
{
    if (m_vpLayers.Count() < 2)
        return 0;
    const std::uint32_t u = GetColorAt(m_vpLayers[1], a_fX, a_fZ);
    // The highest byte that is not zero decides, not the largest value: 0x00400080 gives 3
    // although its lowest byte is bigger, 0x01000000 gives 4, and 0 gives 0.
    return (u >> 24) ? 4 : ((u >> 16) & 0xFF) ? 3 : ((u >> 8) & 0xFF) ? 2 : (u & 0xFF) ? 1 : 0;
}

oIHmLayerEffector* oCBasicHeightMapGo::GetEffectorAt(float a_fX, float a_fZ) const
{
    if (m_vpLayers.Count() < 2)
        return nullptr;
    const std::uint32_t uChannel = GetChannelAt(a_fX, a_fZ);
    // The first matching effector in list order is answered. Its selector must name layer 1 and
    // this channel, and the cast leaves out other kinds of effector. Channel 0, where no colour is
    // set, can match too.
    for (oIHmLayerEffector* p : m_vpEffectors)
        if (p->GetSelector().m_uLayer == 1 && p->GetSelector().m_uChannel == uChannel &&
            dynamic_cast<oCHmCharacterInteractionLayerEffector*>(p))
            return p;
    return nullptr;
}

oCUInt2 oCBasicHeightMapGo::FindLayerChannel(std::uint32_t a_uChannel) const
{
    // Counts the channels through all layers in order. With layers of 1 and 4 channels, channel 3
    // passes the first, leaving 2, and gives layer 1, channel 2. A number past the end gives {0,
    // 0}, the same as channel 0 of the first layer, so callers must keep within the total.
    std::uint32_t uLeft = a_uChannel;
    for (std::uint32_t i = 0; i < m_vpLayers.Count(); ++i)
    {
        const std::uint32_t uCount = m_vpLayers[i]->GetChannelCount();
        if (uCount > uLeft)
            return {i, uLeft};
        uLeft -= uCount;
    }
    return {0, 0};
}

oCBox3 oCBasicHeightMapGo::GetWorldBox() const
{
    const oCVec3& p = m_v3Position;
    // The same footprint as GetBounds but 1000 up and down instead of 100.
    return {oCVec3(p.m_fX, p.m_fY - 1000.0f, p.m_fZ),
            oCVec3(p.m_fX + m_v2Size.m_fX, p.m_fY + 1000.0f, p.m_fZ + m_v2Size.m_fY)};
}

bool oCBasicHeightMapGo::RayTest(const oCVec3& a_rv3Start, const oCVec3& a_rv3End, oCVec3& a_rv3Hit, oCBox3& a_rBounds)
{
    // The first enabled generator that reports a hit wins, in list order, even if a later one
    // would be hit nearer to the start. A result other than 1 counts as a miss.
    for (oIHmGenerator* p : m_vpGenerators)
        if (p->m_bEnabled && p->RayTest(a_rv3Start, a_rv3End, a_rv3Hit, a_rBounds) == 1)
            return true;
    return false;
}
