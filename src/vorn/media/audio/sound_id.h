#pragma once

#include "vorn/core/base/types.h"

namespace Vorn {

/// Every sound effect. The numbers travel in remote calls, so the order is part of the protocol.
enum SoundId : U32
{
    SFXVoice,
    SFXPhaser,  ///< In a message to a player this means "no sound".
    SFXPlayerJoined,
    SFXPlayerLeft,
    SFXPhaserProjectile,
    SFXPhaserImpact,
    SFXBounceProjectile,
    SFXBounceImpact,
    SFXTripleProjectile,
    SFXTripleImpact,
    SFXTurretProjectile,
    SFXTurretImpact,
    SFXGrenadeProjectile,
    SFXMineDeploy,
    SFXMineArm,
    SFXMineExplode,
    SFXSpyBugDeploy,
    SFXSpyBugExplode,
    SFXAsteroidSmallExplode,
    SFXAsteroidMediumExplode,
    SFXAsteroidLargeExplode,
    SFXShipExplode,
    SFXShipHeal,
    SFXShipBoost,
    SFXShipHit,
    SFXBounceWall,
    SFXBounceObject,
    SFXBounceShield,
    SFXShieldActive,
    SFXSensorActive,
    SFXRepairActive,
    SFXCloakActive,
    SFXFlagCapture,
    SFXFlagDrop,
    SFXFlagReturn,
    SFXFlagSnatch,
    SFXTeleportIn,
    SFXTeleportOut,
    SFXTeleportExplode,
    SFXGoFastOutside,
    SFXGoFastInside,
    SFXForceFieldUp,
    SFXForceFieldDown,
    SFXUIBoop,
    SFXUICommUp,
    SFXUICommDown,
    SFXIncomingMessage,
    SFXCoreHeartbeat,
    SFXCoreExplode,
    SFXCorePanelExplode,
    SFXSeekerFire,
    SFXAchievementEarned,
    NumSFXBuffers
};

}  // namespace Vorn
