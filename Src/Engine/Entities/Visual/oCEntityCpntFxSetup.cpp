/*
 * Loads, saves and links one effect set-up: an effect pointer, a detached flag, a source locator
 * and a target locator. Serialize picks one of three stored layouts by minor version, and the two
 * older ones are converted into the source locator while reading. Attach then gives the pointer
 * and both locators their owning settings, ResolvePointers repeats the effect lookup, and Release
 * lets go of what was linked.
 */
#include "Engine/Entities/Visual/oCEntityCpntFxSetup.h"

#include "Kernel/Serialize/oISerializer.h"
#include "Kernel/Serialize/oTSerializeVector.h"
#include "Engine/Entities/oIEntityCpntSettings.h"

// Only the oldest set-ups store node-component locators as a vector.
oCONTAINER_EMBEDDED_OBJECT(oCEntity3dNodeCpntLocatorSettings);

oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntFxSetup, oCEntityCpntFxSetup::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// A stored override: an integer from 0 to a_iLast, else the read fails.
bool FxSetupReadMode(oISerializer& a_rSerializer, std::int32_t& a_riMode, std::int32_t a_iLast)
{
    // The range is tested only after a successful read. With a_iLast 1 a stored 2 is refused, so
    // the enum casts in SerializeOld get no number past the last one.
    return a_rSerializer.SerializeInt32(&a_riMode, nullptr) && a_riMode >= 0 && a_riMode <= a_iLast;
}

void FxSetupCopyNodeRef(oCEntity3dNodeCpntLocatorSettings& a_rTo, const oCEntity3dNodeCpntLocatorSettings& a_rFrom)
{
    // Only these three parts are carried over: a further field of the reference would have to be
    // copied here too, or it is lost when an old set-up is converted.
    a_rTo.m_oCpnt.CopyFrom(a_rFrom.m_oCpnt);
    a_rTo.m_sName = a_rFrom.m_sName;
    a_rTo.m_m4Offset = a_rFrom.m_m4Offset;
}
} // namespace

void oCEntityCpntFxSetup::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Fx Type"));
    // Serialize writes by the same VersionMinor, so raising it needs a matching version test there
    // for the streams already stored.
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntFxSetup::oCEntityCpntFxSetup() : m_oEffect(static_cast<oIGoPtrOwner*>(this)) {}

// Unlinked in the body, while the relay base that the pointer has as its owner still exists.
oCEntityCpntFxSetup::~oCEntityCpntFxSetup() { m_oEffect.Unlink(); }

bool oCEntityCpntFxSetup::Serialize(oISerializer& a_rSerializer)
{
    // Writing takes the current minor, so the two older layouts are only ever read. A stored 1
    // goes to SerializeOldest, a 3 to SerializeOld, a 5 to the code below.
    const std::uint32_t uVersion =
        a_rSerializer.IsWriting() ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (uVersion <= 1)
        return SerializeOldest(a_rSerializer, uVersion);
    if (uVersion <= 4)
        return SerializeOld(a_rSerializer, uVersion);
    if (!m_oEffect.Serialize(a_rSerializer) || !a_rSerializer.SerializeBool(&m_bDetached, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oLocator, nullptr))
        return false;
    // Version 5 ends before the target locator, which then keeps the value it had.
    return uVersion < 6 || a_rSerializer.SerializeObject(&m_oTargetLocator, nullptr);
}

