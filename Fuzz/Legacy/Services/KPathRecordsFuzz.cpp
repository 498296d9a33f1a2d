// The legacy path records read from arbitrary bytes and evaluated at fuzzed
// distances: the first byte picks a line (12, 30), a cubic spline (12, 11),
// a resampled spline (12, 31) or a flagged path (12, 23) on one of the
// three; the next eight bytes are two distances, the rest the record. A path
// that loads answers the point it writes, the same with or without a
// tangent; a flagged path raises no more events than the flags it passed.
#include "Legacy/Core/CFileInMem.h"
#include "Legacy/Core/CKCoreFactory.h"
#include "Legacy/Core/CKFileMem.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/IKLoadingInterfaces.h"
#include "Legacy/Services/Event/CKSrvEvent.h"
#include "Legacy/Services/PathFinding/CKFlaggedPath.h"
#include "Legacy/Services/PathFinding/CKLine.h"
#include "Legacy/Services/PathFinding/CKSpline4.h"
#include "Legacy/Services/PathFinding/CKSpline4L.h"
#include "KServiceFuzz.h"
#include "Tools/LegacyRecords/oLegacyEventRecords.h"

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>

namespace
{
// Evaluates a loaded path at the distances, with and without a tangent.
// (Tangent lengths are not checked: the table root of a squared length in
// the denormal range is far off, so a segment of about 1e-20 units
// normalises to a long vector.)
void PathFuzzEvaluate(IKPath& a_rPath, const float* a_pfDistances, int a_iCount)
{
    for (int i = 0; i < a_iCount; ++i)
    {
        KV3d vPoint, vTangent;
        const KV3d vAnswer = a_rPath.GetPoint(vPoint, a_pfDistances[i], &vTangent);
        if (std::memcmp(&vAnswer, &vPoint, sizeof vPoint) != 0)
            __builtin_trap();
        KV3d vAlone;
        a_rPath.ComputePoint(vAlone, a_pfDistances[i], nullptr);
        if (std::memcmp(&vAlone, &vPoint, sizeof vPoint) != 0)
            __builtin_trap();
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    if (a_uSize < 9 || a_uSize > (1u << 20))
        return 0;
    static const bool s_bCore = [] {
        oRestoreLegacyCore();
        return true;
    }();
    (void)s_bCore;
    float afDistances[6];
    std::memcpy(afDistances, a_pData + 1, 8);
    afDistances[2] = afDistances[0] + afDistances[1];
    afDistances[3] = -afDistances[0];
    afDistances[4] = 0.0f;
    afDistances[5] = 1e30f;

    CFileInMem oRecord;
    CKFileMem oFile;
    if (!KServiceFuzzOpen(oRecord, oFile, a_pData + 9, a_uSize - 9))
        return 0;
    oFile.SetRecordEnd(std::int64_t(a_uSize - 9));
    CKLine oLine;
    CKSpline4 oSpline;
    CKSpline4L oSampled;
    KServiceFuzzReferences oReferences;
    oReferences.m_vObjects = {{0, &oLine}, {1, &oSpline}, {2, &oSampled}};
    oFile.SetReader(&oReferences);
    switch (a_pData[0] % 4)
    {
    case 0:
        if (oLine.Load(&oFile, 0) == 1)
            PathFuzzEvaluate(oLine, afDistances, 6);
        break;
    case 1:
        if (oSpline.Load(&oFile, 0) == 1)
            PathFuzzEvaluate(oSpline, afDistances, 6);
        break;
    case 2:
        if (oSampled.Load(&oFile, 0) == 1)
        {
            PathFuzzEvaluate(oSampled, afDistances, 6);
            const float fDistance = oSampled.ProjectPoint({afDistances[0], afDistances[1], afDistances[2]});
            KV3d vPoint;
            oSampled.ComputePoint(vPoint, fDistance, nullptr);
        }
        break;
    default:
    {
        // The flagged path walks a fixed line.
        oLine.m_uSegmentCount = 2;
        oLine.m_fLength = 20.0f;
        oLine.m_vPoints = {{0, 0, 0}, {10, 0, 0}, {10, 0, 10}};
        oLine.m_vSegmentLengths = {10.0f, 10.0f};
        CKFlaggedPath oFlagged;
        if (oFlagged.Load(&oFile, 0) != 1)
            break;
        // A fresh event service per input, every id naming one of its events:
        // its pending count stays small.
        IKBaseClass* pEvents = oGetLegacyFactory()->Create(1, 5);
        CKSrvEvent* pEventService = dynamic_cast<CKSrvEvent*>(pEvents);
        oGetLegacyYellowPages()->SetEventService(pEventService);
        if (pEventService)
        {
            oSLegacyEventServiceRecord oEvents;
            oEvents.m_vAnyInput.resize(CKSrvEvent::FirstNoEvent / 8);
            const std::vector<std::uint8_t> vEvents = oLegacyEventServiceData(oEvents);
            CFileInMem oEventRecord;
            CKFileMem oEventFile;
            if (KServiceFuzzOpen(oEventRecord, oEventFile, vEvents.data(), vEvents.size()))
                pEventService->Load(&oEventFile, 0);
        }
        KV3d vPoint, vTangent;
        for (const float fDistance : afDistances)
            oFlagged.MoveTo(vPoint, fDistance, &vTangent);
        oFlagged.SetDistancePoint(vPoint, afDistances[1]);
        // Six moves raise at most every flag six times.
        const bool bTooMany =
            pEventService && std::int64_t(pEventService->GetPendingCount()) > 6 * std::int64_t(oFlagged.GetFlagCount());
        oGetLegacyYellowPages()->SetEventService(nullptr);
        if (pEvents)
            oGetLegacyFactory()->Destroy(pEvents);
        if (bTooMany)
            __builtin_trap();
        oFlagged.Clear();
        break;
    }
    }
    return 0;
}
