#pragma once

#include "Kernel/Text/oCTString.h"
#include "Kernel/Math/oCMatrix4.h"
#include "Kernel/Memory/oCLifeGuard.h"
#include "Engine/World/GameObjects/oCGameObject.h"

#include <cstdint>
#include <optional>

class oCGameObject;
class oIGoBoneHolder;
class oISerializer;

// Designates a bone of another object's skeleton: a pointer to the bone
// owner and the bone's name. Where the bone was found (index and the
// animated instance holding it) is cached by FindBone and dropped by
// Unlink; a cached holder that goes (its component removed and freed) is
// forgotten by itself, and the bone is no longer valid. The embedding
// object passes its owner interface to Init after construction, calls Link
// when it registers, Resolve in its post-registration pass and Unlink when
// it unregisters. Address-bound while linked (its owner is told about its
// pointer).
class oCGoBoneFollow
{
    oMETA_CLASS_DECLARE(oCGoBoneFollow);

public:
    static constexpr std::uint32_t ClassId = 0x07283F24;
    static void RegisterMembers(oCMetaClass* a_pClass);

    oCGoBoneFollow() = default;
    // The other's pointer path (the copy is not linked and has no target,
    // so it is not valid until it links), bone name and cache.
    oCGoBoneFollow(const oCGoBoneFollow& a_rOther);
    oCGoBoneFollow& operator=(const oCGoBoneFollow& a_rOther);

    // The pointer is forgotten and set up again for a_pOwner.
    void Init(oIGoPtrOwner* a_pOwner);
    // Links the pointer; with a target the bone is looked up.
    void Link();
    // Looks the pointer up again; the bone is looked up when the target
    // changed, was missing, or no bone is cached (or the cached index no
    // longer fits the skeleton). True when the pointer's target changed.
    bool Resolve();
    // Drops the target and the cache.
    void Unlink();
    void Clear();

    // A target, a holder and an index within the holder's current skeleton.
    bool IsValid() const;
    // Visits the bone owner's components in order; the first active
    // animated instance whose skeleton knows the name supplies index and
    // holder. False (index -1, holder null) for an empty name, no target or
    // no such bone.
    bool FindBone();
    // The bone's position in the world: its pose translation (plus the local
    // point) through the holder's node matrix; zero when the pose has no
    // entry (or no bone is cached).
    oCVec3 GetBonePosition() const;
    oCVec3 GetBonePosition(const oCVec3& a_rv3LocalPoint) const;
    // The bone's world matrix: the local offset (when given), then the pose,
    // then the owner's world position and rotation. Nothing is written (and
    // false returned) when the pose has no entry.
    bool GetBoneMatrix(oCMatrix4& a_rm4Out) const;
    bool GetBoneMatrix(const oCVec3& a_rv3OffsetPosition, const oCQuaternion& a_rqOffsetRotation,
                       oCMatrix4& a_rm4Out) const;

    // The pointer, then the bone name without key.
    bool Serialize(oISerializer& a_rSerializer);

    oCTGoPtrImpl<oCGameObject> m_pBoneOwner;
    oCString m_sBoneName;

    std::int32_t GetBoneIndex() const { return m_iBoneIndex; }
    // The cached holder while it lives; null otherwise.
    oIGoBoneHolder* GetBoneHolder() const
    {
        return m_oHolderAlive && m_oHolderAlive->IsAlive() ? m_pBoneHolder : nullptr;
    }

private:
    // The cached pose entry; false when nothing usable is cached.
    bool GetCachedPose(oCMatrix4& a_rm4Pose) const;
    void SetBoneHolder(oIGoBoneHolder* a_pHolder);

    std::int32_t m_iBoneIndex = -1;
    oIGoBoneHolder* m_pBoneHolder = nullptr;
    std::optional<oCLifeGuard> m_oHolderAlive;
};
