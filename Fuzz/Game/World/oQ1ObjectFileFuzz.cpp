// Fuzzes the game world's records read from object files: the far zone, the
// stele results, the look records and the particle records. The first byte
// picks the form (bit 0: binary, else text) and the root (bit 3: a particle
// emitter or effector, the class chosen by byte 1; else bit 2: a look
// record, the class chosen by byte 1; else bit 1: stele results, else a far
// zone); bytes 1 to 12 are three floats for the viewer (for a particle
// record, bytes 5 to 12 are its emission place); the file follows. A
// particle record (or a light component's settings, the cinematic entity
// selector, the sky's, the atlas switcher's, the crowd agent's or the
// staged camera's settings, the entity play-animation and action blocs)
// that loads is written out and must read back to the
// same bytes (a play-animation bloc, holding no clip, is then as long as its
// loop or 0 s); an emitter then emits 16 particles into a tank from its random
// state, each at most its radius (and half the cylinder's height) from the
// emission place, and the scale-ignore effector is applied to them under a
// world matrix scaled by the viewer's floats: no size factor becomes
// infinite or not a number. A look record that loads is
// written out and must read back to the same bytes; it is then blended with
// a fresh record of its class at weights 0, 0.5 and 1 and reset. A root that loads is
// written out again and must read back the same. A far zone then pulls the
// current graphic synchronisation from the viewer: the weight it writes is
// a number from 0 to 1 and the distance is its FarDistance, bit for bit; a
// camera step then blends the far plane. Stele medals read back as they
// were stored, and outside the table as none.
//
// With KORVEL_FUZZ_SEED_FOLDER set, the initialisation writes seeds there:
// a default and a placed zone, a stele table and each look record with
// values of its own, and the three particle records and the thirteen
// component records with values of their own, in both forms.
#include "Common/Files/oObjectLoadSave.h"
#include "Kernel/Threads/oSInitHook.h"
#include "Engine/Application/oCrashHandler.h"
#include "Engine/Camera/oCCamera.h"
#include "Game/World/oCQ1FarZoneGo.h"
#include "Game/World/oCQ1GraphicSynchronisation.h"
#include "Game/World/oCQ1StelesProgression.h"
#include "Engine/Vfx/oCParticleTank.h"
#include "Game/World/Render/oQ1LookSettings.h"
#include "Engine/Cinematics/Entity/oCCineEntityRetrieverSelector.h"
#include "Engine/Cinematics/Entity/oCEntityPlayAnimCineBloc.h"
#include "Engine/Cinematics/Entity/oEntityActionCineBlocs.h"
#include "Game/World/oCQ1EntityCpntAmbientLight.h"
#include "Game/World/oCQ1EntityCpntCanopyLight.h"
#include "Game/World/oCQ1EntityCpntDirectionalLight.h"
#include "Game/World/oCQ1EntityCpntAtlasSwitcher.h"
#include "Game/World/oCQ1EntityCpntCrowdAgent.h"
#include "Game/World/oCQ1EntityCpntStagedCamera.h"
#include "Game/World/oCQ1EntityCpntSky.h"
#include "Engine/Vfx/Particles/oCQ13dParticleEffectorScaleIgnoreParticlesParticles.h"
#include "Game/World/Vfx/oCQ13dParticleEmitterCylinder.h"
#include "Game/World/Vfx/oCQ13dParticleEmitterSphere.h"

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>