bool oCEntityCpntFxSetup::SerializeOld(oISerializer& a_rSerializer, std::uint32_t a_uVersion)
{
    // Read into locals because the source locator is filled only once every step has passed. The
    // effect pointer and the detached flag are read in place, so a failed read can leave those two
    // changed.
    oCEntity3dNodeCpntLocatorSettings oNode;
    oCEntityCpntValuePicker oScale;
    oCEntityCpntValuePicker oPosition;
    oCEntity3dNodeCpntLocatorSettings oOrientationRef;
    oCEntityCpntValuePicker oOrientation;
    std::int32_t iPositionMode = 0;
    std::int32_t iOrientationMode = 0;
    std::int32_t iScaleMode = 0;
    if (!m_oEffect.Serialize(a_rSerializer) || !a_rSerializer.SerializeObject(&oNode, nullptr) ||
        !a_rSerializer.SerializeObject(&oScale, nullptr) || !a_rSerializer.SerializeBool(&m_bDetached, nullptr) ||
        !FxSetupReadMode(a_rSerializer, iPositionMode, 1) || !a_rSerializer.SerializeObject(&oPosition, nullptr) ||
        !FxSetupReadMode(a_rSerializer, iOrientationMode, 2) ||
        !a_rSerializer.SerializeObject(&oOrientationRef, nullptr) ||
        !a_rSerializer.SerializeObject(&oOrientation, nullptr))
        return false;
    // At version 2 no scale mode is stored: iScaleMode stays 0, though the scale picker was read
    // and is still kept below.
    if (a_uVersion >= 3 && !FxSetupReadMode(a_rSerializer, iScaleMode, 1))
        return false;
    if (a_uVersion >= 4)
    {
        // Nothing uses these two, but they must be read so that the stream stands at the end of
        // this object for whatever follows.
        bool bDropped = false;
        oCEntityCpntValuePicker oDropped;
        if (!a_rSerializer.SerializeBool(&bDropped, nullptr) || !a_rSerializer.SerializeObject(&oDropped, nullptr))
            return false;
    }
    m_oLocator.CopyFrom(oNode);
    m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride(iPositionMode);
    m_oLocator.m_oPositionValue = oPosition;
    m_oLocator.m_eOrientationMode = oSEntityLocatorOrientationOverride(iOrientationMode);
    FxSetupCopyNodeRef(m_oLocator.m_oOrientationRef, oOrientationRef);
    m_oLocator.m_oOrientationValue = oOrientation;
    m_oLocator.m_eScaleMode = oSEntityLocatorScaleOverride(iScaleMode);
    m_oLocator.m_oScaleValue = oScale;
    return true;
}

bool oCEntityCpntFxSetup::SerializeOldest(oISerializer& a_rSerializer, std::uint32_t a_uVersion)
{
    std::int32_t iUnused = 0;
    oCEntityCpntPicker oDroppedPicker;
    bool bDropped = false;
    oCTVector<oCEntity3dNodeCpntLocatorSettings> vNodes;
    if (!a_rSerializer.SerializeInt32(&iUnused, nullptr) || !a_rSerializer.SerializeBool(&m_bDetached, nullptr) ||
        !a_rSerializer.SerializeObject(&oDroppedPicker, nullptr) || !a_rSerializer.SerializeBool(&bDropped, nullptr) ||
        !m_oEffect.Serialize(a_rSerializer) || !oTSerializeVector(a_rSerializer, vNodes, nullptr))
        return false;
    // Only the first node counts: of three stored, the second and third are dropped. An empty
    // vector leaves the locator's reference as it was.
    if (!vNodes.IsEmpty())
        m_oLocator.CopyFrom(vNodes[0]);
    // This layout stores no modes, so they are set here, ahead of the early return, for version 0
    // and version 1 alike.
    m_oLocator.m_ePositionMode = oSEntityLocatorPositionOverride::None;
    m_oLocator.m_eOrientationMode = oSEntityLocatorOrientationOverride::None;
    m_oLocator.m_eScaleMode = oSEntityLocatorScaleOverride::None;
    if (a_uVersion < 1)
        return true;
    return a_rSerializer.SerializeObject(&m_oLocator.m_oPositionValue, nullptr) &&
           a_rSerializer.SerializeObject(&m_oLocator.m_oOrientationValue, nullptr);
}

void oCEntityCpntFxSetup::AppendLabel(oCTString<char>& a_rOut) const
{
    if (m_oEffect.GetPath().Length() == 0)
        a_rOut.Append(oSStringRef("(Empty FX)"));
    else
        a_rOut.Append(oSStringRef(m_oEffect.GetPath()));
}

void oCEntityCpntFxSetup::Attach(oIEntityCpntSettings* a_pSettings)
{
    // The relay target comes first: the effect pointer asks through it, so it has to be in place
    // before Link.
    SetRelayTarget(a_pSettings);
    // The IsLinked test keeps a repeated Attach from linking twice. With null settings nothing is
    // linked, yet both locators still get the null owner.
    if (m_oEffect.IsSet() && !m_oEffect.IsLinked() && a_pSettings != nullptr)
        m_oEffect.Link(oEGoPtrLinkReason::Link);
    m_oLocator.SetOwner(a_pSettings);
    m_oTargetLocator.SetOwner(a_pSettings);
    m_oLocator.ResolveRefs();
    m_oTargetLocator.ResolveRefs();
}

void oCEntityCpntFxSetup::ResolvePointers() { m_oEffect.Resolve(); }

void oCEntityCpntFxSetup::Release()
{
    m_oEffect.Unlink();
    m_oLocator.ReleaseRefs();
    m_oTargetLocator.ReleaseRefs();
}
