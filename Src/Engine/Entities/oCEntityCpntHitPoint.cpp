/*
 * Keeps an entity's hit points between 0 and a maximum that may change while it runs, and tells
 * the rest of the entity about each change. Hits arrive from the linked hittable through OnHit,
 * which calls Damage or Heal; these, like activation and SetMaxHitPoint, end in SetHitPoint, which
 * clamps, runs the handlers, publishes the outputs and saves the ratio in the persistent data.
 * That ratio restores the hit points at a later activation. Handlers and receivers may destroy the
 * component in the middle of a call, so code that runs after them checks a life guard or a
 * returned bool before touching members.
 */
#include "Engine/Entities/oCEntityCpntHitPoint.h"

#include "Kernel/Containers/oEnumSerialize.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCMetaClassCategory.h"
#include "Common/Reflection/oMetaRegistry.h"
#include "Engine/Entities/oCBasicDamage.h"
#include "Engine/Entities/oCBasicDamageFeedback.h"
#include "Engine/Entities/oCEntityCpntHitPointPersistentData.h"
#include "Engine/Entities/oCEntityCpntHittable.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

namespace
{
const char* const s_apszChangeMaxBhvs[] = {"Fix Ratio", "Fix Hit Point", "Fill Hit Point"};

void RegisterChangeMaxBhvs(oIMetaClass* a_pClass)
{
    oRegisterMetaEnumNames(a_pClass, "oSEntityCpntHitPointChangeMaxBhv", "EntityCpntHitPoint Change Max Bhv",
                           0x124A07D4, s_apszChangeMaxBhvs);
}

// Gives null both for missing data and for data of another type, so callers need a single test.
oCEntityCpntHitPointPersistentData* HitPointData(oCEntityCpntPersistentData* a_pData)
{
    return dynamic_cast<oCEntityCpntHitPointPersistentData*>(a_pData);
}
} // namespace

oMETA_ENUM_DEFINE(oSEntityCpntHitPointChangeMaxBhv, 0x124A07D3, &RegisterChangeMaxBhvs)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHitPointSettings, oCEntityCpntHitPointSettings::ClassId,
                            oIEntityCpntSettings, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_CONCRETE(oCEntityCpntHitPoint, oCEntityCpntHitPoint::ClassId, oIEntityCpnt, oEMetaRoute::Virtual)

void oCEntityCpntHitPointSettings::RegisterMembers(oCMetaClass* a_pClass)
{
    oSetMetaClassCategory(a_pClass, oGetAttackMetaClassCategory());
    a_pClass->SetLabel(oSStringRef("Hit Point"));
    a_pClass->SetVersion(1, VersionMinor);
}

oCEntityCpntHitPointSettings::oCEntityCpntHitPointSettings()
    : m_oHittableCpnt(this, oCEntityCpntHittableSettings::GetStaticMetaClass()), m_oActivateOnDeathCpnt(this),
      m_oActivateOnDamageCpnt(this), m_oActivateOnHealCpnt(this), m_oMaxHitPoint(this), m_oInitialHitPoint(this)
{
    m_oMaxHitPoint.m_oDefaultValue.SetFloat(100.0f);
    m_oInitialHitPoint.m_oDefaultValue.SetFloat(0.0f);
}

bool oCEntityCpntHitPointSettings::Serialize(oISerializer& a_rSerializer)
{
    const bool bWriting = a_rSerializer.IsWriting();
    // Decides which fields are present when reading. Each test below belongs to one step in the
    // growth of the format, and fields an older stream lacks keep their current values.
    const std::uint32_t uVersion = bWriting ? VersionMinor : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    if (!oIEntityCpntSettings::Serialize(a_rSerializer) ||
        !a_rSerializer.SerializeObject(&m_oHittableCpnt, nullptr) ||
        !a_rSerializer.SerializeObject(&m_oActivateOnDeathCpnt, nullptr) ||
        (uVersion >= 1 && !a_rSerializer.SerializeObject(&m_oActivateOnDamageCpnt, nullptr)) ||
        (uVersion >= 4 && !a_rSerializer.SerializeObject(&m_oActivateOnHealCpnt, nullptr)))
        return false;
    // Before minor 5 the maximum was a plain float. It becomes the default value of the picker,
    // and the behaviour on a changed maximum stays as it was.
    if (uVersion < 5)
    {
        float fMax = 100.0f;
        if (!a_rSerializer.SerializeFloat(&fMax, nullptr))
            return false;
        m_oMaxHitPoint.m_oDefaultValue.SetFloat(fMax);
    }
    else if (!a_rSerializer.SerializeObject(&m_oMaxHitPoint, nullptr) ||
             !oSerializeEnum3(a_rSerializer, m_eChangeMaxBhv))
        return false;
    if (uVersion >= 6 && !a_rSerializer.SerializeObject(&m_oInitialHitPoint, nullptr))
        return false;
    // Only minor 2 carries a trailing bool and value picker. They are read into locals so that the
    // stream ends up just past this object.
    if (uVersion == 2)
    {
        bool bDropped = false;
        oCEntityCpntValuePicker oDropped(this);
        return a_rSerializer.SerializeBool(&bDropped, nullptr) && a_rSerializer.SerializeObject(&oDropped, nullptr);
    }
    return true;
}