namespace
{
void FarZoneFuzzCheck(bool a_bCondition)
{
    if (!a_bCondition)
        std::abort();
}

bool FarZoneFuzzLoad(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize, oISerializable* a_pRoot)
{
    if (a_bBinary)
    {
        oCTVector<std::uint8_t> vBytes;
        vBytes.InsertCopies(0, a_pData, static_cast<std::uint32_t>(a_uSize));
        return LoadFromBinaryBuffer(vBytes, a_pRoot);
    }
    oCString sText;
    sText.AppendRange(oSStringRef(reinterpret_cast<const char*>(a_pData), static_cast<std::uint32_t>(a_uSize), false, false),
                      0, static_cast<std::uint32_t>(a_uSize));
    return LoadFromText(sText, a_pRoot);
}

// The look record classes byte 1 chooses from (modulo their count).
oIMetaClass* LookFuzzClass(std::uint8_t a_uChoice)
{
    oIMetaClass* const apClasses[] = {
        oCQ1AmbientSettings::GetStaticMetaClass(),     oCQ1OriginalSkySettings::GetStaticMetaClass(),
        oCQ1RemasterSkySettings::GetStaticMetaClass(), oCQ1FogSettings::GetStaticMetaClass(),
        oCQ1OriginalFogSettings::GetStaticMetaClass(), oCQ1DirectionalSettings::GetStaticMetaClass(),
        oCQ1LoDSettings::GetStaticMetaClass()};
    return apClasses[a_uChoice % std::size(apClasses)];
}

// The particle and component record classes byte 1 chooses from (modulo
// their count): the two emitters, the effector, the three remaster light
// settings, the cinematic blocs' entity selector, the sky, the atlas
// switcher, the entity play-animation bloc, the entity action blocs
// (activation, named event, teleport, sectorisation), the crowd agent and
// the staged camera.
oIMetaClass* ParticleFuzzClass(std::uint8_t a_uChoice)
{
    oIMetaClass* const apClasses[] = {oCQ13dParticleEmitterCylinderSettings::GetStaticMetaClass(),
                                      oCQ13dParticleEmitterSphereSettings::GetStaticMetaClass(),
                                      oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings::GetStaticMetaClass(),
                                      oCQ1EntityCpntAmbientLightSettings::GetStaticMetaClass(),
                                      oCQ1EntityCpntDirectionalLightSettings::GetStaticMetaClass(),
                                      oCQ1EntityCpntCanopyLightSettings::GetStaticMetaClass(),
                                      oCCineEntityRetrieverSelector::GetStaticMetaClass(),
                                      oCQ1EntityCpntSkySettings::GetStaticMetaClass(),
                                      oCQ1EntityCpntAtlasSwitcherSettings::GetStaticMetaClass(),
                                      oCEntityPlayAnimCineBloc::GetStaticMetaClass(),
                                      oCActivateEntityCpntCineBloc::GetStaticMetaClass(),
                                      oCEntityNamedEventSenderCineBloc::GetStaticMetaClass(),
                                      oCEntityTeleportCineBloc::GetStaticMetaClass(),
                                      oCDisableEntitySectorizationCineBloc::GetStaticMetaClass(),
                                      oCQ1EntityCpntCrowdAgentSettings::GetStaticMetaClass(),
                                      oCQ1EntityCpntStagedCameraSettings::GetStaticMetaClass()};
    return apClasses[a_uChoice % std::size(apClasses)];
}

void FarZoneFuzzWriteSeed(const char* a_pFolder, const char* a_pName, bool a_bBinary, oISerializable& a_rZone,
                          bool a_bSteles = false, int a_iLookClass = -1, int a_iParticleClass = -1)
{
    std::string sBytes(1, char((a_bBinary ? 1 : 0) | (a_bSteles ? 2 : 0) | (a_iLookClass >= 0 ? 4 : 0) |
                               (a_iParticleClass >= 0 ? 8 : 0)));
    const float afViewer[3] = {1.0f, 0.5f, -2.0f};
    sBytes.append(reinterpret_cast<const char*>(afViewer), sizeof afViewer);
    if (a_iLookClass >= 0)
        sBytes[1] = char(a_iLookClass);
    if (a_iParticleClass >= 0)
        sBytes[1] = char(a_iParticleClass);
    if (a_bBinary)
    {
        oCTVector<std::uint8_t> vBytes;
        FarZoneFuzzCheck(SaveToBinaryBuffer(&a_rZone, vBytes));
        sBytes.append(reinterpret_cast<const char*>(vBytes.Data()), vBytes.Count());
    }
    else
    {
        oCString sText;
        FarZoneFuzzCheck(SaveToText(&a_rZone, sText));
        sBytes.append(sText.GetText(), sText.Length());
    }
    if (FILE* pFile = std::fopen((std::string(a_pFolder) + "/" + a_pName).c_str(), "wb"))
    {
        std::fwrite(sBytes.data(), 1, sBytes.size(), pFile);
        std::fclose(pFile);
    }
}

oCQ1GraphicSynchronisation* s_pFarZoneSync = nullptr;
oCCamera* s_pFarZoneCamera = nullptr;
} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    oSortInitHooks();
    oRunInitHooks(true);
    // The engine's crash reporter would take the fuzzer's signals: a failed
    // check must reach libFuzzer, which keeps the input.
    oCrashHandlerHook(false);
    s_pFarZoneSync = new oCQ1GraphicSynchronisation();
    s_pFarZoneCamera = new oCCamera();
    oCQ1GraphicSynchronisation::oSQueries oQueries;
    oQueries.m_pfnReadView = [](oSQ1LegacyView& a_rView)
    {
        a_rView.m_fFar = 300.0f;
        a_rView.m_fSecondFar = 150.0f;
        return true;
    };
    s_pFarZoneSync->SetQueries(oQueries);
    s_pFarZoneSync->SetCamera(s_pFarZoneCamera);
    s_pFarZoneSync->MakeCurrent();
    if (const char* pFolder = std::getenv("KORVEL_FUZZ_SEED_FOLDER"))
    {
        oCQ1FarZoneGo oDefault;
        FarZoneFuzzWriteSeed(pFolder, "binary_default", true, oDefault);
        FarZoneFuzzWriteSeed(pFolder, "text_default", false, oDefault);
        oCQ1FarZoneGo oPlaced;
        oPlaced.m_fFarDistance = 800.0f;
        oPlaced.m_v3Size = oCVec3(20.0f, 6.0f, 12.0f);
        oPlaced.m_fBlendDistance = 4.0f;
        oPlaced.SetPosition(oCVec3(3.0f, 0.0f, -1.0f));
        FarZoneFuzzWriteSeed(pFolder, "binary_placed", true, oPlaced);
        FarZoneFuzzWriteSeed(pFolder, "text_placed", false, oPlaced);
        oCQ1StelesProgression oSteles;
        for (std::uint32_t i = 0; i < oCQ1StelesProgression::LevelCount; ++i)
            oSteles.SetMedal(i, i % oCQ1StelesProgression::StelesPerLevel, i % 4);
        FarZoneFuzzWriteSeed(pFolder, "binary_steles", true, oSteles, true);
        FarZoneFuzzWriteSeed(pFolder, "text_steles", false, oSteles, true);
        for (std::uint8_t i = 0; i < 7; ++i)
        {
            auto* pRecord = static_cast<oIRenderPipelineSettings*>(oCreateSerializable(LookFuzzClass(i)));
            FarZoneFuzzCheck(pRecord != nullptr);
            // Values of its own: half of a record of distinct values.
            oCQ1FogSettings oFog;
            oFog.m_cColor = oCColor(0.5f, 0.6f, 0.7f, 1.0f);
            oFog.m_v2HeightRange = oCVec2(-40.0f, -40.0f);
            oCQ1DirectionalSettings oSun;
            oSun.m_fIntensity = 1.5f;
            oSun.m_qRotation = oCQuaternion(0.0f, 0.38268343f, 0.0f, 0.9238795f);
            oCQ1LoDSettings oLoD;
            oLoD.m_fStartDistance = 4.0f;
            pRecord->BlendFrom(oFog, 0.5f);
            pRecord->BlendFrom(oSun, 0.5f);
            pRecord->BlendFrom(oLoD, 0.5f);
            pRecord->SetActive(i % 2 == 0);
            const std::string sName = "look_" + std::to_string(i);
            FarZoneFuzzWriteSeed(pFolder, ("binary_" + sName).c_str(), true, *pRecord, false, i);
            FarZoneFuzzWriteSeed(pFolder, ("text_" + sName).c_str(), false, *pRecord, false, i);
            oDestroySerializable(pRecord);
        }
        oCQ13dParticleEmitterCylinderSettings oCylinder;
        oCylinder.m_fRadius = 2.0f;
        oCylinder.m_fHeight = 3.0f;
        oCylinder.m_v3Axis = oCVec3(1.0f, 1.0f, 0.0f);
        oCylinder.m_v3Speed = oCVec3(0.0f, 5.0f, 0.0f);
        oCylinder.m_v3SpeedBias = oCVec3(1.0f, 0.0f, 1.0f);
        oCylinder.m_fToExternSpeed = 2.0f;
        oCylinder.m_uBurst = 4;
        oCylinder.m_oLifeTime.Set(0.5f, 2.0f);
        oCQ13dParticleEmitterSphereSettings oSphere;
        oSphere.m_fRadius = 1.5f;
        oSphere.m_bOnSurface = false;
        oSphere.m_v3SpeedBias = oCVec3(0.5f, 0.5f, 0.5f);
        oSphere.m_oSize.Set(0.5f, 1.0f);
        oCQ13dParticleEffectorScaleIgnoreParticlesParticlesSettings oScaleIgnore;
        oScaleIgnore.m_bActive = false;
        oCQ1EntityCpntAmbientLightSettings oAmbient;
        oAmbient.m_eRenderMask = 2;
        oCQ1EntityCpntDirectionalLightSettings oSun;
        oSun.m_bFollowCamera = true;
        oSun.m_eMode = 1;
        oSun.m_fFarPlane = 80.0f;
        oCQ1EntityCpntCanopyLightSettings oCanopy;
        oCanopy.m_v2Extent = oCVec2(30.0f, 20.0f);
        oCCineEntityRetrieverSelector oSelector;
        oSelector.m_bUseOwnerEntity = false;
        oCQ1EntityCpntSkySettings oSky;
        oSky.m_bCameraSpaceOffset = true;
        oSky.m_v3Offset = oCVec3(0.0f, -2.0f, 0.0f);
        oSky.m_pPotionRenderSettings.SetPath(oSStringRef("PotionSky"));
        oSky.m_pTwisterRenderSettings.SetPath(oSStringRef("TwisterSky"));
        oCQ1EntityCpntAtlasSwitcherSettings oAtlas;
        oAtlas.m_bActivatedOnStart = true;
        oCEntityPlayAnimCineBloc oPlayAnim;
        oPlayAnim.m_sBlocName = "WAVE";
        oPlayAnim.m_rAnimation.Set(oSStringRef("Anims"), oSStringRef("Wave.oanim"));
        oPlayAnim.m_eRootMotion = oSRootMotion::TranslationXZRotationY;
        oPlayAnim.m_bLoop = true;
        oPlayAnim.m_fRate = -2.0f;
        oCActivateEntityCpntCineBloc oActivate;
        oActivate.m_eMode = oSActivateEntityCpntCineBlocMode_Link;
        oActivate.m_fDuration = 2.0f;
        oActivate.m_oCpntPicker.SetSelectionText(oCString("Door"));
        oActivate.m_oSelector.m_bUseOwnerEntity = false;
        oActivate.m_oCpntName = oCHashId(oSStringRef("Lamp"));
        oCEntityNamedEventSenderCineBloc oSender;
        oSender.m_sEventName = "OPEN";
        oCEntityTeleportCineBloc oTeleport;
        oTeleport.m_pTarget.SetPath(oSStringRef("level:Mark"));
        oCDisableEntitySectorizationCineBloc oSectors;
        oSectors.m_fDuration = 3.0f;
        oCQ1EntityCpntCrowdAgentSettings oCrowd;
        oCrowd.m_oTargetPicker.SetSource(oCHashId(oSStringRef("AttackPos")), 7);
        oCrowd.m_oAgent.SetRadius(0.4f);
        oCrowd.m_oAgent.SetSpeedMax(2.5f);
        oCQ1EntityCpntStagedCameraSettings oStaged;
        oStaged.m_pCamera.SetPath(oSStringRef("scene:HillCamera"));
        oStaged.m_oCameraCpntPicker.SetSelectionText(oCString("Camera"));
        oISerializable* const apParticles[] = {&oCylinder, &oSphere,   &oScaleIgnore, &oAmbient, &oSun,
                                               &oCanopy,   &oSelector, &oSky,         &oAtlas,   &oPlayAnim,
                                               &oActivate, &oSender,   &oTeleport,    &oSectors, &oCrowd,
                                               &oStaged};
        for (int i = 0; i < int(std::size(apParticles)); ++i)
        {
            const std::string sName = (i < 3 ? "particle_" : "component_") + std::to_string(i);
            FarZoneFuzzWriteSeed(pFolder, ("binary_" + sName).c_str(), true, *apParticles[i], false, -1, i);
            FarZoneFuzzWriteSeed(pFolder, ("text_" + sName).c_str(), false, *apParticles[i], false, -1, i);
        }
    }
    return 0;
}

