/*
 * Registers, stores and resolves seven small records that hold pictures, materials, sentences and
 * values per difficulty. RegisterMembers describes a record to its metaclass with a label, a
 * version and member offsets, while Serialize moves the data through the serializer in an order of
 * its own, so the two lists may differ. Records that refer to resources or sentences are read
 * first, then resolved, and released when no longer needed. The helpers in the unnamed namespace
 * keep the version choice, the resolve test and the member registration the same for the records
 * that use them.
 */
#include "Game/World/oQ1DataDescriptions.h"

#include "Common/Files/oTSerializeArray.h"
#include "Kernel/Serialize/oISerializer.h"
#include "Common/Reflection/oMetaMemberRegistration.h"
#include "Engine/Resources/oIResourceRefMetaClass.h"
// The element descriptor of texture references lives with the scroll-bar
// style, its first user.
#include "Engine/Render/Resources/Textures/oCUISplitScrollBarStyle.h"

// Each record sits directly under oISerializable and is keyed by its ClassId. The versioned
// records pass that same id to DescriptionMinor, so the id must stay as it is for stored data to
// find its version.
oMETA_CLASS_DEFINE_ABSTRACT(oCQ1SkinItemDesc, oCQ1SkinItemDesc::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCQ1HudSkinItemDesc, oCQ1HudSkinItemDesc::ClassId, oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCQ1LoadingLevelItemDesc, oCQ1LoadingLevelItemDesc::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCQ1RemasterExtraMaterialItemDesc, oCQ1RemasterExtraMaterialItemDesc::ClassId,
                            oISerializable, oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCQ1ComboLevelItemDesc, oCQ1ComboLevelItemDesc::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCQ1LevelChallengeNames, oCQ1LevelChallengeNames::ClassId, oISerializable,
                            oEMetaRoute::Virtual)
oMETA_CLASS_DEFINE_ABSTRACT(oCQ1DifficultyValue, oCQ1DifficultyValue::ClassId, oISerializable, oEMetaRoute::Virtual)

namespace
{
// The stored minor number of a class while reading, its own while writing.
std::uint32_t DescriptionMinor(oISerializer& a_rSerializer, std::uint32_t a_uClassId, std::uint32_t a_uCurrent)
{
    // Writing uses the current minor, so a test such as uMinor < 1 never skips a member on the way
    // out. Reading uses the file's minor: with a stored 0 and a current 1 the result is 0 and the
    // later members are left unread.
    return a_rSerializer.IsWriting() ? a_uCurrent : a_rSerializer.GetClassVersion(a_uClassId).m_uMinor;
}

// The test for a held resource makes a repeated Resolve harmless for references that already
// succeeded, while one that came back without a resource is tried again on the next call.
template <class T> void DescriptionResolve(oCTResourceRef<T>& a_rRef)
{
    if (!a_rRef.IsEmpty() && a_rRef.GetResource() == nullptr)
        a_rRef.Resolve();
}

// C is the owning record and T the member's type. The offset is a bare number, so nothing ties T
// to the member found there: a caller that names the wrong T registers a wrong type without a
// compile error.
template <class C, class T>
void DescriptionMember(std::uint32_t a_uOffset, const char* a_pName, const char* a_pLabel)
{
    oCreateMetaAttribute<T, C>(0, oSStringRef(a_pName), a_uOffset)->SetLabel(oSStringRef(a_pLabel));
}

// Returns a reference to a function-local static, so it stays valid after the call. Callers share
// this one object, which is const and stays empty.
const oCTResourceRef<oCTexture>& DescriptionEmptyTexture()
{
    static const oCTResourceRef<oCTexture> s_oEmpty;
    return s_oEmpty;
}
} // namespace

// --- oCQ1SkinItemDesc -----------------------------------------------------------

