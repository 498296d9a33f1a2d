#pragma once

#include "Legacy/Gameplay/Mechanisms/IKHkMeca.h"

#include <cstdint>

class CDynamicGround;
class CKDynBSphereProjectile;
class CKSoundDictionaryID;
class IKBoundingVolume;
class INodeFx;

// A scripted explosive (2, 169; class words 10818, 3458, 2 and 12). Level
// messages arm it (0x0996: its fuse effect and hissing loop run, its arm
// event is raised), disarm it (0x0998, only while armed) or set it off at
// once (0x0997). Its arming time after being armed it explodes: the intact
// model gives way to its wreck, the blast effects and the explosion sound
// start, the two blast shells grow from nothing towards their end scale,
// spinning opposite ways, and a blast sphere of the collision service's
// pool grows with them, igniting what it touches (kind bits 0x2EF); with
// no free sphere the blast runs without one. Its blast time later it
// settles into the exploded state. A sector start puts it back to idle.
//
// States: 0 idle, 1 armed, 2 exploding, 3 exploded. Sounds: 0 the arming
// loop, 1 the explosion.
//
// Level record (kind 0), after the hook's: the arming effect, the two blast
// effects, the intact and wreck nodes, the two shells, the ground, the wall
// and the sound list (references); the arm and explode events (16 bits
// each); the arming time, blast time, end scale, a kept float, the second
// shell's first height, the growth and the spin (floats); the initial
// state (a byte; above 3 fails the load). Other kinds read and write
// nothing.
class CKHkExplosiveObject : public IKHkMeca
{
public:
    static constexpr int ClassId = 169;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr int RecordSize = 10 * 4 + 2 * 2 + 7 * 4 + 1;
    static constexpr std::uint8_t StateIdle = 0;
    static constexpr std::uint8_t StateArmed = 1;
    static constexpr std::uint8_t StateExploding = 2;
    static constexpr std::uint8_t StateExploded = 3;
    // The kind bits the blast sphere gains (among them the igniting bit 1).
    static constexpr std::uint16_t BlastKindBits = 0x2EF;
    static constexpr float BlastStartRadius = 0.001f;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKHkMeca::IsKindOf(a_uClassWord);
    }
    void Clear() override {}
    int GetClassId() const override { return ClassId; }
    // 0x0996, 0x0997 and 0x0998 answer 0; every other message 1.
    int OnMessage(int a_iMessage, void* a_pParameter) override;
    // Kind 0 registers; every kind is passed on to the effects, nodes,
    // ground and sound list. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }
    // Both sounds follow the new node.
    void OnNodeChanged(CSGLeaf* a_pNewNode) override;

    void Update(IKTime* a_pTime) override;
    // Idle.
    void OnStart() override;
    // Armed: the arming loop stops; exploded: the explosion sound stops.
    void OnPause() override;
    void OnStop() override;
    // Armed: the arming loop plays again.
    void OnResume() override;

    void SetState(std::uint8_t a_uState);
    std::uint8_t GetState() const { return m_u8State; }

    float m_fArmTime = 0.0f;
    float m_fBlastTime = 0.0f;
    float m_fBlastGrowth = 0.0f;
    float m_fBlastSpin = 0.0f;
    float m_fBlastEndScale = 0.0f;
    float m_fTimer = 0.0f;
    float m_fShellHeight = 0.0f;
    float m_fKept = 0.0f;
    CKSoundDictionaryID* m_pSounds = nullptr;
    INodeFx* m_pArmFx = nullptr;
    INodeFx* m_pBlastFxA = nullptr;
    INodeFx* m_pBlastFxB = nullptr;
    CSGLeaf* m_pIntactNode = nullptr;
    CSGLeaf* m_pWreckNode = nullptr;
    CSGLeaf* m_pShellA = nullptr;
    CSGLeaf* m_pShellB = nullptr;
    CDynamicGround* m_pGround = nullptr;
    IKBoundingVolume* m_pWall = nullptr;
    // Run time: the blast sphere taken from the pool (none after a load).
    CKDynBSphereProjectile* m_pBlastSphere = nullptr;
    std::uint16_t m_u16ArmEvent = 0xFFFF;
    std::uint16_t m_u16ExplodeEvent = 0xFFFF;
    std::uint8_t m_u8State = StateIdle;

private:
    void StopSounds(bool a_bLoop, bool a_bExplosion);
    // The wall off, its active bit as asked.
    void WallOff(bool a_bKeepActive);
    void TakeBlastSphere();
    void GiveBackBlastSphere();
    void Grow(float a_fDt);
};

static_assert(CKHkExplosiveObject::ClassWord == 10818u);
