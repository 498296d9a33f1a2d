#pragma once

#include "Kernel/Math/oCVec3.h"
#include "Legacy/Core/IKBaseClass.h"

#include <cstdint>

class CNode;
struct KFxEntity;
struct KFxEntitySettings;

// The base of the effect objects that gameplay starts on demand (12, 85;
// class word 5452): explosions, lightning, arcs, quads and the 2D flashes and
// filters. Levels place a fixed number of them, the effect service pools
// them, an owner takes a free one, gives it its parameter record and starts
// it.
//
// Play flags: bit 0 idle (finished), bit 1 playing, bit 2 fading.
class IKFx : public IKSerializable
{
public:
    static constexpr int Category = 12;
    static constexpr int ClassId = 85;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);
    static constexpr std::uint8_t FlagIdle = 0x1;
    static constexpr std::uint8_t FlagPlaying = 0x2;
    static constexpr std::uint8_t FlagFading = 0x4;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKSerializable::IsKindOf(a_uClassWord);
    }
    int GetClassCategory() const override { return Category; }

    // Slots after the serialisable ones.
    virtual void Show() = 0;
    virtual void Hide() = 0;
    virtual void Start() = 0;
    virtual void Pause() = 0;
    virtual void Resume() = 0;
    virtual void Update(IKTime* a_pTime) = 0;
    virtual void Stop() = 0;

    void SetIdle(bool a_bOn) { SetFlag(FlagIdle, a_bOn); }
    void SetPlaying(bool a_bOn) { SetFlag(FlagPlaying, a_bOn); }
    bool IsIdle() const { return m_uPlayFlags & FlagIdle; }
    bool IsPlaying() const { return m_uPlayFlags & FlagPlaying; }
    bool IsFading() const { return m_uPlayFlags & FlagFading; }

    // The owner's parameter record (the effect service's acquisition or the
    // owner stores it); each class reads its own record type from it.
    void SetParams(void* a_pParams) { m_pParams = a_pParams; }
    void* GetParams() const { return m_pParams; }

    std::uint8_t m_uPlayFlags = FlagIdle;

protected:
    void SetFlag(std::uint8_t a_uFlag, bool a_bOn)
    {
        m_uPlayFlags = a_bOn ? std::uint8_t(m_uPlayFlags | a_uFlag) : std::uint8_t(m_uPlayFlags & ~a_uFlag);
    }

    void* m_pParams = nullptr;
};

// An effect object drawn by the geometry of a scene node of the level (12,
// 82; class word 5260). It binds at most one engine entity for the
// remastered look, spawned the first time it starts and kept for later
// plays: each start or resume activates it, each stop or pause restarts it
// (clearing its particles). Without settings, or when they lack a component
// settings or no entity is created, the effect is marked failed for good
// and plays its legacy geometry alone.
//
// Record: the node (an object reference).
class IKNodeFx : public IKFx
{
public:
    static constexpr int ClassId = 82;
    static constexpr std::uint32_t ClassWord = KMakeClassWord(Category, ClassId);

    IKNodeFx() = default;
    IKNodeFx(const IKNodeFx&) = delete;
    IKNodeFx& operator=(const IKNodeFx&) = delete;
    // The entity goes with the effect (no engine component keeps a pointer to
    // it).
    ~IKNodeFx() override;

    bool IsKindOf(std::uint32_t a_uClassWord) const override
    {
        return a_uClassWord == ClassWord || IKFx::IsKindOf(a_uClassWord);
    }
    // Node none, then the engine entity is released.
    void Clear() override;
    // The node's for the same kind. 1.
    int DeclareSave(int a_iKind) override;
    int Save(IKFile* a_pFile, int a_iKind) override;
    // 1; 0 when the file ends inside the reference.
    int Load(IKFile* a_pFile, int a_iKind) override;
    int Prepare(int) override { return 1; }

    // The node's hidden bit cleared or set.
    void Show() override;
    void Hide() override;
    // Playing; the engine effect activated.
    void Start() override;
    // Hidden; the engine effect restarted.
    void Pause() override;
    // Shown; the engine effect activated.
    void Resume() override;
    // Idle; the engine effect restarted.
    void Stop() override;

    // Slots after the effect's.
    // The settings stored under "<node name> - ()".
    virtual KFxEntitySettings* FindFxSettings();
    virtual bool HasFxEntity() const { return m_pEntity != nullptr; }
    // The position row and the at axis of the node frame's own matrix.
    virtual oCVec3 GetFxPosition() const;
    virtual oCVec3 GetFxDirection() const;
    virtual void SpawnFxEntity(const oCVec3& a_v3Position, const oCVec3& a_v3Direction);
    // The game layer's word that the entity left the world.
    virtual void ForgetFxEntity() { m_pEntity = nullptr; }
    virtual bool UsesEngineFx() const { return true; }
    virtual const char* GetFxName() const;

    // Spawns the entity when none is bound, then activates it.
    void StartEngineFx();
    // Asks the entity to restart, clearing its particles.
    void RestartEngineFx();
    // The entity forgets its owner and is despawned; the settings are
    // forgotten (the failed mark stays).
    void ReleaseEngineFx();

    CNode* GetNode() const { return m_pNode; }
    void SetNode(CNode* a_pNode) { m_pNode = a_pNode; }
    KFxEntity* GetFxEntity() const { return m_pEntity; }
    bool HasFailed() const { return m_bFailed; }

protected:
    CNode* m_pNode = nullptr;
    KFxEntity* m_pEntity = nullptr;
    KFxEntitySettings* m_pSettings = nullptr;
    bool m_bFailed = false;
};
