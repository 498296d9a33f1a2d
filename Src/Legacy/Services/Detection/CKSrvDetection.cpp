#include "Legacy/Services/Detection/CKSrvDetection.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Scene/CSGLeaf.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
const CKTClassRegistration<CKSrvDetection> s_oServiceDetectionRegistration(1, CKSrvDetection::ClassId);

constexpr std::int64_t DetectionBoxBytes = 24;
constexpr std::int64_t DetectionSphereBytes = 20;
constexpr std::int64_t DetectionGateBytes = 21;
constexpr std::int64_t DetectorBytes = 8;
constexpr std::int64_t TrackedBytes = 4;

float Axis(const GfxVector3& a_r, int a_iAxis)
{
    return a_iAxis == 0 ? a_r.x : a_iAxis == 1 ? a_r.y : a_r.z;
}

bool ReadFloats(IKFile* a_pFile, float* a_pfValues, int a_iCount)
{
    return a_pFile->ReadValues(a_pfValues, 4, a_iCount) == 4 * a_iCount;
}

bool ReadDetector(IKFile* a_pFile, CSDetector& a_rEntry)
{
    std::uint16_t au[4] = {};
    if (a_pFile->ReadValues(au, 2, 4) != 8)
        return false;
    a_rEntry.m_uZone = au[0];
    a_rEntry.m_uTracked = au[1];
    // A detector starts the level as its active-at-start bit says.
    a_rEntry.m_uFlags = std::uint16_t((au[2] & ~CSDetector::FlagActive) | ((au[2] >> 1) & CSDetector::FlagActive));
    a_rEntry.m_uEvent = au[3];
    return true;
}

// One crossing test of a gate's side axis: the segment from p to c comes
// within (lo, hi) from one side or the other.
bool SideApproaches(float a_fPrevious, float a_fCurrent, float a_fLow, float a_fHigh)
{
    return (a_fPrevious > a_fLow && a_fHigh > a_fCurrent) || (a_fPrevious < a_fHigh && a_fLow < a_fCurrent);
}
} // namespace

CKSrvDetection::CKSrvDetection()
{
    m_uPriority = 150;
    KFileInPages(&CKYellowPages::SetDetectionService, this);
}

CKSrvDetection::~CKSrvDetection()
{
    KWithdrawFromPages(&CKYellowPages::GetDetectionService, &CKYellowPages::SetDetectionService, this);
}

void CKSrvDetection::Clear()
{
    std::vector<CSDetectionBox>().swap(m_vBoxes);
    std::vector<CSDetectionSphere>().swap(m_vSpheres);
    std::vector<CSDetectionGate>().swap(m_vGates);
    std::vector<CSGLeaf*>().swap(m_vTracked);
    std::vector<GfxVector3>().swap(m_vPrevious);
    for (std::vector<CSDetector>& rList : m_avLists)
        std::vector<CSDetector>().swap(rList);
    m_bStarted = false;
}

int CKSrvDetection::OnMessage(int a_iMessage, void*)
{
    const int iFamily = (a_iMessage >> 8) & 0xFF;
    const bool bOn = iFamily >= FamilyOn && iFamily < FamilyOn + ListCount;
    const bool bOff = iFamily >= FamilyOff && iFamily < FamilyOff + ListCount;
    if (!bOn && !bOff)
        return 1;
    std::vector<CSDetector>& rList = m_avLists[bOn ? iFamily - FamilyOn : iFamily - FamilyOff];
    // An entry past the list switches nothing.
    const std::size_t uEntry = std::size_t(a_iMessage & 0xFF);
    if (uEntry < rList.size())
    {
        std::uint16_t& ruFlags = rList[uEntry].m_uFlags;
        ruFlags = bOn ? std::uint16_t(ruFlags | CSDetector::FlagActive)
                      : std::uint16_t(ruFlags & ~CSDetector::FlagActive);
    }
    return 0;
}

int CKSrvDetection::DeclareSave(int a_iKind)
{
    if (a_iKind != KSaveLevel && a_iKind != KSaveCheckpoint)
        return 1;
    KRegisterForSave(this);
    return 1;
}

