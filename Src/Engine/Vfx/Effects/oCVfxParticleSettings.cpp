/*
 * Builds the runtimes that play a particle effect, the moving particles first and then the
 * description of how they are drawn.
 */
#include "Engine/Vfx/Effects/oCVfxParticleSettings.h"

#include "Engine/Vfx/Effects/oCVfxParticleRendererRuntime.h"
#include "Engine/Vfx/Effects/oCVfxParticleRuntime.h"

void oCVfxParticleSettings::CreateRuntimes(oCTVector<oIScheduledVfxRuntime*>& a_rOut) const
{
    // Both runtimes are handed out through the list; nothing here keeps or frees them.
    oCVfxParticleRuntime* pParticles = new oCVfxParticleRuntime();
    pParticles->SetStartParticles(m_vParticles);
    a_rOut.Add(pParticles);
    oCVfxParticleRendererRuntime* pRenderer = new oCVfxParticleRendererRuntime();
    // The handles are copied as plain pointers, so the runtime shares the material and texture
    // with these settings.
    pRenderer->m_pMaterial = m_pMaterial;
    pRenderer->m_pDiffuseTexture = m_pDiffuseTexture;
    pRenderer->m_uAtlasColumns = m_uAtlasColumns;
    pRenderer->m_uAtlasRows = m_uAtlasRows;
    a_rOut.Add(pRenderer);
}
