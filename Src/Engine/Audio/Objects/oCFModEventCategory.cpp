/*
 * Maps category names to audio buses and drives a bus's pause and volume from the mixes applied to
 * it. A category looks its bus up by name and, while registered, repeats the lookup when bank sets
 * load or unload. The game object wraps one category and keeps a list of entries owned by mixes,
 * each pointing back through m_pAppliedIn. Once started, it picks the top entry in each update,
 * moves m_oCurrent towards it and writes the result to the bus with ApplySetup. Registration must
 * come before the start, since without a bus the update does nothing.
 */
#include "Engine/Audio/Objects/oCFModEventCategory.h"

#include "Kernel/Math/oSUnit.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oCTClampMetaConstraint.h"
#include "Common/Reflection/oCTMinMetaConstraint.h"
#include "Common/Reflection/oKernelMetaTypes.h"
#include "Common/Reflection/oMetaFieldUnit.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Audio/Objects/oCFModEventMix.h"
#include "Engine/Audio/oCFModEventProject.h"
#include "Engine/Audio/oCFModModule.h"
#include "Engine/Scheduling/oCTArrayScheduleStep.h"
#include "Engine/World/GameObjects/Bindings/oGoMemberRegistration.h"

#include <algorithm>

oMETA_CLASS_DEFINE_CONCRETE(oCFModEventCategorySetup, oCFModEventCategorySetup::ClassId, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventCategory, oCFModEventCategory::ClassId, oCNullClass, oEMetaRoute::Static)
oMETA_CLASS_DEFINE_CONCRETE(oCFModEventCategoryGo, oCFModEventCategoryGo::ClassId, oIImmaterialGo, oEMetaRoute::Virtual)

namespace
{
using oCCategoryStep = oCTArrayScheduleStep<oCFModEventCategoryGo, &oCFModEventCategoryGo::_GameUpdate>;

// The one lookup behind the whole file. The result is null for a refused name, when the audio
// module is absent or of another type, and when the module finds no such bus.
oCAudioBus* oCategoryFindBus(const oCString& a_rsName)
{
    if (!oCFModEventCategory::IsAcceptableName(a_rsName))
        return nullptr;
    const oCFModModule* pModule = dynamic_cast<oCFModModule*>(oIAudioModule::GetInstance());
    return pModule ? pModule->FindBus(a_rsName.GetText()) : nullptr;
}

// For example -0.2 gives 0, 0.4 stays as it is and 1.3 gives 1.
float oCategoryClampVolume(float a_fVolume) { return a_fVolume <= 0.0f ? 0.0f : (a_fVolume > 1.0f ? 1.0f : a_fVolume); }
} // namespace

// --- Setup -----------------------------------------------------------------------------------

void oCFModEventCategorySetup::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventCategorySetup;
    a_pClass->SetVersion(1, 0);
    oCreateMetaAttribute<bool, C>(8953, "m_bStopAllEvents", oMETA_OFFSETOF(C, m_bStopAllEvents));
    oCreateMetaAttribute<bool, C>(8958, "m_bApplyMute", oMETA_OFFSETOF(C, m_bApplyMute))->SetLabel("Use mute");
    oCreateMetaAttribute<bool, C>(8954, "m_bMute", oMETA_OFFSETOF(C, m_bMute));
    oCreateMetaAttribute<bool, C>(8959, "m_bApplyPause", oMETA_OFFSETOF(C, m_bApplyPause))->SetLabel("Use pause");
    oCreateMetaAttribute<bool, C>(8955, "m_bPause", oMETA_OFFSETOF(C, m_bPause));
    oCreateMetaAttribute<bool, C>(8949, "m_bApplyPitch", oMETA_OFFSETOF(C, m_bApplyPitch))
        ->SetLabel("Use pitch (FMOD4 only)");
    oSetMetaFieldUnit(oCreateMetaAttribute<float, C>(8956, "m_fPitch", oMETA_OFFSETOF(C, m_fPitch)),
                      oSUnit::Find("Pitch", "t"));
    oCreateMetaAttribute<bool, C>(8948, "m_bApplyVolume", oMETA_OFFSETOF(C, m_bApplyVolume))->SetLabel("Use volume");
    auto* pVolume = oCreateMetaAttribute<float, C>(8957, "m_fVolume", oMETA_OFFSETOF(C, m_fVolume));
    oSetMetaFieldUnit(pVolume, oSUnit::Find("Ratio", "x"));
    oAddMetaConstraint<oCTClampMetaConstraint<float>>(pVolume, 0.0f, 1.0f);
}