namespace
{
// A particle record: read, written back the same, then emitting or applied.
void ParticleFuzzOne(bool a_bBinary, const std::uint8_t* a_pData, std::size_t a_uSize)
{
    oIMetaClass* pClass = ParticleFuzzClass(a_pData[1]);
    oISerializable* pRecord = oCreateSerializable(pClass);
    FarZoneFuzzCheck(pRecord != nullptr);
    constexpr std::size_t uHeader = 13;
    if (FarZoneFuzzLoad(a_bBinary, a_pData + uHeader, a_uSize - uHeader, pRecord))
    {
        oCTVector<std::uint8_t> vBytes, vAgain;
        FarZoneFuzzCheck(SaveToBinaryBuffer(pRecord, vBytes));
        oISerializable* pBack = oCreateSerializable(pClass);
        FarZoneFuzzCheck(pBack != nullptr && LoadFromBinaryBuffer(vBytes, pBack));
        FarZoneFuzzCheck(SaveToBinaryBuffer(pBack, vAgain));
        FarZoneFuzzCheck(vAgain.Count() == vBytes.Count() &&
                         std::memcmp(vAgain.Data(), vBytes.Data(), vBytes.Count()) == 0);
        oDestroySerializable(pBack);
        // A play-animation bloc with no clip held: a length that is the
        // loop's or 0.
        if (pClass == oCEntityPlayAnimCineBloc::GetStaticMetaClass())
        {
            const auto* pBloc = static_cast<const oCEntityPlayAnimCineBloc*>(pRecord);
            const float fDuration = pBloc->GetDuration();
            FarZoneFuzzCheck(pBloc->m_bLoop ? (fDuration == pBloc->m_fLoopDuration || std::isnan(fDuration))
                                            : fDuration == 0.0f);
        }

        float afPlace[2];
        std::memcpy(afPlace, a_pData + 5, sizeof afPlace);
        oCParticleTank oTank;
        oSParticleEmission oEmission{&oTank, oCMatrix4()};
        oEmission.m_m4Emission.SetRow(3, oCVec3(afPlace[0], afPlace[1], 0.0f));
        std::uint32_t uState = a_pData[2];
        float fReach = -1.0f;
        oI3dParticleEmitter* pEmitter = nullptr;
        oIRsSettings* pEmitterSettings = nullptr;
        if (pClass == oCQ13dParticleEmitterCylinderSettings::GetStaticMetaClass())
        {
            auto* pCylinder = static_cast<oCQ13dParticleEmitterCylinderSettings*>(pRecord);
            pEmitterSettings = pCylinder;
            pEmitter = new oCQ13dParticleEmitterCylinder();
            fReach = std::sqrt(pCylinder->m_fRadius * pCylinder->m_fRadius +
                               0.25f * pCylinder->m_fHeight * pCylinder->m_fHeight);
        }
        else if (pClass == oCQ13dParticleEmitterSphereSettings::GetStaticMetaClass())
        {
            auto* pSphere = static_cast<oCQ13dParticleEmitterSphereSettings*>(pRecord);
            pEmitterSettings = pSphere;
            pEmitter = new oCQ13dParticleEmitterSphere();
            fReach = pSphere->m_fRadius;
        }
        if (pEmitter)
        {
            pEmitter->ApplySettings(pEmitterSettings);
            pEmitter->SetRandomState(&uState);
            for (std::uint32_t i = 0; i < 16; ++i)
                FarZoneFuzzCheck(pEmitter->Emit(oEmission) == i);
            for (std::uint32_t i = 0; i < oTank.m_uRecordCount; ++i)
            {
                // The tank's own add and the common set-up: serial ids, no
                // sub-image yet.
                FarZoneFuzzCheck(oTank.m_voParticles[i].m_uId == i + 1 &&
                                 oTank.m_voParticles[i].m_fSubImage == FLT_MAX);
                const oCVec3 v3Offset = oTank.m_voParticles[i].m_v3Position - oEmission.m_m4Emission.GetTranslation();
                const float fDistance = v3Offset.Length();
                // Where the numbers are finite, no particle starts beyond the
                // shape (a radius of 0 or less: at the place itself).
                if (std::isfinite(fDistance) && std::isfinite(fReach))
                    FarZoneFuzzCheck(fReach <= 0.0f ? fDistance == 0.0f
                                                    : fDistance <= fReach * 1.001f + 1e-3f * std::fabs(afPlace[0]) +
                                                                       1e-3f * std::fabs(afPlace[1]) + 1e-3f);
            }
            delete pEmitter;
        }
        else
        {
            for (std::uint32_t i = 0; i < 4; ++i)
                oTank.AddParticle();
            for (std::uint32_t i = 0; i < oTank.m_uRecordCount; ++i)
                oTank.m_voParticles[i].m_fLife = 1.0f;
        }
        oCQ13dParticleEffectorScaleIgnoreParticlesParticles oEffector;
        oSParticleStorage oStorage{oTank.m_voParticles.Data(), oTank.m_uRecordCount};
        oSParticleUpdateContext oContext;
        float afScale[3];
        std::memcpy(afScale, a_pData + 1, sizeof afScale);
        for (int iAxis = 0; iAxis < 3; ++iAxis)
            if (std::isfinite(afScale[iAxis]) && std::fabs(afScale[iAxis]) < 1e30f)
                oContext.m_m4World.At(iAxis, iAxis) = afScale[iAxis];
        oEffector.Apply(oStorage, oContext);
        for (std::uint32_t i = 0; i < oStorage.m_uCount; ++i)
            FarZoneFuzzCheck(std::isfinite(oStorage.m_pParticles[i].m_v2SizeFactor.m_fX) &&
                             std::isfinite(oStorage.m_pParticles[i].m_v2SizeFactor.m_fY));
    }
    oDestroySerializable(pRecord);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* a_pData, std::size_t a_uSize)
{
    constexpr std::size_t uHeader = 13;
    if (a_uSize < uHeader || a_uSize > (1u << 20))
        return 0;
    const bool bBinary = (a_pData[0] & 1) != 0;
    if ((a_pData[0] & 8) != 0)
    {
        ParticleFuzzOne(bBinary, a_pData, a_uSize);
        return 0;
    }
    if ((a_pData[0] & 4) != 0)
    {
        oIMetaClass* pClass = LookFuzzClass(a_pData[1]);
        auto* pRecord = static_cast<oIRenderPipelineSettings*>(oCreateSerializable(pClass));
        FarZoneFuzzCheck(pRecord != nullptr);
        if (FarZoneFuzzLoad(bBinary, a_pData + uHeader, a_uSize - uHeader, pRecord))
        {
            oCTVector<std::uint8_t> vBytes, vAgain;
            FarZoneFuzzCheck(SaveToBinaryBuffer(pRecord, vBytes));
            auto* pBack = static_cast<oIRenderPipelineSettings*>(oCreateSerializable(pClass));
            FarZoneFuzzCheck(pBack != nullptr && LoadFromBinaryBuffer(vBytes, pBack));
            FarZoneFuzzCheck(SaveToBinaryBuffer(pBack, vAgain));
            FarZoneFuzzCheck(vAgain.Count() == vBytes.Count() &&
                             std::memcmp(vAgain.Data(), vBytes.Data(), vBytes.Count()) == 0);
            auto* pFresh = static_cast<oIRenderPipelineSettings*>(oCreateSerializable(pClass));
            FarZoneFuzzCheck(pFresh != nullptr);
            for (float fWeight : {0.0f, 0.5f, 1.0f})
            {
                pFresh->BlendFrom(*pRecord, fWeight);
                pBack->BlendFrom(*pFresh, fWeight);
            }
            pFresh->ResetToDefaults();
            pBack->ResetToDefaults();
            oDestroySerializable(pFresh);
            oDestroySerializable(pBack);
        }
        oDestroySerializable(pRecord);
        // A blended sun remembers its lit values for the program: start
        // every input from the same ones.
        oCQ1DirectionalSettings::LastLitValues() = oCQ1DirectionalSettings::oSLitValues();
        return 0;
    }
    if ((a_pData[0] & 2) != 0)
    {
        auto* pSteles =
            static_cast<oCQ1StelesProgression*>(oCreateSerializable(oCQ1StelesProgression::GetStaticMetaClass()));
        FarZoneFuzzCheck(pSteles != nullptr);
        if (FarZoneFuzzLoad(bBinary, a_pData + uHeader, a_uSize - uHeader, pSteles))
        {
            for (std::uint32_t l = 0; l <= oCQ1StelesProgression::LevelCount; ++l)
                for (std::uint32_t c = 0; c <= oCQ1StelesProgression::StelesPerLevel; ++c)
                {
                    // Medals are kept as stored; outside the table none is read.
                    if (!oCQ1StelesProgression::IsInTable(l, c))
                        FarZoneFuzzCheck(pSteles->GetMedal(l, c) == oCQ1StelesProgression::NoMedal);
                }
            oCTVector<std::uint8_t> vBytes;
            FarZoneFuzzCheck(SaveToBinaryBuffer(pSteles, vBytes));
            auto* pBack =
                static_cast<oCQ1StelesProgression*>(oCreateSerializable(oCQ1StelesProgression::GetStaticMetaClass()));
            FarZoneFuzzCheck(pBack != nullptr && LoadFromBinaryBuffer(vBytes, pBack));
            for (std::uint32_t l = 0; l < oCQ1StelesProgression::LevelCount; ++l)
                for (std::uint32_t c = 0; c < oCQ1StelesProgression::StelesPerLevel; ++c)
                    FarZoneFuzzCheck(pBack->GetMedal(l, c) == pSteles->GetMedal(l, c));
            oDestroySerializable(pBack);
        }
        oDestroySerializable(pSteles);
        return 0;
    }
    float afViewer[3];
    std::memcpy(afViewer, a_pData + 1, sizeof afViewer);
    auto* pZone = static_cast<oCQ1FarZoneGo*>(oCreateSerializable(oCQ1FarZoneGo::GetStaticMetaClass()));
    FarZoneFuzzCheck(pZone != nullptr);
    if (FarZoneFuzzLoad(bBinary, a_pData + uHeader, a_uSize - uHeader, pZone))
    {
        oCTVector<std::uint8_t> vBytes;
        FarZoneFuzzCheck(SaveToBinaryBuffer(pZone, vBytes));
        auto* pBack = static_cast<oCQ1FarZoneGo*>(oCreateSerializable(oCQ1FarZoneGo::GetStaticMetaClass()));
        FarZoneFuzzCheck(pBack != nullptr && LoadFromBinaryBuffer(vBytes, pBack));
        FarZoneFuzzCheck(std::memcmp(&pBack->m_fFarDistance, &pZone->m_fFarDistance, sizeof(float)) == 0);
        oDestroySerializable(pBack);

        pZone->PullFarPlane(oCVec3(afViewer[0], afViewer[1], afViewer[2]));
        const float fWeight = s_pFarZoneSync->GetFarZoneWeight();
        FarZoneFuzzCheck(fWeight >= 0.0f && fWeight <= 1.0f);
        const float fDistance = s_pFarZoneSync->GetFarZoneDistance();
        FarZoneFuzzCheck(std::memcmp(&fDistance, &pZone->m_fFarDistance, sizeof(float)) == 0);
        s_pFarZoneSync->BeginSynchronisation();
    }
    oDestroySerializable(pZone);
    return 0;
}