oIMetaClass* oCEntityCpntHitPointSettings::GetCpntMetaClass() const
{
    return oCEntityCpntHitPoint::GetStaticMetaClass();
}

oIEntityCpnt* oCEntityCpntHitPointSettings::CreateCpnt() const { return new oCEntityCpntHitPoint(this); }

void oCEntityCpntHitPointSettings::SetOwner(oCEntitySettings* a_pOwner)
{
    oIEntityCpntSettings::SetOwner(a_pOwner);
    m_oMaxHitPoint.m_pOwner = this;
    m_oInitialHitPoint.m_pOwner = this;
    m_oMaxHitPoint.ResolveRefs();
    m_oInitialHitPoint.ResolveRefs();
}

void oCEntityCpntHitPointSettings::ClearOwner(oCEntitySettings* a_pOwner)
{
    // The pickers let go of their references before the base part clears the owner, the reverse of
    // SetOwner.
    m_oMaxHitPoint.ReleaseRefs();
    m_oInitialHitPoint.ReleaseRefs();
    oIEntityCpntSettings::ClearOwner(a_pOwner);
}

oCEntityCpntPersistentData* oCEntityCpntHitPointSettings::CreatePersistentData() const
{
    return oTCreateSerializable<oCEntityCpntHitPointPersistentData>();
}

void oCEntityCpntHitPointSettings::FillPersistentData(oCEntityCpntPersistentData& a_rData) const
{
    oIEntityCpntSettings::FillPersistentData(a_rData);
    // Fresh data stands for full hit points that have never been used, which lets the first
    // activation apply the initial hit points instead of the ratio.
    if (auto* p = HitPointData(&a_rData))
    {
        p->m_bFirstUse = true;
        p->m_fRatio = 1.0f;
    }
}

// --- runtime -----------------------------------------------------------------

oCEntityCpntHitPoint::~oCEntityCpntHitPoint()
{
    // The hittable and the persistent data both hold a raw pointer to this component, so both are
    // detached before it goes.
    LeaveHittable();
    if (auto* p = HitPointData(GetPersistentData()))
        p->SetResetCallback(nullptr, nullptr);
}

oCEntityCpntOutput* oCEntityCpntHitPoint::GetOutput(std::uint32_t a_uId)
{
    switch (a_uId)
    {
    case HitPointRatioOutputId:
        return &m_oHitPointRatioOutput;
    case HitPointOutputId:
        return &m_oHitPointOutput;
    case MaxHitPointOutputId:
        return &m_oMaxHitPointOutput;
    case HitPointTextOutputId:
        return &m_oHitPointTextOutput;
    case DamagedOutputId:
        return &m_oDamagedOutput;
    case HealedOutputId:
        return &m_oHealedOutput;
    default:
        // Ids not handled here may still belong to the base class.
        return oIEntityCpnt::GetOutput(a_uId);
    }
}