void oCQ1SkinItemDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ1SkinItemDesc;
    using R = oCTResourceRef<oCTexture>;
    a_pClass->SetLabel(oSStringRef("Korvel1 skin item desc"));
    // VersionMinor is also what Serialize hands to DescriptionMinor, so raising it in the header
    // moves the registered version and the written layout together.
    a_pClass->SetVersion(1, VersionMinor);
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rTorvikPreviewPic), "m_rTorvikPreviewPic",
                 "Torvik Preview Picture On Skins Select Menu");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rGrumboPreviewPic), "m_rGrumboPreviewPic",
                 "Grumbo Preview Picture On Skins Select Menu");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rTorvikSoloPic), "m_rTorvikSoloPic", "Torvik Solo Picture On Lobby Menu");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rGrumboSoloPic), "m_rGrumboSoloPic", "Grumbo Solo Picture On Lobby Menu");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rTorvikCoopPic), "m_rTorvikCoopPic", "Torvik Coop Picture On Lobby Menu");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rGrumboCoopPic), "m_rGrumboCoopPic", "Grumbo Coop Picture On Lobby Menu");
}

bool oCQ1SkinItemDesc::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uMinor = DescriptionMinor(a_rSerializer, ClassId, VersionMinor);
    // The chain stops at the first reference that fails, so after a false result the later members
    // still hold what they held before the call.
    if (!m_rTorvikPreviewPic.Serialize(a_rSerializer) || !m_rGrumboPreviewPic.Serialize(a_rSerializer))
        return false;
    // A minor 0 record ends after the two preview pictures. Reading further would take bytes that
    // belong to whatever follows it in the stream.
    if (uMinor < 1)
        return true;
    return m_rTorvikSoloPic.Serialize(a_rSerializer) && m_rGrumboSoloPic.Serialize(a_rSerializer) &&
           m_rTorvikCoopPic.Serialize(a_rSerializer) && m_rGrumboCoopPic.Serialize(a_rSerializer);
}

void oCQ1SkinItemDesc::Resolve()
{
    // The list holds addresses, so each pass resolves the member itself and not a copy of it.
    for (oCTResourceRef<oCTexture>* pRef : {&m_rTorvikPreviewPic, &m_rGrumboPreviewPic, &m_rTorvikSoloPic,
                                            &m_rGrumboSoloPic, &m_rTorvikCoopPic, &m_rGrumboCoopPic})
        DescriptionResolve(*pRef);
}

void oCQ1SkinItemDesc::Release()
{
    // This list has to name the same members as the one in Resolve; a picture missing here would
    // keep its resource after Release.
    for (oCTResourceRef<oCTexture>* pRef : {&m_rTorvikPreviewPic, &m_rGrumboPreviewPic, &m_rTorvikSoloPic,
                                            &m_rGrumboSoloPic, &m_rTorvikCoopPic, &m_rGrumboCoopPic})
        pRef->ReleaseResource();
}

// --- oCQ1HudSkinItemDesc --------------------------------------------------------

void oCQ1HudSkinItemDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ1HudSkinItemDesc;
    using R = oCTResourceRef<oCTexture>;
    a_pClass->SetLabel(oSStringRef("Korvel1 HUD skin item desc"));
    a_pClass->SetVersion(1, VersionMinor);
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rTorvikPic), "m_rTorvikPic", "Torvik Picture");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rGrumboPic), "m_rGrumboPic", "Grumbo Picture");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rP1TorvikDeadPic), "m_rP1TorvikDeadPic", "Torvik Dead Picture");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rP2TorvikDeadPic), "m_rP2TorvikDeadPic", "Torvik Dead Inv Picture");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rP1GrumboDeadPic), "m_rP1GrumboDeadPic", "Grumbo Dead Picture");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rP2GrumboDeadPic), "m_rP2GrumboDeadPic", "Grumbo Dead Inv Picture");
    DescriptionMember<C, R>(oMETA_OFFSETOF(C, m_rBorderPic), "m_rBorderPic", "Border Picture");
}