oCFModEventCategorySetup oCFModEventCategorySetup::PauseAndVolume()
{
    oCFModEventCategorySetup o;
    o.m_bApplyPause = true;
    // The member default is true, so applying the pause without clearing it would pause the bus.
    // The volume needs no line, as its apply flag is already on by default.
    o.m_bPause = false;
    return o;
}

bool oCFModEventCategorySetup::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uZero = 0;
    return a_rSerializer.SerializeUInt32(&uZero, nullptr) && a_rSerializer.SerializeBool(&m_bStopAllEvents, nullptr) &&
           a_rSerializer.SerializeBool(&m_bApplyMute, nullptr) && a_rSerializer.SerializeBool(&m_bApplyPause, nullptr) &&
           a_rSerializer.SerializeBool(&m_bApplyPitch, nullptr) &&
           a_rSerializer.SerializeBool(&m_bApplyVolume, nullptr) && a_rSerializer.SerializeBool(&m_bMute, nullptr) &&
           a_rSerializer.SerializeBool(&m_bPause, nullptr) && a_rSerializer.SerializeFloat(&m_fPitch, nullptr) &&
           a_rSerializer.SerializeFloat(&m_fVolume, nullptr);
}

// --- Category --------------------------------------------------------------------------------

void oCFModEventCategory::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventCategory;
    const oSGoClassRow* pRow = oRegisterGoClassIdentity(a_pClass);
    a_pClass->SetVersion(1, 0);
    oAddGoTableAttribute<oCString, C>(pRow, "m_sName", oMETA_OFFSETOF(C, m_sName));
}

oCFModEventCategory& oCFModEventCategory::operator=(const oCFModEventCategory& a_rOther)
{
    m_sName = a_rOther.m_sName;
    // Registration belongs to the object and not to the value: the target keeps its own, and the
    // other's bus is not taken over. An unregistered target stays without a bus, which keeps the
    // rule that m_pBus is set only while registered.
    if (m_bRegistered)
        m_pBus = oCategoryFindBus(m_sName);
    return *this;
}

oCFModEventCategory::~oCFModEventCategory()
{
    // Both listener lists hold this address, so it must be out of them before the object goes.
    if (m_bRegistered)
        ReleaseBus();
}

bool oCFModEventCategory::Serialize(oISerializer& a_rSerializer)
{
    std::uint32_t uZero = 0;
    return a_rSerializer.SerializeUInt32(&uZero, nullptr) && a_rSerializer.SerializeString(&m_sName, nullptr);
}

bool oCFModEventCategory::IsAcceptableName(const oCString& a_rsName)
{
    const std::uint32_t uLength = a_rsName.Length();
    // The empty test comes first because uLength - 1 would wrap round for a length of 0.
    if (uLength == 0 || a_rsName.GetText()[uLength - 1] == '/')
        return false;
    // The length test keeps the compare inside the text. "master/music" is refused; "master" has
    // six characters and passes, and "masters/a" passes because its seventh character is not a
    // slash.
    return !(uLength >= 7 && std::equal(a_rsName.GetText(), a_rsName.GetText() + 7, "master/"));
}

bool oCFModEventCategory::ResolveBus()
{
    // Calling again while registered only repeats the lookup; a second pair of listeners would
    // outlast the single removal in ReleaseBus.
    if (!m_bRegistered)
    {
        oCFModEventProject::GetLoadedList().Add({this, &OnBankSetLoaded});
        oCFModEventProject::GetUnloadList().Add({this, &OnBankSetUnload});
    }
    m_bRegistered = true;
    // The category stays registered when this finds nothing, so a bank set loaded later can still
    // supply the bus.
    m_pBus = oCategoryFindBus(m_sName);
    return m_pBus != nullptr;
}

void oCFModEventCategory::ReleaseBus()
{
    // The same object and function pairs as were added in ResolveBus; the entries are found by
    // that pair.
    oCFModEventProject::GetLoadedList().Remove({this, &OnBankSetLoaded});
    oCFModEventProject::GetUnloadList().Remove({this, &OnBankSetUnload});
    m_pBus = nullptr;
    m_bRegistered = false;
}

void oCFModEventCategory::OnBankSetLoaded(void* a_pObject, oCFModEventProject*)
{
    auto* pThis = static_cast<oCFModEventCategory*>(a_pObject);
    // A bus already held is kept; only a missing one is looked for.
    if (pThis->m_bRegistered && pThis->m_pBus == nullptr)
        pThis->m_pBus = oCategoryFindBus(pThis->m_sName);
}