void oCEntityCpntHitPoint::_ResolveLinks()
{
    const oCEntityCpntHitPointSettings& r = Settings();
    // The cast leaves null if the picker finds nothing or another type; the component then works
    // without receiving hits.
    m_pHittable = dynamic_cast<oCEntityCpntHittable*>(r.m_oHittableCpnt.Resolve(m_pEntity));
    m_pDeathCpnt = r.m_oActivateOnDeathCpnt.Resolve(m_pEntity);
    m_pDamageCpnt = r.m_oActivateOnDamageCpnt.Resolve(m_pEntity);
    m_pHealCpnt = r.m_oActivateOnHealCpnt.Resolve(m_pEntity);
    m_oMaxHitPoint.Bind(m_pEntity, r.m_oMaxHitPoint);
    m_oInitialHitPoint.Bind(m_pEntity, r.m_oInitialHitPoint);
}

void oCEntityCpntHitPoint::_UnresolveLinks()
{
    m_oMaxHitPoint.Unbind();
    m_oInitialHitPoint.Unbind();
    // Disconnects through m_pListened, the hittable actually connected to, while that pointer is
    // still set.
    LeaveHittable();
    m_pHittable = nullptr;
    m_pDeathCpnt = m_pDamageCpnt = m_pHealCpnt = nullptr;
}

void oCEntityCpntHitPoint::_OnActivate()
{
    // The test on m_pListened keeps a repeated activation from connecting the handler twice.
    if (m_pHittable != nullptr && m_pListened == nullptr)
    {
        m_pListened = m_pHittable;
        m_pListened->m_oHitListeners.Connect(this, &OnHittableHit);
    }
    m_oMaxHitPoint.SetHandler(this, &OnMaxChanged);
    // The first setting's handlers and receivers may destroy the component.
    const oCLifeGuard oAlive(GetLife());
    // Sets the maximum before the starting hit points, since SetHitPoint clamps against it. With
    // an old maximum of 0 this already restores the saved ratio.
    SetMaxHitPoint(m_oMaxHitPoint.GetFloat());
    if (!oAlive.IsAlive())
        return;
    // Without persistent data the component starts full. With a saved ratio of 0.5 and a maximum
    // of 200 it starts at 100.
    float fStart = m_fMaxHitPoint;
    if (auto* pData = HitPointData(GetPersistentData()))
    {
        pData->SetResetCallback(this, &OnReset);
        fStart = pData->m_fRatio * m_fMaxHitPoint;
        // The initial hit points count once per set of persistent data, and only when above 0; 0,
        // the default, means start from the ratio. The flag is dropped before SetHitPoint, whose
        // handlers may destroy the component.
        if (pData->m_bFirstUse)
        {
            pData->m_bFirstUse = false;
            const float fInitial = m_oInitialHitPoint.GetFloat();
            if (fInitial > 0.0f)
                fStart = fInitial;
        }
    }
    SetHitPoint(fStart);
}

void oCEntityCpntHitPoint::_OnDeactivate()
{
    // From here on a reset of the data no longer reaches this component.
    if (auto* pData = HitPointData(GetPersistentData()))
        pData->SetResetCallback(nullptr, nullptr);
    LeaveHittable();
}

void oCEntityCpntHitPoint::LeaveHittable()
{
    if (m_pListened != nullptr)
        m_pListened->m_oHitListeners.Disconnect(this, &OnHittableHit);
    m_pListened = nullptr;
}

void oCEntityCpntHitPoint::OnHittableHit(void* a_pThis, const oSEntityHit& a_rHit)
{
    static_cast<oCEntityCpntHitPoint*>(a_pThis)->OnHit(a_rHit);
}

void oCEntityCpntHitPoint::OnMaxChanged(void* a_pThis, const oCEntityValueUnion& a_rValue)
{
    static_cast<oCEntityCpntHitPoint*>(a_pThis)->SetMaxHitPoint(a_rValue.AsFloat());
}

void oCEntityCpntHitPoint::OnReset(void* a_pThis) { static_cast<oCEntityCpntHitPoint*>(a_pThis)->ResetHitPoint(); }

float oCEntityCpntHitPoint::GetHitPointRatio() const
{
    // A maximum of zero, nearly zero or below gives 0 instead of a division by it.
    return m_fMaxHitPoint > 1e-7f ? m_fHitPoint / m_fMaxHitPoint : 0.0f;
}

