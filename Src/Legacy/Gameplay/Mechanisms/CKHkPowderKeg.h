#pragma once

#include "Legacy/Gameplay/Mechanisms/CKHkTorch.h"
#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"
#include "Legacy/Scene/Effects/CKExplosionNodeFx.h"

#include <cstdint>

class CDynamicGround;
class CKSoundDictionaryID;
class IKBoundingVolume;

// A keg of powder (2, 77; class words 4930, 3458, 2 and 12). A hero holding
// a torch close by is offered to light it (0x511E to the heroes' group);
// lit, its fuse hisses and sparks fly from its top until the fuse time has
// passed, then it explodes: the keg's node, body and ground go, an
// explosion of the mechanism component's keg blast starts at the keg, the
// exploded event is raised. An igniting collision object touching its body
// (kind bit 1) or message 0x5196 blows it up at once; a lit keg can be put
// out (0x5129). Exploded is final until a reload; a keg lit when its sector
// went comes back exploded.
//
// Flag bits (the hook's flag word): 0-1 the state (0 intact, 1 lit, 2
// exploded), 7 carries the mechanism marker.
//
// Level record (kind 0), after the hook's: ground, body, fuse sound list
// (entry 0 the hiss) and a kept reference; the lit and exploded events (16
// bits each); the fuse time, the light radius, a kept float and the marker
// size. The state starts intact. Save-image record (kind 4): the state, a
// byte (above 2 fails the load).
class CKHkPowderKeg : public IKHkMeca
{
public:
    static constexpr int ClassId = 77;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 4 * 4 + 2 * 2 + 4 * 4;
    static constexpr std::uint32_t StateMask = 0x3;
    static constexpr std::uint32_t FlagMarker = 1u << 7;
    static constexpr int StateIntact = 0;
    static constexpr int StateLit = 1;
    static constexpr int StateExploded = 2;
    static constexpr int TorchClassId = CKHkTorch::ClassId;
    static constexpr int MessageOffer = 0x511E;
    // What the explosion is given: its blast kind and mode.
    static constexpr std::uint8_t BlastKind = 146;
    static constexpr std::uint8_t BlastMode = 0;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // After the mechanism's messages: contacts (0x0300, 0x0301), kind asked
    // (0x0C0A), light (0x5128), put out (0x5129), lit asked (0x512A, into a 32-bit word) and
    // explode (0x5196) answer 0; every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0: registers and the fuse sound list declares kind 0; kind 4:
    // registers. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }

    void Update(IKTime* a_pTime) override;
    // The node hidden.
    void OnStart() override;
    void OnSelected() override;
    void OnDeselected() override;
    // Intact: body and ground on, node shown; lit or exploded: all off,
    // exploded.
    void Activate() override;
    // The node hidden, the body off.
    void Deactivate() override;

    void Light();
    void PutOut();
    void Explode();
    int GetState() const { return int(m_u32Flags & StateMask); }
    KV3d GetPosition() const;

    float m_fLightRadius = 0.0f;
    float m_fFuseTime = 0.0f;
    float m_fFuseTimer = 0.0f;
    CKSoundDictionaryID* m_pFuseSound = nullptr;
    CDynamicGround* m_pGround = nullptr;
    IKBoundingVolume* m_pBody = nullptr;
    IKBaseClass* m_pKept = nullptr;
    float m_fKept = 0.0f;
    float m_fMarkerSize = 0.0f;
    std::uint16_t m_u16LitEvent = 0xFFFF;
    std::uint16_t m_u16ExplodedEvent = 0xFFFF;
    // The explosion's parameters, taken from the mechanism component's keg
    // blast when the keg explodes (the explosion reads them while it plays).
    CSExplosionFxParams m_oBlast;

private:
    void SetState(int a_iState) { m_u32Flags = (m_u32Flags & ~StateMask) | (std::uint32_t(a_iState) & StateMask); }
    // Whether a touching collision object sets the keg off (it then has).
    bool IgnitedBy(IKBoundingVolume* a_pPartner);
    void SwitchParts(bool a_bOn);
};

static_assert(CKHkPowderKeg::ClassWord == 4930u);