void oCFModEventCategory::OnBankSetUnload(void* a_pObject, oCFModEventProject*)
{
    auto* pThis = static_cast<oCFModEventCategory*>(a_pObject);
    // The held pointer may belong to the set that is going away, so it is replaced by whatever the
    // name finds now, which may be null. A later load then fills the gap through OnBankSetLoaded.
    if (pThis->m_bRegistered && pThis->m_pBus != nullptr)
        pThis->m_pBus = oCategoryFindBus(pThis->m_sName);
}

void oCFModEventCategory::ApplySetup(const oCFModEventCategorySetup& a_rSetup) const
{
    // Const because only the bus changes, not the category. Values whose apply flag is off leave
    // the bus as it was.
    if (m_pBus == nullptr)
        return;
    if (a_rSetup.m_bStopAllEvents)
        m_pBus->StopAllEvents(oEAudioStopMode::Immediate);
    if (a_rSetup.m_bApplyMute)
        m_pBus->SetMute(a_rSetup.m_bMute);
    if (a_rSetup.m_bApplyPause)
        m_pBus->SetPaused(a_rSetup.m_bPause);
    if (a_rSetup.m_bApplyVolume)
        m_pBus->SetVolume(a_rSetup.m_fVolume);
}

void oCFModEventCategory::StopAllEvents(bool a_bImmediate) const
{
    if (m_pBus != nullptr)
        m_pBus->StopAllEvents(a_bImmediate ? oEAudioStopMode::Immediate : oEAudioStopMode::AllowFadeOut);
}

oCAudioBus* oCFModEventCategory::LookUp() const { return oCategoryFindBus(m_sName); }

bool oCFModEventCategory::IsBusPaused() const
{
    bool b = false;
    // A failed read counts as not paused, whatever it may have left in b.
    return m_pBus != nullptr && m_pBus->GetPaused(&b) == oEAudioResult::Ok && b;
}

bool oCFModEventCategory::IsBusMuted() const
{
    bool b = false;
    return m_pBus != nullptr && m_pBus->GetMute(&b) == oEAudioResult::Ok && b;
}

void oCFModEventCategory::SetBusPaused(bool a_bPaused) const
{
    if (m_pBus != nullptr)
        m_pBus->SetPaused(a_bPaused);
}

void oCFModEventCategory::SetBusMuted(bool a_bMuted) const
{
    if (m_pBus != nullptr)
        m_pBus->SetMute(a_bMuted);
}

void oCFModEventCategory::SetBusVolume(float a_fVolume) const
{
    if (m_pBus != nullptr)
        m_pBus->SetVolume(a_fVolume);
}

bool oCFModEventCategory::GetBusState(bool& a_rbMuted, bool& a_rbPaused, float& a_rfVolume) const
{
    if (m_pBus == nullptr)
        return false;
    m_pBus->GetMute(&a_rbMuted);
    m_pBus->GetPaused(&a_rbPaused);
    m_pBus->GetVolume(&a_rfVolume);
    return true;
}

float oCFModEventCategory::GetBusVolume() const
{
    float f = 1.0f;
    // The constant is returned rather than f, so a failed call cannot pass on a value it wrote.
    if (m_pBus == nullptr || m_pBus->GetVolume(&f) != oEAudioResult::Ok)
        return 1.0f;
    return f;
}

void oCFModEventCategory::ResetToMaster()
{
    m_sName.AssignCStr("master");
    if (m_bRegistered)
        m_pBus = oCategoryFindBus(m_sName);
}

oCColor oCFModEventCategory::GetNameColor() const
{
    if (m_sName.EqualsCStr("master"))
        return oCColor(0.0f, 0.0f, 1.0f, 1.0f);
    if (!IsAcceptableName(m_sName))
        return oCColor(1.0f, 0.0f, 0.0f, 1.0f);
    // Looks the name up afresh instead of reading m_pBus, so the colour is also right for a
    // category that was never registered.
    return LookUp() ? oCColor(0.0f, 0.5f, 0.0f, 1.0f) : oCColor(1.0f, 0.6f, 0.0f, 1.0f);
}

// --- Category object -------------------------------------------------------------------------