int CKSrvDetection::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveCheckpoint)
        return 1;
    for (const std::vector<CSDetector>& rList : m_avLists)
        for (const CSDetector& rEntry : rList)
        {
            const std::uint8_t uActive = std::uint8_t(rEntry.m_uFlags & CSDetector::FlagActive);
            if (a_pFile->WriteValues(&uActive, 1, 1) != 1)
                return 0;
        }
    return 1;
}

int CKSrvDetection::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        for (std::vector<CSDetector>& rList : m_avLists)
            for (CSDetector& rEntry : rList)
            {
                std::uint8_t uActive = 0;
                if (a_pFile->ReadValues(&uActive, 1, 1) != 1)
                    return 0;
                rEntry.m_uFlags = std::uint16_t((rEntry.m_uFlags & ~CSDetector::FlagActive) | (uActive & 1u));
            }
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    Clear();
    // The five list counts, boxes, spheres, gates, tracked nodes, previous
    // positions.
    std::uint16_t auCounts[ListCount + 5] = {};
    if (a_pFile->ReadValues(auCounts, 2, ListCount + 5) != 2 * (ListCount + 5))
        return 0;
    const std::uint16_t* puLists = auCounts;
    const std::size_t uBoxes = auCounts[ListCount], uSpheres = auCounts[ListCount + 1];
    const std::size_t uGates = auCounts[ListCount + 2], uTracked = auCounts[ListCount + 3];
    const std::size_t uPrevious = auCounts[ListCount + 4];
    std::int64_t iEntries = 0;
    for (int i = 0; i < ListCount; ++i)
        iEntries += puLists[i];
    // The update records tracked node i for each previous position i.
    if (uPrevious > uTracked)
        return 0;
    if (!KRecordHolds(a_pFile, std::int64_t(uBoxes) * DetectionBoxBytes + std::int64_t(uSpheres) * DetectionSphereBytes
                                   + std::int64_t(uGates) * DetectionGateBytes + iEntries * DetectorBytes
                                   + std::int64_t(uTracked) * TrackedBytes))
        return 0;
    std::vector<CSDetectionBox> vBoxes(uBoxes);
    for (CSDetectionBox& rBox : vBoxes)
        if (!ReadFloats(a_pFile, rBox.m_afMax, 3) || !ReadFloats(a_pFile, rBox.m_afMin, 3))
            return 0;
    std::vector<CSDetectionSphere> vSpheres(uSpheres);
    for (CSDetectionSphere& rSphere : vSpheres)
        if (!ReadFloats(a_pFile, rSphere.m_afCentre, 3) || !ReadFloats(a_pFile, &rSphere.m_fRadius, 1)
            || !ReadFloats(a_pFile, &rSphere.m_fRadiusSquared, 1))
            return 0;
    std::vector<CSDetectionGate> vGates(uGates);
    for (CSDetectionGate& rGate : vGates)
        if (!ReadFloats(a_pFile, rGate.m_afCentre, 3) || !ReadFloats(a_pFile, &rGate.m_fHalfU, 1)
            || !ReadFloats(a_pFile, &rGate.m_fHalfV, 1) || a_pFile->ReadValues(&rGate.m_uDirection, 1, 1) != 1)
            return 0;
    const std::size_t auZones[ListCount] = {uBoxes, uSpheres, uGates, uBoxes, uSpheres};
    std::vector<CSDetector> avLists[ListCount];
    for (int i = 0; i < ListCount; ++i)
    {
        avLists[i].resize(puLists[i]);
        for (CSDetector& rEntry : avLists[i])
        {
            if (!ReadDetector(a_pFile, rEntry))
                return 0;
            // A detector names a zone of its kind and a tracked node whose
            // previous position is recorded.
            if (rEntry.m_uZone >= auZones[i] || rEntry.m_uTracked >= uPrevious)
                return 0;
        }
    }
    std::vector<CSGLeaf*> vTracked(uTracked, nullptr);
    for (CSGLeaf*& rpNode : vTracked)
    {
        IKBaseClass* pObject = nullptr;
        if (a_pFile->ReadInt(&pObject) != 4)
            return 0;
        // Without the loading manager the field would hold a raw word.
        rpNode = a_pFile->GetReader() ? dynamic_cast<CSGLeaf*>(pObject) : nullptr;
    }
    m_vBoxes = std::move(vBoxes);
    m_vSpheres = std::move(vSpheres);
    m_vGates = std::move(vGates);
    m_vTracked = std::move(vTracked);
    m_vPrevious.assign(uPrevious, GfxVector3{0.0f, 0.0f, 0.0f});
    for (int i = 0; i < ListCount; ++i)
        m_avLists[i] = std::move(avLists[i]);
    return 1;
}