std::int32_t oCEntityCpntHitPoint::DisplayedMaxInt(float a_fMax)
{
    // NaN would pass through the clamp below, and converting it to an integer is undefined.
    if (std::isnan(a_fMax))
        return 0;
    const double dMax = a_fMax;
    // For positive values a fraction of exactly one half goes down: 100.5 shows as 100 and 100.6
    // as 101.
    const double dRounded = dMax - std::trunc(dMax) > 0.5 ? std::ceil(dMax) : std::floor(dMax);
    // A maximum beyond the 32-bit range saturates.
    return std::int32_t(std::clamp(dRounded, double(INT_MIN), double(INT_MAX)));
}

float oCEntityCpntHitPoint::DisplayedMax(float a_fMax) { return float(DisplayedMaxInt(a_fMax)); }

namespace
{
// The shown hit points, whole: the ceiling of the hit points, at most the
// shown maximum. In double so that the text keeps the exact maximum; the
// float output is its rounding (rounding keeps the order, so it equals the
// minimum taken in float).
double ShownHitPoint(float a_fHitPoint, double a_dDisplayedMax)
{
    // Rounding up keeps a survivor with 0.2 hit points from showing 0, as long as the maximum
    // itself shows at least 1. With 99.3 of 99.3 the ceiling is 100, but the shown maximum of 99
    // limits it.
    return std::min(a_dDisplayedMax, std::ceil(double(a_fHitPoint)));
}
} // namespace

float oCEntityCpntHitPoint::DisplayedHitPoint(float a_fHitPoint, float a_fDisplayedMax)
{
    return float(ShownHitPoint(a_fHitPoint, a_fDisplayedMax));
}

void oCEntityCpntHitPoint::SetHitPoint(float a_fHitPoint)
{
    const float fOld = m_fHitPoint;
    m_fHitPoint = Clamped(a_fHitPoint, m_fMaxHitPoint);
    // The death and change handlers, the death component and the receivers
    // may destroy the component (a death that despawns the entity at once):
    // each call out ends the change when it did.
    const oCLifeGuard oAlive(GetLife());
    // Death is the step from above 0 down to 0, so setting 0 again does not repeat it. The new hit
    // points are already stored when the death handlers run, but the outputs are published later.
    if (m_fHitPoint <= 0.0f && fOld > 0.0f)
    {
        if (!m_oDeathCallbacks.Emit(this))
            return;
        oRequestEntityCpntActivate(m_pDeathCpnt);
        if (!oAlive.IsAlive())
            return;
    }
    if (m_fHitPoint != fOld && !m_oChangeCallbacks.Emit(this))
        return;
    // Computed after the handlers, so a change they made to the hit points or the maximum is
    // included. Publishing goes ahead even with unchanged hit points, because the maximum may be
    // what changed.
    const float fRatio = GetHitPointRatio();
    const std::int32_t iMax = DisplayedMaxInt(m_fMaxHitPoint);
    const double dShown = ShownHitPoint(m_fHitPoint, double(iMax));
    if (!m_oHitPointRatioOutput.PublishFloat(fRatio) || !m_oHitPointOutput.PublishFloat(float(dShown)) ||
        !m_oMaxHitPointOutput.PublishFloat(float(iMax)))
        return;
    // The text is formatted only if something receives it. Both numbers lie within the 32-bit
    // range, so even the longest pair fits the buffer.
    if (m_oHitPointTextOutput.Count() > 0)
    {
        char acText[32];
        std::snprintf(acText, sizeof(acText), "%lld/%lld", static_cast<long long>(dShown),
                      static_cast<long long>(iMax));
        oCEntityValueUnion oText;
        oText.SetString(oSStringRef(acText));
        if (!m_oHitPointTextOutput.Publish(oText))
            return;
    }
    // Reached only if the component survived all the calls above. The next activation starts from
    // this ratio.
    if (auto* pData = HitPointData(GetPersistentData()))
        pData->m_fRatio = fRatio;
}

float oCEntityCpntHitPoint::Clamped(float a_fHitPoint, float a_fMax)
{
    // [0, maximum]; not a number, and anything under a negative maximum, 0.
    const float fClamped = std::min(a_fHitPoint, a_fMax);
    return fClamped > 0.0f ? fClamped : 0.0f;
}

