/*
 * Switches lights in two steps: a message puts a plainly on or off light into a switching state
 * and marks its group, and the group's next update settles that state, writes the light's texel
 * and passes the texels on to the entities. A second message before that update can turn the light
 * back, which leaves its texel as it was. The state shares one flag word with the event options,
 * so state writes mask their own two bits. Load sets the state and Prepare takes the bulb handle
 * without switching it, so the bulb follows at InitStates or at the next switch.
 */
#include "Legacy/Gameplay/Mechanisms/CKHkLight.h"

#include "Legacy/Core/CKTClassRegistration.h"
#include "Legacy/Core/IKFile.h"
#include "Legacy/Core/KObjectRefs.h"
#include "Legacy/Gameplay/Framework/KFrameworkChecks.h"
#include "Legacy/Gameplay/Mechanisms/KLevelEvents.h"
#include "Legacy/Gameplay/Mechanisms/KMecaSwitchParts.h"
#include "Legacy/Gameplay/Water/KWaterShared.h"
#include "Legacy/Graphics/Textures/GfxRaster.h"
#include "Legacy/Graphics/Textures/GfxTexture.h"
#include "Legacy/Scene/KSceneGameLayer.h"
#include "Legacy/Services/KServiceRecord.h"

namespace
{
// The numbers are the category and the class id that also make up the class words: 195 * 64 + 2 =
// 12482 for the light, 77 * 64 + 4 = 4932 for its group.
const CKTClassRegistration<CKHkLight> s_oLightRegistration(2, 195);
const CKTClassRegistration<CKGrpLight> s_oLightGroupRegistration(4, 77);

// The light group's raster locked across a walk that calls out. The texture
// is held meanwhile, so the raster is unlocked (and not freed first) also
// when the group lets its texture go or is destroyed during the walk.
class KLightGroupRaster
{
public:
    KLightGroupRaster(GfxTexture* a_pTexture, int a_iMode)
    {
        // The hold comes before the lock, so the raster's owner is kept for as long as the pixels
        // are in use. Without a texture or a raster the pixels stay null, and the destructor then
        // has nothing to unlock.
        GfxTextureHold(m_pTexture, a_pTexture);
        if (GfxRaster* pRaster = m_pTexture ? m_pTexture->m_pRaster : nullptr)
            m_pPixels = GfxRasterLock(a_iMode, pRaster, 0);
    }
    ~KLightGroupRaster()
    {
        // Unlock first: giving up the hold may free the texture that leads to the raster.
        if (m_pPixels)
            GfxRasterUnlock(m_pTexture->m_pRaster);
        GfxTextureHold(m_pTexture, nullptr);
    }
    KLightGroupRaster(const KLightGroupRaster&) = delete;
    KLightGroupRaster& operator=(const KLightGroupRaster&) = delete;
    // The locked pixels (null without them).
    std::uint8_t* Pixels() const { return m_pPixels; }

private:
    GfxTexture* m_pTexture = nullptr;
    std::uint8_t* m_pPixels = nullptr;
};
} // namespace

// --- the light -----------------------------------------------------------------

void CKHkLight::Clear()
{
    // The bulb handle belongs to the entity, so both pointers are dropped together; a handle kept
    // on its own would name a bulb that is gone.
    if (m_pEntity)
        KEntityUnlinkAndDelete(m_pEntity);
    m_pEntity = nullptr;
    m_pEngineLight = nullptr;
}

const void* CKHkLight::GetEntitySettings()
{
    return KLightEntitySettings();
}

void CKHkLight::SetLightState(int a_iState)
{
    // The state is written before the bulb call goes out to the game layer, so whatever that call
    // sets off already reads the new state.
    WriteState(a_iState);
    if (m_pEngineLight)
        KLightBulbSwitch(m_pEngineLight, a_iState == StateOn || a_iState == StateSwitchingOff);
}

void CKHkLight::RequestLit()
{
    // Used after WriteState where the light has to stay lit, that is for the on and switching off
    // states.
    if (m_pEngineLight)
        KLightBulbSwitch(m_pEngineLight, true);
}

void CKHkLight::FlagGroup()
{
    // The group settles switches only while this bit is set; without it a light would remain in
    // its switching state.
    if (m_pLightGroup)
        m_pLightGroup->m_u32Flags |= CKGrpLight::FlagSwitching;
}