bool oCQ1HudSkinItemDesc::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uMinor = DescriptionMinor(a_rSerializer, ClassId, VersionMinor);
    if (!m_rTorvikPic.Serialize(a_rSerializer) || !m_rGrumboPic.Serialize(a_rSerializer))
        return false;
    // With a stored minor of 0 the dead pictures and the border keep their present values, which
    // are empty references in a fresh record, and the read still counts as a success.
    if (uMinor < 1)
        return true;
    // The stored order goes by hero first and player second: both Torvik pictures, both Grumbo
    // pictures, then the border. Swapping two of them would still read without an error, as all
    // are texture references, but would show the wrong pictures.
    return m_rP1TorvikDeadPic.Serialize(a_rSerializer) && m_rP2TorvikDeadPic.Serialize(a_rSerializer) &&
           m_rP1GrumboDeadPic.Serialize(a_rSerializer) && m_rP2GrumboDeadPic.Serialize(a_rSerializer) &&
           m_rBorderPic.Serialize(a_rSerializer);
}

void oCQ1HudSkinItemDesc::Resolve()
{
    for (oCTResourceRef<oCTexture>* pRef : {&m_rTorvikPic, &m_rGrumboPic, &m_rP1TorvikDeadPic, &m_rP2TorvikDeadPic,
                                            &m_rP1GrumboDeadPic, &m_rP2GrumboDeadPic, &m_rBorderPic})
        DescriptionResolve(*pRef);
}

void oCQ1HudSkinItemDesc::Release()
{
    // The seven members match those in Resolve; a picture added to the record belongs in both
    // lists as well as in Serialize.
    for (oCTResourceRef<oCTexture>* pRef : {&m_rTorvikPic, &m_rGrumboPic, &m_rP1TorvikDeadPic, &m_rP2TorvikDeadPic,
                                            &m_rP1GrumboDeadPic, &m_rP2GrumboDeadPic, &m_rBorderPic})
        pRef->ReleaseResource();
}

// --- oCQ1LoadingLevelItemDesc ---------------------------------------------------

void oCQ1LoadingLevelItemDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ1LoadingLevelItemDesc;
    a_pClass->SetLabel(oSStringRef("Korvel1 level info item desc"));
    a_pClass->SetVersion(1, VersionMinor);
    DescriptionMember<C, oCTResourceRef<oCTexture>>(oMETA_OFFSETOF(C, m_rLoadingPic), "m_rLoadingPic", "Loading Level picture");
    DescriptionMember<C, oCTResourceRef<oCTexture>>(oMETA_OFFSETOF(C, m_rInGamePic), "m_rInGamePic",
                                         "InGame Menu Level picture");
    // Despite its name this is a resource reference to a level stream and not a string. It is
    // registered last but stored second, between the two pictures.
    DescriptionMember<C, oCTResourceRef<oCGameStream>>(oMETA_OFFSETOF(C, m_sLevelPath), "m_sLevelPath", "Level Path");
}

bool oCQ1LoadingLevelItemDesc::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uMinor = DescriptionMinor(a_rSerializer, ClassId, VersionMinor);
    if (!m_rLoadingPic.Serialize(a_rSerializer) || !m_sLevelPath.Serialize(a_rSerializer))
        return false;
    // For a minor 0 file the left side is already true, so the in-game picture is not read and the
    // result is success. For minor 1 the result is that of the last read.
    return uMinor < 1 || m_rInGamePic.Serialize(a_rSerializer);
}

void oCQ1LoadingLevelItemDesc::Resolve()
{
    DescriptionResolve(m_rLoadingPic);
    DescriptionResolve(m_rInGamePic);
}

// The level reference has no line here because Resolve never takes its resource.
void oCQ1LoadingLevelItemDesc::Release()
{
    m_rLoadingPic.ReleaseResource();
    m_rInGamePic.ReleaseResource();
}

// --- oCQ1RemasterExtraMaterialItemDesc ------------------------------------------

void oCQ1RemasterExtraMaterialItemDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ1RemasterExtraMaterialItemDesc;
    a_pClass->SetLabel(oSStringRef("Korvel1 remaster extra material item desc"));
    // The minor is a plain 0 and Serialize asks for no version. A member added later needs a
    // raised minor here and a check there, or older files would be read past their end.
    a_pClass->SetVersion(1, 0);
    DescriptionMember<C, oCTResourceRef<oCGeometry>>(oMETA_OFFSETOF(C, m_oRemasterFbx), "m_oRemasterFbx", "Remaster FBX");
    DescriptionMember<C, oCTResourceRef<oCMaterial>>(oMETA_OFFSETOF(C, m_oRemasterExtraMaterial), "m_oRemasterExtraMaterial",
                                          "Material added to that FBX");
}