void oCFModEventCategoryGo::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCFModEventCategoryGo;
    a_pClass->SetLabel(oSStringRef("FMod event category"));
    a_pClass->SetVersion(1, 3);
    a_pClass->SetFlag(oEMetaItemFlag::ScriptExposed, true);
    const oSUnit* pPerSecond = oSUnit::Find("Frequency", "/s");
    for (const auto& [uId, pName, pLabel, uOffset] :
         {std::tuple{144699459u, "m_fVolumeUpSpeed", "Volume up speed", oMETA_OFFSETOF(C, m_fVolumeUpSpeed)},
          std::tuple{144699458u, "m_fVolumeDownSpeed", "Volume down speed", oMETA_OFFSETOF(C, m_fVolumeDownSpeed)}})
    {
        auto* pSpeed = oCreateMetaAttribute<float, C>(uId, pName, uOffset);
        pSpeed->SetLabel(pLabel);
        // The minimum keeps the ramp moving. At 0.001 per second a change from 0 to 1 takes 1000
        // seconds; at 0 it would never arrive.
        oAddMetaConstraint<oCTMinMetaConstraint<float>>(pSpeed, 0.001f);
        oSetMetaFieldUnit(pSpeed, pPerSecond);
    }
    oCreateMetaAttribute<bool, C>(124019720, "m_bApplyInEditor", oMETA_OFFSETOF(C, m_bApplyInEditor))
        ->SetLabel("Apply in editor");
    oCreateMetaMethod<C, void>(133966836, "Sc_StopAllEventsNow", &C::Sc_StopAllEventsNow);
    oCreateMetaMethod<C, void>(133966837, "Sc_StopAllEventsFade", &C::Sc_StopAllEventsFade);
}

oCFModEventCategoryGo::oCFModEventCategoryGo() = default;

oCFModEventCategoryGo::~oCFModEventCategoryGo()
{
    // The scheduler step and the list of started categories both refer to this object, so a
    // category destroyed while started has to leave them here.
    if (m_bScheduled)
        GameStop();
    // The entries are owned by their mixes and may live longer than this object, so their back
    // pointers are cleared.
    for (oCFModEventMixSetup* pEntry : m_vpApplied)
        pEntry->m_pAppliedIn = nullptr;
}

void oCFModEventCategoryGo::AddApplied(oCFModEventMixSetup* a_pEntry)
{
    // Leaves the other category first, so that m_pAppliedIn names the only list the entry is in.
    // Adding it again to this category appends a second occurrence, which RemoveAppliedAt allows
    // for.
    if (a_pEntry->m_pAppliedIn != nullptr && a_pEntry->m_pAppliedIn != this)
        a_pEntry->m_pAppliedIn->RemoveApplied(a_pEntry);
    m_vpApplied.Add(a_pEntry);
    a_pEntry->m_pAppliedIn = this;
}

void oCFModEventCategoryGo::RemoveApplied(oCFModEventMixSetup* a_pEntry)
{
    std::uint32_t uIndex = 0;
    if (m_vpApplied.Find(a_pEntry, &uIndex))
        RemoveAppliedAt(uIndex);
}

void oCFModEventCategoryGo::RemoveAppliedAt(std::uint32_t a_uIndex)
{
    oCFModEventMixSetup* pEntry = m_vpApplied[a_uIndex];
    m_vpApplied.RemoveAt(a_uIndex);
    // The back pointer goes only with the last occurrence. An entry listed twice keeps it after
    // the first removal and loses it after the second.
    if (pEntry->m_pAppliedIn == this && !m_vpApplied.Find(pEntry, nullptr))
        pEntry->m_pAppliedIn = nullptr;
}

oCTNodeList<oCFModEventCategoryGo, 0>& oCFModEventCategoryGo::GetStarted()
{
    // Built on first use, so no start-up order between files matters.
    static oCTNodeList<oCFModEventCategoryGo, 0> s_lStarted;
    return s_lStarted;
}

bool oCFModEventCategoryGo::Serialize(oISerializer& a_rSerializer)
{
    // Older data stops early: minor 0 holds only the category, minor 1 adds the editor flag and
    // minor 2 the two speeds. What is not read keeps its present value.
    const std::uint32_t uMinor = a_rSerializer.IsWriting() ? 3u : a_rSerializer.GetClassVersion(ClassId).m_uMinor;
    return oIImmaterialGo::Serialize(a_rSerializer) && m_oCategory.Serialize(a_rSerializer) &&
           (uMinor < 1 || a_rSerializer.SerializeBool(&m_bApplyInEditor, nullptr)) &&
           (uMinor < 2 || (a_rSerializer.SerializeFloat(&m_fVolumeUpSpeed, nullptr) &&
                           a_rSerializer.SerializeFloat(&m_fVolumeDownSpeed, nullptr))) &&
           (uMinor < 3 || a_rSerializer.SerializeFloat(&m_fInitialVolume, nullptr));
}

void oCFModEventCategoryGo::GameRegister()
{
    oIImmaterialGo::GameRegister();
    // Serialize takes the stored number as it is, so it is brought into the range from 0 to 1
    // here.
    m_oCurrent.m_fVolume = oCategoryClampVolume(m_fInitialVolume);
    m_oCategory.ResolveBus();
}