void oCEntityCpntHitPoint::SetMaxHitPoint(float a_fMax)
{
    const float fOld = m_fMaxHitPoint;
    float fHitPoint = m_fHitPoint;
    // From an old maximum of 0 there is no ratio to carry over, and FixRatio would divide by it.
    // The saved ratio is used then, or a full bar without persistent data.
    if (fOld != 0.0f)
    {
        switch (Settings().m_eChangeMaxBhv)
        {
        case oSEntityCpntHitPointChangeMaxBhv::FixRatio:
            // 50 of 100 becomes 100 of 200.
            fHitPoint = m_fHitPoint / fOld * a_fMax;
            break;
        case oSEntityCpntHitPointChangeMaxBhv::FixHitPoint:
            // The hit points stay, but SetHitPoint still cuts them to a lower maximum: 50 of 100
            // becomes 30 of 30.
            break;
        case oSEntityCpntHitPointChangeMaxBhv::FillHitPoint:
            // Only a rise is added: 50 of 100 becomes 100 of 150, while a drop to 80 leaves 50.
            fHitPoint = m_fHitPoint + std::max(0.0f, a_fMax - fOld);
            break;
        }
    }
    else if (auto* pData = HitPointData(GetPersistentData()))
        fHitPoint = pData->m_fRatio * a_fMax;
    else
        fHitPoint = a_fMax;
    // Stored first, because SetHitPoint clamps to it and publishes it.
    m_fMaxHitPoint = a_fMax;
    SetHitPoint(fHitPoint);
}

float oCEntityCpntHitPoint::Heal(float a_fAmount)
{
    // Refuses zero, negative and NaN amounts without publishing anything.
    if (!(a_fAmount > 0.0f))
        return 0.0f;
    const float fBefore = m_fHitPoint;
    const oCLifeGuard oAlive(GetLife());
    // What SetHitPoint stores, known before its handlers run (one may
    // destroy the component).
    const float fGained = Clamped(m_fHitPoint + a_fAmount, m_fMaxHitPoint) - fBefore;
    SetHitPoint(m_fHitPoint + a_fAmount);
    // The output carries the amount asked for, while the return value is what was really gained:
    // healing 30 at 90 of 100 publishes 30 and returns 10.
    if (!oAlive.IsAlive() || !m_oHealedOutput.PublishFloat(a_fAmount))
        return fGained;
    oRequestEntityCpntActivate(m_pHealCpnt);
    return fGained;
}

float oCEntityCpntHitPoint::Damage(float a_fAmount)
{
    const float fBefore = m_fHitPoint;
    if (a_fAmount > 0.0f)
    {
        const oCLifeGuard oAlive(GetLife());
        SetHitPoint(m_fHitPoint - a_fAmount);
        if (oAlive.IsAlive() && m_oDamagedOutput.PublishFloat(a_fAmount))
            oRequestEntityCpntActivate(m_pDamageCpnt);
    }
    // Uses locals only, since the component may be gone by now. It returns what could be taken: 50
    // damage against 20 hit points gives 20, though the damaged output published 50.
    return std::min(fBefore, a_fAmount);
}

void oCEntityCpntHitPoint::OnHit(const oSEntityHit& a_rHit)
{
    // A hit without damage data changes nothing and leaves its feedback unwritten.
    if (a_rHit.m_pDamage == nullptr)
        return;
    const float fDamage = a_rHit.m_pDamage->m_fDamage;
    // The hit points the hit leaves, for the feedback of a hit whose
    // handlers destroyed the component.
    const float fAfter = fDamage > 0.0f || fDamage < 0.0f ? Clamped(m_fHitPoint - fDamage, m_fMaxHitPoint) : m_fHitPoint;
    const oCLifeGuard oAlive(GetLife());
    float fDealt = 0.0f;
    float fHealed = 0.0f;
    // Negative damage heals by its size: -25 becomes Heal(25). NaN also takes the else branch,
    // where Heal refuses it.
    if (fDamage >= 0.0f)
        fDealt = Damage(fDamage);
    else
        fHealed = Heal(-fDamage);
    if (a_rHit.m_pFeedback != nullptr)
    {
        a_rHit.m_pFeedback->m_fHealed = fHealed;
        a_rHit.m_pFeedback->m_fDamageDealt = fDealt;
        // Comparing with exactly 0 works because Clamped yields 0 for everything at or below it. A
        // living component is asked for its current hit points, so a handler that restored them
        // during the hit clears the flag.
        a_rHit.m_pFeedback->m_bKilled = (oAlive.IsAlive() ? m_fHitPoint : fAfter) == 0.0f;
    }
}