void CKSrvDetection::Stop()
{
    for (std::vector<CSDetector>& rList : m_avLists)
        for (std::size_t i = rList.size(); i-- > 0;)
        {
            std::uint16_t& ruFlags = rList[i].m_uFlags;
            ruFlags = std::uint16_t((ruFlags & ~CSDetector::FlagActive) | ((ruFlags >> 1) & CSDetector::FlagActive));
        }
}

bool CKSrvDetection::EntersBox(const CSDetectionBox& a_rBox, const GfxVector3& a_rCurrent,
                               const GfxVector3& a_rPrevious)
{
    bool bCurrentInside = true;
    bool bPreviousInside = true;
    for (int i = 0; i < 3; ++i)
    {
        const float fC = Axis(a_rCurrent, i), fP = Axis(a_rPrevious, i);
        if (!(a_rBox.m_afMin[i] < fC && fC < a_rBox.m_afMax[i]))
            bCurrentInside = false;
        if (fP < a_rBox.m_afMin[i] || fP > a_rBox.m_afMax[i])
            bPreviousInside = false;
    }
    return bCurrentInside && !bPreviousInside;
}

bool CKSrvDetection::IsInsideClosedBox(const CSDetectionBox& a_rBox, const GfxVector3& a_rPoint)
{
    for (int i = 0; i < 3; ++i)
    {
        const float f = Axis(a_rPoint, i);
        if (!(a_rBox.m_afMin[i] <= f && f <= a_rBox.m_afMax[i]))
            return false;
    }
    return true;
}

bool CKSrvDetection::IsInsideSphere(const CSDetectionSphere& a_rSphere, const GfxVector3& a_rPoint)
{
    float fSquared = 0.0f;
    for (int i = 0; i < 3; ++i)
    {
        const float fD = a_rSphere.m_afCentre[i] - Axis(a_rPoint, i);
        // The per-axis test rejects early.
        if (!(fD <= a_rSphere.m_fRadius && -fD <= a_rSphere.m_fRadius))
            return false;
        fSquared += fD * fD;
    }
    return fSquared <= a_rSphere.m_fRadiusSquared;
}

bool CKSrvDetection::CrossesGate(const CSDetectionGate& a_rGate, const GfxVector3& a_rCurrent,
                                 const GfxVector3& a_rPrevious)
{
    if (a_rGate.m_uDirection > 5)
        return false;
    const int iAxis = a_rGate.m_uDirection / 2;
    const int iU = iAxis == 0 ? 1 : 0;
    const int iV = iAxis == 2 ? 1 : 2;
    const float fPlane = a_rGate.m_afCentre[iAxis];
    const float fP = Axis(a_rPrevious, iAxis), fC = Axis(a_rCurrent, iAxis);
    const bool bTowardsPlus = (a_rGate.m_uDirection & 1) != 0;
    if (bTowardsPlus ? !(fP < fPlane && fC >= fPlane) : !(fP > fPlane && fC <= fPlane))
        return false;
    const float fLowU = a_rGate.m_afCentre[iU] - a_rGate.m_fHalfU, fHighU = a_rGate.m_afCentre[iU] + a_rGate.m_fHalfU;
    const float fLowV = a_rGate.m_afCentre[iV] - a_rGate.m_fHalfV, fHighV = a_rGate.m_afCentre[iV] + a_rGate.m_fHalfV;
    const float fPU = Axis(a_rPrevious, iU), fCU = Axis(a_rCurrent, iU);
    const float fPV = Axis(a_rPrevious, iV), fCV = Axis(a_rCurrent, iV);
    if (!SideApproaches(fPU, fCU, fLowU, fHighU) || !SideApproaches(fPV, fCV, fLowV, fHighV))
        return false;
    const float fRun = fC - fP;
    if (fRun == 0.0f)
        return false;
    const float fT = (fPlane - fP) / fRun;
    const float fAtU = fPU + fT * (fCU - fPU);
    const float fAtV = fPV + fT * (fCV - fPV);
    return fLowU < fAtU && fAtU < fHighU && fLowV < fAtV && fAtV < fHighV;
}

