#include "Legacy/Services/KServiceStandIns.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/CKYellowPages.h"
#include "Legacy/Core/KCallRecord.h"
#include "Legacy/Core/KLegacyGameLayer.h"

#include <string>

namespace
{
const CKTClassRegistration<CKSrvCinematic> s_oServiceCinematicRegistration(1, 4);

// The registry field of a stand-in service.
void ServiceSetField(int a_iClassId, IKBaseClass* a_pValue, IKBaseClass* a_pOnlyWhen)
{
    CKYellowPages* pPages = oGetLegacyYellowPages();
    if (!pPages)
        return;
    IKBaseClass* (CKYellowPages::*pfnGet)() const = nullptr;
    void (CKYellowPages::*pfnSet)(IKBaseClass*) = nullptr;
    switch (a_iClassId)
    {
    case 4: pfnGet = &CKYellowPages::GetCinematicService, pfnSet = &CKYellowPages::SetCinematicService; break;
    default: return;
    }
    // A null condition sets the field outright; otherwise it changes only while it still holds
    // that object, so a shutdown cannot remove another service that has since taken the field.
    if (!a_pOnlyWhen || (pPages->*pfnGet)() == a_pOnlyWhen)
        (pPages->*pfnSet)(a_pValue);
}

void ServiceRecord(const std::string& a_rWhat)
{
    KRecordCall(a_rWhat);
}
} // namespace

template<int TClassId>
void KTRecordingService<TClassId>::Record(const char* a_pOperation) const
{
    if (KIsCallRecording())
        ServiceRecord("Service" + std::to_string(TClassId) + "." + a_pOperation);
}

template<int TClassId>
int KTRecordingService<TClassId>::DeclareSave(int a_iKind)
{
    if (KIsCallRecording())
        ServiceRecord("Service" + std::to_string(TClassId) + ".DeclareSave(" + std::to_string(a_iKind) + ")");
    return 1;
}

template<int TClassId>
int KTRecordingService<TClassId>::Init()
{
    Record("Init");
    ServiceSetField(TClassId, this, nullptr);
    return 1;
}

template<int TClassId>
void KTRecordingService<TClassId>::Shutdown()
{
    Record("Shutdown");
    ServiceSetField(TClassId, nullptr, this);
}

// The member bodies are visible only here, so each identifier in use needs its own instantiation.
template class KTRecordingService<4>;

void CKSrvCinematic::Op23(int a_iValue)
{
    if (KIsCallRecording())
        ServiceRecord("Service4.Op23(" + std::to_string(a_iValue) + ")");
}
