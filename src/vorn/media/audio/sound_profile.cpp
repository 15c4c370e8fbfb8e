/*
 * Keeps the playback settings of the sound effects in a constant table and hands out a copy of one
 * row by its id. The rows stand in the order of `SoundId`, so an id is the index of its row:
 * `SFXPhaserImpact` is 5 and finds "tink.wav". When the classic set is asked for, a second, short
 * table replaces the file name and gain of a few rows.
 */
#include "vorn/media/audio/sound_profile.h"

#include <iterator>

namespace Vorn {
namespace {

// Names for the second column of the table. The two "gofast.wav" rows differ in this column alone,
// so one file serves both ways of playing it.
constexpr bool AtListener = true;
constexpr bool InWorld = false;
// Names for the fourth column. The rows that loop are lasting ship states such as boost, shield
// and cloak; their sounds have no end of their own, so they go on until stopped.
constexpr bool Loops = true;
constexpr bool Once = false;

// clang-format off
constexpr SFXProfile ModernProfiles[] = {
    {"phaser.wav",                  AtListener, 1.0f,  Once,    0,    0},  // SFXVoice
    {"phaser.wav",                  InWorld,    0.45f, Once,  150,  600},  // SFXPhaser
    {"player_joined.wav",           AtListener, 0.8f,  Once,  150,  600},  // SFXPlayerJoined
    {"player_left.wav",             AtListener, 0.8f,  Once,  150,  600},  // SFXPlayerLeft
    {"phaser.wav",                  InWorld,    0.45f, Once,  150,  600},  // SFXPhaserProjectile
    {"tink.wav",                    InWorld,    0.9f,  Once,  150,  600},  // SFXPhaserImpact
    {"bounce.wav",                  InWorld,    0.45f, Once,  150,  600},  // SFXBounceProjectile
    {"bounce_impact.wav",           InWorld,    0.7f,  Once,  150,  600},  // SFXBounceImpact
    {"triple.wav",                  InWorld,    0.45f, Once,  150,  600},  // SFXTripleProjectile
    {"triple_impact.wav",           InWorld,    0.7f,  Once,  150,  600},  // SFXTripleImpact
    {"turret.wav",                  InWorld,    0.45f, Once,  150,  600},  // SFXTurretProjectile
    {"turret_impact.wav",           InWorld,    0.7f,  Once,  150,  600},  // SFXTurretImpact
    {"grenade.wav",                 InWorld,    0.9f,  Once,  300,  600},  // SFXGrenadeProjectile
    {"mine_deploy.wav",             InWorld,    0.4f,  Once,  150,  600},  // SFXMineDeploy
    {"mine_arm.wav",                InWorld,    0.7f,  Once,  400,  600},  // SFXMineArm
    {"mine_explode.wav",            InWorld,    0.8f,  Once,  300,  800},  // SFXMineExplode
    {"spybug_deploy.wav",           InWorld,    0.4f,  Once,  150,  600},  // SFXSpyBugDeploy
    {"spybug_explode.wav",          InWorld,    0.8f,  Once,  300,  800},  // SFXSpyBugExplode
    {"asteroid_explode_small.wav",  InWorld,    0.8f,  Once,  150,  800},  // SFXAsteroidSmallExplode
    {"asteroid_explode_medium.wav", InWorld,    0.8f,  Once,  150,  800},  // SFXAsteroidMediumExplode
    {"asteroid_explode_large.wav",  InWorld,    0.8f,  Once,  150,  800},  // SFXAsteroidLargeExplode
    {"ship_explode.wav",            InWorld,    1.0f,  Once,  300, 1000},  // SFXShipExplode
    {"ship_heal.wav",               InWorld,    1.0f,  Once,  300, 1000},  // SFXShipHeal
    {"ship_turbo.wav",              InWorld,    0.15f, Loops, 150,  500},  // SFXShipBoost
    {"ship_hit.wav",                InWorld,    1.0f,  Once,  150,  600},  // SFXShipHit
    {"bounce_wall.wav",             InWorld,    0.7f,  Once,  150,  600},  // SFXBounceWall
    {"bounce_obj.wav",              InWorld,    0.7f,  Once,  150,  600},  // SFXBounceObject
    {"bounce_shield.wav",           InWorld,    0.7f,  Once,  150,  600},  // SFXBounceShield
    {"ship_shield.wav",             InWorld,    0.15f, Loops, 150,  500},  // SFXShieldActive
    {"ship_sensor.wav",             InWorld,    0.15f, Loops, 150,  500},  // SFXSensorActive
    {"ship_repair.wav",             InWorld,    0.15f, Loops, 150,  500},  // SFXRepairActive
    {"ship_cloak.wav",              InWorld,    0.35f, Loops, 150,  500},  // SFXCloakActive
    {"flag_capture.wav",            AtListener, 0.45f, Once,    0,    0},  // SFXFlagCapture
    {"flag_drop.wav",               AtListener, 0.45f, Once,    0,    0},  // SFXFlagDrop
    {"flag_return.wav",             AtListener, 0.45f, Once,    0,    0},  // SFXFlagReturn
    {"flag_snatch.wav",             AtListener, 0.45f, Once,    0,    0},  // SFXFlagSnatch
    {"teleport_in.wav",             InWorld,    1.0f,  Once,  200,  500},  // SFXTeleportIn
    {"teleport_out.wav",            InWorld,    1.0f,  Once,  200,  500},  // SFXTeleportOut
    {"teleport_explode.wav",        InWorld,    6.0f,  Once,  200,  500},  // SFXTeleportExplode
    {"gofast.wav",                  InWorld,    1.0f,  Once,  200,  500},  // SFXGoFastOutside
    {"gofast.wav",                  AtListener, 1.0f,  Once,  200,  500},  // SFXGoFastInside
    {"forcefield_up.wav",           InWorld,    0.7f,  Once,  150,  600},  // SFXForceFieldUp
    {"forcefield_down.wav",         InWorld,    0.7f,  Once,  150,  600},  // SFXForceFieldDown
    {"boop.wav",                    AtListener, 0.4f,  Once,  150,  600},  // SFXUIBoop
    {"comm_up.wav",                 AtListener, 0.4f,  Once,  150,  600},  // SFXUICommUp
    {"comm_down.wav",               AtListener, 0.4f,  Once,  150,  600},  // SFXUICommDown
    {"boop.wav",                    AtListener, 0.25f, Once,  150,  600},  // SFXIncomingMessage
    {"core_heartbeat.wav",          InWorld,    1.0f,  Once,  150, 1000},  // SFXCoreHeartbeat
    {"core_explode.wav",            InWorld,    1.0f,  Once,  300, 1000},  // SFXCoreExplode
    {"core_panel_explode.wav",      InWorld,    2.0f,  Once,  300, 1000},  // SFXCorePanelExplode
    {"seeker_fire.wav",             AtListener, 1.0f,  Once,  150,  600},  // SFXSeekerFire
    {"achievement_earned.wav",      AtListener, 1.0f,  Once,    0,    0},  // SFXAchievementEarned
};
// clang-format on
static_assert(std::size(ModernProfiles) == NumSFXBuffers);

/// Where the classic set differs from the modern one.
constexpr struct
{
    // One entry per id: `get` walks the whole table, so the last of two entries for the same id
    // would win.
    SoundId id;
    // Several ids may share a file: the three asteroid sizes have one each in the modern set and a
    // common one here.
    const char* fileName;
    // Replaces the modern value rather than multiplying it, so an entry states it even where
    // nothing changes. The asteroids repeat their 0.8, while the phaser impact goes from 0.9 to
    // 0.7.
    F32 gainScale;
} ClassicSamples[] = {
    {SFXPhaserImpact, "phaser_impact.wav", 0.7f},
    {SFXAsteroidSmallExplode, "asteroid_explode.wav", 0.8f},
    {SFXAsteroidMediumExplode, "asteroid_explode.wav", 0.8f},
    {SFXAsteroidLargeExplode, "asteroid_explode.wav", 0.8f},
};

}  // namespace

// Starts from the modern row for either set, so a sound without a classic entry is the same in
// both, and whatever the classic table does not list, such as looping, carries over.
SFXProfile SFXProfile::get(SoundId id, bool modernSet)
{
    // `NumSFXBuffers` is itself a value of the enum but has no row, hence the strict comparison.
    // The enum is unsigned, so a negative number cast to it becomes huge and fails here too.
    QOR_ASSERT(id < NumSFXBuffers, "No such sound");
    // Rows are matched by place alone. The `static_assert` checks their number, not their order,
    // so two swapped rows would still compile and swap their sounds; a new id needs its row at the
    // same place. The copy keeps the changes below out of the table.
    SFXProfile profile = ModernProfiles[id];
    if (modernSet)
        return profile;

    for (const auto& sample : ClassicSamples) {
        if (sample.id == id) {
            profile.fileName = sample.fileName;
            profile.gainScale = sample.gainScale;
        }
    }
    return profile;
}

}  // namespace Vorn