void oCFModEventCategoryGo::OnPostGameRegister()
{
    oIImmaterialGo::OnPostGameRegister();
    m_oCategory.ReleaseBus();
    m_oCategory.ResolveBus();
}

void oCFModEventCategoryGo::GameUnregister()
{
    // Each pass counts a mix down or takes an entry out, so the loop ends:
    // an entry whose mix is no longer applied (its pointer moved elsewhere
    // before the last unapplication) would otherwise stay first for ever.
    while (!m_vpApplied.IsEmpty())
    {
        // The first entry is fetched anew on each pass, because Unapply may change the list.
        oCFModEventMixGo* pMix = m_vpApplied[0]->GetMix();
        if (pMix != nullptr && pMix->GetApplicationCount() != 0)
            pMix->Unapply();
        else
            RemoveAppliedAt(0);
    }
    m_oCategory.ReleaseBus();
    oIImmaterialGo::GameUnregister();
}

void oCFModEventCategoryGo::GameStart()
{
    oIImmaterialGo::GameStart();
    m_oCurrent.m_fVolume = oCategoryClampVolume(m_fInitialVolume);
    // Written at once, so the bus does not keep an earlier volume until the first update.
    m_oCategory.ApplySetup(m_oCurrent);
    // A second start without a stop resets the volume but must not join the step and the list
    // twice.
    if (m_bScheduled)
        return;
    if (oSScheduler* pScheduler = *oGetFrameScheduler())
        oCCategoryStep::Schedule(*pScheduler, this, kiUpdatePriority, 0, false);
    oPushListNodeFront<0>(GetStarted(), this);
    // Set even when there is no scheduler: the flag also stands for membership of the started
    // list, which GameStop has to undo.
    m_bScheduled = true;
}

void oCFModEventCategoryGo::GameStop()
{
    if (m_bScheduled)
    {
        oUnlinkListNode<0>(GetStarted(), this);
        if (oSScheduler* pScheduler = *oGetFrameScheduler())
            oCCategoryStep::Unschedule(*pScheduler, this, kiUpdatePriority, 0);
        m_bScheduled = false;
    }
    oIImmaterialGo::GameStop();
}

// A linear search that moves on only for a strictly higher priority, so priorities 2, 5, 5 give
// index 1. An entry without a mix counts as priority 0. Element 0 is read without a check, which
// is why _GameUpdate tests for an empty list first.
std::uint32_t oCFModEventCategoryGo::TopMixIndex() const
{
    const auto fnPriority = [](const oCFModEventMixSetup* a_pEntry)
    { return a_pEntry->GetMix() ? a_pEntry->GetMix()->m_uPriority : 0u; };
    std::uint32_t uBest = 0;
    std::uint32_t uBestPriority = fnPriority(m_vpApplied[0]);
    for (std::uint32_t i = 1; i < m_vpApplied.Count(); ++i)
    {
        const std::uint32_t uPriority = fnPriority(m_vpApplied[i]);
        if (uPriority > uBestPriority)
        {
            uBest = i;
            uBestPriority = uPriority;
        }
    }
    return uBest;
}

void oCFModEventCategoryGo::_GameUpdate(const oSTime& a_rTime)
{
    // The ramp stands still without a bus and goes on from the same volume once one is found.
    if (m_oCategory.GetBus() == nullptr)
        return;
    float fTarget = 1.0f;
    bool bPause = false;
    if (!m_vpApplied.IsEmpty())
    {
        // Entries are not blended: the top one alone gives the target, and only its volume and
        // pause are used.
        const oCFModEventCategorySetup& rTop = m_vpApplied[TopMixIndex()]->m_oSetup;
        fTarget = rTop.m_fVolume;
        bPause = rTop.m_bPause;
    }
    float fVolume = m_oCurrent.m_fVolume;
    // Moves by speed times frame time and stops at the target. With the default speeds and a frame
    // of 0.1 s, 0.6 rises to 0.65 towards 0.8, and falls to 0.5 towards 0.2. From 0.78 the step
    // would reach 0.83, so min holds it at 0.8. When both are equal, the else branch returns the
    // target itself.
    if (fTarget > fVolume)
        fVolume = std::min(fTarget, fVolume + m_fVolumeUpSpeed * a_rTime.m_fDelta);
    else
        fVolume = std::max(fTarget, fVolume - m_fVolumeDownSpeed * a_rTime.m_fDelta);
    m_oCurrent.m_bPause = bPause;
    m_oCurrent.m_fVolume = oCategoryClampVolume(fVolume);
    // Written in each update, even when nothing changed, so a bus found late or changed elsewhere
    // takes these values again.
    m_oCategory.ApplySetup(m_oCurrent);
}