int CKHkLight::OnMessage(int a_iMessage, void* a_pParameter)
{
    (void)a_pParameter;
    // The state is read once, before a case changes it, so the tests below see the state in which
    // the message found the light.
    const int iState = GetState();
    switch (a_iMessage & 0xFFFF)
    {
    case 0x0996: // switch on
        // Only a plainly off light takes the two-step way. One that is switching off goes straight
        // back to on: its texel still holds the lit values, so the group has nothing left to do
        // for it.
        if (iState == StateOff)
        {
            FlagGroup();
            SetLightState(StateSwitchingOn);
        }
        else
        {
            WriteState(StateOn);
            RequestLit();
        }
        // The event is raised for a light that was on already, too: it answers the message, not a
        // change of state.
        KSetEventFlag(m_u16EventA);
        return 0;
    case 0x0997: // switch off
        // The light stays lit while it is switching off, hence WriteState with RequestLit; the
        // bulb goes out when the group settles the state.
        if (iState == StateOn)
        {
            FlagGroup();
            WriteState(StateSwitchingOff);
            RequestLit();
        }
        else
            SetLightState(StateOff);
        KSetEventFlag(m_u16EventB);
        return 0;
    case 0x0998: // toggle
        // A toggle reverses the direction the light is heading in, not just its settled state:
        // state 2 (switching on) goes to 1 with event B, state 3 (switching off) goes to 0 with
        // event A.
        switch (iState)
        {
        case StateOn:
            FlagGroup();
            WriteState(StateSwitchingOff);
            RequestLit();
            KSetEventFlag(m_u16EventB);
            break;
        case StateOff:
            FlagGroup();
            SetLightState(StateSwitchingOn);
            KSetEventFlag(m_u16EventA);
            break;
        case StateSwitchingOn:
            SetLightState(StateOff);
            KSetEventFlag(m_u16EventB);
            break;
        default:
            WriteState(StateOn);
            RequestLit();
            KSetEventFlag(m_u16EventA);
            break;
        }
        return 0;
    // The messages from here on change option bits or event flags only; the state and the bulb
    // stay as they are.
    case 0x0999:
        m_u32Flags |= FlagEventWhileLit;
        return 0;
    case 0x099A:
        m_u32Flags &= ~FlagEventWhileLit;
        return 0;
    case 0x099B:
        m_u32Flags |= FlagEventWhileDark;
        return 0;
    case 0x099C:
        m_u32Flags &= ~FlagEventWhileDark;
        return 0;
    case 0x099D:
        KClearEventFlag(m_u16EventA);
        return 0;
    case 0x099E:
        KClearEventFlag(m_u16EventB);
        return 0;
    case 0x099F:
        KClearEventFlag(m_u16EventC);
        return 0;
    case 0x09A0:
        KClearEventFlag(m_u16EventD);
        return 0;
    default:
        return 1;
    }
}

int CKHkLight::DeclareSave(int a_iKind)
{
    if (a_iKind == KSaveLevel || a_iKind == KSaveCheckpoint)
        KRegisterForSave(this);
    return 1;
}

int CKHkLight::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        KWriteSavedState(a_pFile, GetState());
        return 1;
    }
    if (a_iKind != KSaveLevel)
        return 1;
    KWriteObjectRef(a_pFile, m_pLightGroup);
    const std::uint16_t auEvents[4] = {m_u16EventA, m_u16EventB, m_u16EventC, m_u16EventD};
    a_pFile->WriteValues(auEvents, 2, 4);
    return 1;
}