// The geometry pointer and the override are not in the initializer list, so a copy starts with a
// null pointer and a default override. It needs its own Resolve before the override carries the
// material.
oCQ1RemasterExtraMaterialItemDesc::oCQ1RemasterExtraMaterialItemDesc(const oCQ1RemasterExtraMaterialItemDesc& a_rOther)
    : oISerializable(a_rOther), m_oRemasterFbx(a_rOther.m_oRemasterFbx),
      m_oRemasterExtraMaterial(a_rOther.m_oRemasterExtraMaterial)
{
}

bool oCQ1RemasterExtraMaterialItemDesc::Serialize(oISerializer& a_rSerializer)
{
    return m_oRemasterFbx.Serialize(a_rSerializer) && m_oRemasterExtraMaterial.Serialize(a_rSerializer);
}

void oCQ1RemasterExtraMaterialItemDesc::Resolve()
{
    DescriptionResolve(m_oRemasterFbx);
    DescriptionResolve(m_oRemasterExtraMaterial);
    // Comes after the material's resolve, since GetResource gives null before it. An empty or
    // unresolved material reference therefore sets a null material on the override.
    m_oOverride.SetMaterial(m_oRemasterExtraMaterial.GetResource());
}

void oCQ1RemasterExtraMaterialItemDesc::Release()
{
    // The raw pointer and the override are cleared before the references let go, so neither still
    // points to a resource that this record has stopped holding.
    m_pGeometry = nullptr;
    m_oOverride.SetMaterial(nullptr);
    m_oRemasterExtraMaterial.ReleaseResource();
    m_oRemasterFbx.ReleaseResource();
}

// --- oCQ1ComboLevelItemDesc -----------------------------------------------------

void oCQ1ComboLevelItemDesc::RegisterMembers(oCMetaClass* a_pClass)
{
    a_pClass->SetLabel(oSStringRef("Korvel1 combo level item desc"));
    // Only the label and version are registered. The pictures are no metaclass members and travel
    // through Serialize alone.
    a_pClass->SetVersion(1, 0);
}

bool oCQ1ComboLevelItemDesc::Serialize(oISerializer& a_rSerializer)
{
    // The array is passed by reference with its fixed size of PictureCount, so changing that
    // constant changes the stored layout, and no minor is checked here to tell the two apart.
    return oTSerializeArray(a_rSerializer, m_arPictures, nullptr);
}

void oCQ1ComboLevelItemDesc::Resolve()
{
    for (oCTResourceRef<oCTexture>& rPicture : m_arPictures)
        DescriptionResolve(rPicture);
}

void oCQ1ComboLevelItemDesc::Release()
{
    for (oCTResourceRef<oCTexture>& rPicture : m_arPictures)
        rPicture.ReleaseResource();
}

const oCTResourceRef<oCTexture>& oCQ1ComboLevelItemDesc::GetPicture(std::int32_t a_iIndex) const
{
    // PictureCount is unsigned, and the cast keeps the comparison signed. Index 9 gives the last
    // picture, while -1 and 10 both give the shared empty reference.
    if (a_iIndex < 0 || a_iIndex >= std::int32_t(PictureCount))
        return DescriptionEmptyTexture();
    return m_arPictures[a_iIndex];
}

// --- oCQ1LevelChallengeNames ----------------------------------------------------

void oCQ1LevelChallengeNames::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ1LevelChallengeNames;
    a_pClass->SetLabel(oSStringRef("Korvel1 Level Challenge Name"));
    a_pClass->SetVersion(1, VersionMinor);
    // Only the index is registered; the sentences are known to Serialize, Resolve and Release but
    // not to the metaclass.
    DescriptionMember<C, std::uint32_t>(oMETA_OFFSETOF(C, m_uIndexTimeAttack), "m_uIndexTimeAttack",
                             "Index Challenge Time Attack");
}