GfxVector3 CKSrvDetection::TrackedPosition(std::size_t a_uIndex) const
{
    const CSGLeaf* pNode = m_vTracked[a_uIndex];
    return pNode ? pNode->GetPosition() : GfxVector3{0.0f, 0.0f, 0.0f};
}

void CKSrvDetection::RecordPositions()
{
    for (std::size_t i = 0; i < m_vPrevious.size(); ++i)
        if (m_vTracked[i])
            m_vPrevious[i] = TrackedPosition(i);
}

bool CKSrvDetection::Holds(int a_iList, const CSDetector& a_rEntry) const
{
    const GfxVector3 vCurrent = TrackedPosition(a_rEntry.m_uTracked);
    const GfxVector3& rPrevious = m_vPrevious[a_rEntry.m_uTracked];
    const bool bWantInside = (a_rEntry.m_uFlags & CSDetector::FlagWantInside) != 0;
    switch (a_iList)
    {
    case BoxEnter:
        return EntersBox(m_vBoxes[a_rEntry.m_uZone], vCurrent, rPrevious);
    case SphereEnter:
    {
        const CSDetectionSphere& rSphere = m_vSpheres[a_rEntry.m_uZone];
        return IsInsideSphere(rSphere, vCurrent) && !IsInsideSphere(rSphere, rPrevious);
    }
    case GateCross:
        return CrossesGate(m_vGates[a_rEntry.m_uZone], vCurrent, rPrevious);
    case BoxState:
        return IsInsideClosedBox(m_vBoxes[a_rEntry.m_uZone], vCurrent) == bWantInside;
    default:
    {
        const CSDetectionSphere& rSphere = m_vSpheres[a_rEntry.m_uZone];
        float fSquared = 0.0f;
        for (int i = 0; i < 3; ++i)
        {
            const float fD = rSphere.m_afCentre[i] - Axis(vCurrent, i);
            fSquared += fD * fD;
        }
        return (fSquared <= rSphere.m_fRadiusSquared) == bWantInside;
    }
    }
}

void CKSrvDetection::Update(IKTime*)
{
    if (!m_bStarted)
    {
        m_bStarted = true;
        RecordPositions();
        return;
    }
    CKSrvEvent* pEvents = KFindInPages<CKSrvEvent>(&CKYellowPages::GetEventService);
    for (int iList = 0; iList < ListCount; ++iList)
        for (const CSDetector& rEntry : m_avLists[iList])
        {
            // A tracked reference that named no scene node watches nothing.
            if (!rEntry.IsActive() || !m_vTracked[rEntry.m_uTracked] || !Holds(iList, rEntry))
                continue;
            if (pEvents && rEntry.m_uEvent < FirstNoEvent)
                pEvents->Raise(rEntry.m_uEvent);
        }
    RecordPositions();
}

void CKSrvDetection::SetPreviousPosition(const CSGLeaf* a_pNode, const GfxVector3& a_rPosition)
{
    if (!a_pNode)
        return;
    for (std::size_t i = m_vPrevious.size(); i-- > 0;)
        if (m_vTracked[i] == a_pNode)
        {
            m_vPrevious[i] = a_rPosition;
            return;
        }
}

int CKSrvDetection::GetEntryCount(int a_iList) const
{
    return a_iList >= 0 && a_iList < ListCount ? int(m_avLists[a_iList].size()) : 0;
}

const CSDetector* CKSrvDetection::GetEntry(int a_iList, int a_iEntry) const
{
    if (a_iList < 0 || a_iList >= ListCount || a_iEntry < 0 || std::size_t(a_iEntry) >= m_avLists[a_iList].size())
        return nullptr;
    return &m_avLists[a_iList][std::size_t(a_iEntry)];
}

CSGLeaf* CKSrvDetection::GetTracked(int a_iIndex) const
{
    return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vTracked.size() ? m_vTracked[std::size_t(a_iIndex)] : nullptr;
}

GfxVector3 CKSrvDetection::GetPreviousPosition(int a_iIndex) const
{
    return a_iIndex >= 0 && std::size_t(a_iIndex) < m_vPrevious.size() ? m_vPrevious[std::size_t(a_iIndex)]
                                                                        : GfxVector3{0.0f, 0.0f, 0.0f};
}