int CKHkLight::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind == KSaveCheckpoint)
    {
        // The two state bits hold every value of a byte this class wrote.
        std::uint8_t uState = 0;
        // The read is bounded by StateCount, so a byte of 4 or more fails the load before it can
        // reach the state bits.
        if (!KReadSavedState(a_pFile, this, StateCount, uState))
            return 0;
        SetLightState(uState);
        return 1;
    }
    if (!IKHkMeca::Load(a_pFile, a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    std::uint16_t auEvents[4] = {};
    // 12 bytes are the 4 of the group reference and 4 * 2 of the events. The events go through a
    // local array, so a short read leaves the members untouched.
    if (!KRecordHolds(a_pFile, 12) || !KReadKindRef(a_pFile, m_pLightGroup, CKGrpLight::ClassWord)
        || a_pFile->ReadValues(auEvents, 2, 4) != 8)
        return 0;
    m_u16EventA = auEvents[0];
    m_u16EventB = auEvents[1];
    m_u16EventC = auEvents[2];
    m_u16EventD = auEvents[3];
    SetLightState((m_u32Flags & FlagStartsOn) ? StateOn : StateOff);
    // Shifting right by 2 brings bit 5 to bit 3 and bit 6 to bit 4, after the old bits 3 and 4 are
    // masked out. Flags 0x24 (starts on, event while lit) give 0x24 >> 2 = 0x09, of which 0x08 is
    // kept, so the result is 0x2C.
    m_u32Flags = (m_u32Flags & ~(FlagEventWhileLit | FlagEventWhileDark)) | (m_u32Flags >> 2 & FlagEventWhileLit)
                 | (m_u32Flags >> 2 & FlagEventWhileDark);
    return 1;
}

int CKHkLight::Prepare(int a_iKind)
{
    if (!IKHkMeca::Prepare(a_iKind))
        return 0;
    if (a_iKind != KSaveLevel)
        return 1;
    // An entity that exists already is kept, so a repeated call spawns no second one; the handle
    // is fetched anew each time to match the entity.
    if (!m_pEntity)
        SpawnEntity();
    m_pEngineLight = m_pEntity ? KLightBulb(m_pEntity) : nullptr;
    return 1;
}

// --- the group -----------------------------------------------------------------

CKGrpLight::~CKGrpLight()
{
    GfxTextureHold(m_pTexture, nullptr);
}

void CKGrpLight::Clear()
{
    ClearGroup();
    GfxTextureHold(m_pTexture, nullptr);
}

int CKGrpLight::DeclareSave(int a_iKind)
{
    // The base class is called for any kind, while the group's own record exists for the level
    // kind only.
    IKGroup<CKHkLight>::DeclareSave(a_iKind);
    if (a_iKind == KSaveLevel)
        KRegisterForSave(this);
    return 1;
}

int CKGrpLight::Save(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    // The group record first, so that Load reads back what was written.
    IKGroup<CKHkLight>::Save(a_pFile, a_iKind);
    KWriteObjectRef(a_pFile, m_pShared);
    KWaterWriteTexture(a_pFile, m_pTexture);
    return 1;
}

int CKGrpLight::Load(IKFile* a_pFile, int a_iKind)
{
    if (a_iKind != KSaveLevel)
        return 1;
    if (!IKGroup<CKHkLight>::Load(a_pFile, a_iKind))
        return 0;
    // The reads stop at the first failure, and the result is 1 only when both the shared object
    // and the texture were read.
    return KRecordHolds(a_pFile, 6) && KReadObjectRef(a_pFile, m_pShared) && KWaterReadTexture(a_pFile, m_pTexture) ? 1 : 0;
}

float* CKGrpLight::Texel(std::uint8_t* a_pPixels, int a_iIndex) const
{
    const GfxRaster* pRaster = m_pTexture ? m_pTexture->m_pRaster : nullptr;
    // The stride test also protects the division below: a stride under 16 bytes would give zero
    // texels per row.
    if (!a_pPixels || !pRaster || a_iIndex < 0 || pRaster->m_iStride < TexelBytes || pRaster->m_iHeight <= 0)
        return nullptr;
    // Only texels that lie inside the raster: a level with more lights than
    // texels leaves the others unwritten.
    const int iPerRow = pRaster->m_iStride / TexelBytes;
    // With a stride of 64 a row holds 4 texels, so index 6 is row 1, column 2, at byte 64 + 2 * 16
    // = 96. Rows advance by the stride and not by texels, so spare bytes at a row's end are
    // skipped.
    const int iRow = a_iIndex / iPerRow;
    if (iRow >= pRaster->m_iHeight)
        return nullptr;
    return reinterpret_cast<float*>(a_pPixels + std::size_t(iRow) * std::size_t(pRaster->m_iStride)
                                    + std::size_t(a_iIndex % iPerRow) * TexelBytes);
}

void CKGrpLight::WriteTexel(float* a_pTexel, bool a_bLit)
{
    // Null is accepted so that callers can pass on the result of Texel without testing it.
    if (!a_pTexel)
        return;
    const float afLit[4] = {0.0f, 0.0f, 0.5f, 1.0f};
    const float afDark[4] = {0.5f, 0.0f, 1.0f, 1.0f};
    for (int i = 0; i < 4; ++i)
        a_pTexel[i] = a_bLit ? afLit[i] : afDark[i];
}

void CKGrpLight::InitStates()
{
    // Switching a bulb calls out of the group and may destroy it; the guard lets the walk notice
    // that before it touches a member again.
    const oCLifeGuard oGroup(m_oLife);
    const KLightGroupRaster oRaster(m_pTexture, GfxRasterLockWrite);
    const bool bStays = WalkHooks([&](IKHook& a_rHook, std::uint32_t a_uPlace) {
        if (auto* pLight = dynamic_cast<CKHkLight*>(&a_rHook))
        {
            const int iState = pLight->GetState();
            // Here the switching states count as what they lead to: switching on is lit, switching
            // off is dark. This ends pending switches, which is why the switching bit can go
            // afterwards.
            const bool bLit = iState == CKHkLight::StateOn || iState == CKHkLight::StateSwitchingOn;
            pLight->SetLightState(bLit ? CKHkLight::StateOn : CKHkLight::StateOff);
            // This test has to stand between the bulb call and Texel, because Texel reads the
            // group's texture.
            if (!oGroup.IsAlive())
                return false;
            WriteTexel(Texel(oRaster.Pixels(), int(a_uPlace)), bLit);
        }
        return true;
    });
    // After a walk that was cut short the group may be gone, so its flags are written only when
    // the walk went through.
    if (bStays)
        m_u32Flags &= ~FlagSwitching;
}

void CKGrpLight::Update(IKTime* a_pTime)
{
    (void)a_pTime;
    const bool bEventsRan = WalkHooks([](IKHook& a_rHook) {
        if (auto* pLight = dynamic_cast<CKHkLight*>(&a_rHook))
        {
            const int iState = pLight->GetState();
            // Unlike in InitStates, the switching states count as what the light still shows,
            // since the switches are settled further down. A light switching off raises event C
            // once more in this frame.
            const bool bLit = iState == CKHkLight::StateOn || iState == CKHkLight::StateSwitchingOff;
            if (bLit && (pLight->m_u32Flags & CKHkLight::FlagEventWhileLit))
                KSetEventFlag(pLight->m_u16EventC);
            if (!bLit && (pLight->m_u32Flags & CKHkLight::FlagEventWhileDark))
                KSetEventFlag(pLight->m_u16EventD);
        }
    });
    if (!bEventsRan)
        return;
    if (m_u32Flags & FlagSwitching)
    {
        // Cleared before the walk, so a light that starts a switch during it sets the bit again
        // and is settled in the next update.
        m_u32Flags &= ~FlagSwitching;
        const oCLifeGuard oGroup(m_oLife);
        const KLightGroupRaster oRaster(m_pTexture, GfxRasterLockWrite);
        const bool bSwitched = WalkHooks([&](IKHook& a_rHook, std::uint32_t a_uPlace) {
            auto* pLight = dynamic_cast<CKHkLight*>(&a_rHook);
            // A hook that is no light is given the on state, so the test below passes over it and
            // pLight is not null after that.
            const int iState = pLight ? pLight->GetState() : CKHkLight::StateOn;
            if (iState != CKHkLight::StateSwitchingOn && iState != CKHkLight::StateSwitchingOff)
                return true;
            const bool bLit = iState == CKHkLight::StateSwitchingOn;
            pLight->SetLightState(bLit ? CKHkLight::StateOn : CKHkLight::StateOff);
            if (!oGroup.IsAlive())
                return false;
            WriteTexel(Texel(oRaster.Pixels(), int(a_uPlace)), bLit);
            return true;
        });
        if (!bSwitched)
            return;
    }
    // The write lock ended with the block above, so the raster is not locked twice at once.
    const KLightGroupRaster oRaster(m_pTexture, GfxRasterLockRead);
    if (!oRaster.Pixels())
        return;
    (void)WalkHooks([&](IKHook& a_rHook, std::uint32_t a_uPlace) {
        // A light without an entity, or one beyond the raster's last texel, is passed over and its
        // entity keeps the value it had.
        if (const float* pTexel = Texel(oRaster.Pixels(), int(a_uPlace)); pTexel && a_rHook.m_pEntity)
            KEntitySetValue(a_rHook.m_pEntity, pTexel);
    });
}