bool oCQ1LevelChallengeNames::Serialize(oISerializer& a_rSerializer)
{
    const std::uint32_t uMinor = DescriptionMinor(a_rSerializer, ClassId, VersionMinor);
    if (!oTSerializeArray(a_rSerializer, m_vpChallengeSentence, nullptr))
        return false;
    // A minor 0 file leaves the index alone, so a fresh record keeps 0 and names the first
    // sentence as the time attack.
    return uMinor < 1 || a_rSerializer.SerializeUInt32(&m_uIndexTimeAttack, nullptr);
}

void oCQ1LevelChallengeNames::Resolve()
{
    for (oCLocalSentence& rSentence : m_vpChallengeSentence)
        rSentence.Resolve();
}

void oCQ1LevelChallengeNames::Release()
{
    for (oCLocalSentence& rSentence : m_vpChallengeSentence)
        rSentence.Release();
}

// --- oCQ1DifficultyValue --------------------------------------------------------

void oCQ1DifficultyValue::RegisterMembers(oCMetaClass* a_pClass)
{
    using C = oCQ1DifficultyValue;
    a_pClass->SetLabel(oSStringRef("Korvel1 difficulty value"));
    a_pClass->SetVersion(1, 0);
    DescriptionMember<C, oCEntityValueUnion>(oMETA_OFFSETOF(C, m_oEasyValue), "m_oEasyValue", "Easy value");
    DescriptionMember<C, oCEntityValueUnion>(oMETA_OFFSETOF(C, m_oMediumValue), "m_oMediumValue", "Medium value");
    DescriptionMember<C, oCEntityValueUnion>(oMETA_OFFSETOF(C, m_oHardValue), "m_oHardValue", "Hard value");
    DescriptionMember<C, oCEntityValueUnion>(oMETA_OFFSETOF(C, m_oExtremeValue), "m_oExtremeValue", "Extreme value");
}

bool oCQ1DifficultyValue::Serialize(oISerializer& a_rSerializer)
{
    // The leading word is not registered as a member, yet it has to be read and written to keep
    // the four values after it at their places in the stream.
    return a_rSerializer.SerializeInt32(&m_iStored, nullptr) && a_rSerializer.SerializeObject(&m_oEasyValue, nullptr) &&
           a_rSerializer.SerializeObject(&m_oMediumValue, nullptr) &&
           a_rSerializer.SerializeObject(&m_oHardValue, nullptr) &&
           a_rSerializer.SerializeObject(&m_oExtremeValue, nullptr);
}

void oCQ1DifficultyValue::SetAllFloat(float a_fValue)
{
    for (oCEntityValueUnion* pValue : {&m_oEasyValue, &m_oMediumValue, &m_oHardValue, &m_oExtremeValue})
        pValue->SetFloat(a_fValue);
}

void oCQ1DifficultyValue::SetAllInt(std::int32_t a_iValue)
{
    for (oCEntityValueUnion* pValue : {&m_oEasyValue, &m_oMediumValue, &m_oHardValue, &m_oExtremeValue})
        pValue->SetInt(a_iValue);
}

void oCQ1DifficultyValue::SetAllKind(oCEntityValueUnion::oEType a_eKind)
{
    for (oCEntityValueUnion* pValue : {&m_oEasyValue, &m_oMediumValue, &m_oHardValue, &m_oExtremeValue})
        pValue->SetTag(a_eKind);
}

const oCEntityValueUnion& oCQ1DifficultyValue::GetValue(std::int32_t a_iDifficulty) const
{
    // Medium has no case of its own: 1 takes the default together with values such as -1 or 4, so
    // the function returns a valid reference for whatever number it gets.
    switch (a_iDifficulty)
    {
    case Easy: return m_oEasyValue;
    case Hard: return m_oHardValue;
    case Extreme: return m_oExtremeValue;
    default: return m_oMediumValue;
    }
}

oCEntityValueUnion& oCQ1DifficultyValue::GetValue(std::int32_t a_iDifficulty)
{
    // The cast to const selects the other overload; without it this function would call itself
    // without end. Removing const from the result is allowed because this object is not const
    // here, and the choice of variant stays in one switch.
    return const_cast<oCEntityValueUnion&>(static_cast<const oCQ1DifficultyValue*>(this)->GetValue(a_iDifficulty));
}
