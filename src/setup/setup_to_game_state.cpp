/*
 * Copies a track's setup, or the default one, into a slot's record in the saved game, leaving out
 * the bytes the game owns.
 */
#include "setup/setup_to_game_state.h"

#include "game/device_region.h"
#include "harnix/runtime_error.h"
#include "setup/car_setup.h"
#include "setup/track_setup_area.h"

#include <QIODevice>

namespace velmora::setup {

qint64 gameStateSetupOffset(int slot, game::RecordKind kind)
{
    if (slot < 1 || slot > 16)
        throw harnix::RuntimeError(harnix::ErrorCode::SubscriptOutOfRange);
    const qint64 base = kind == game::RecordKind::Race ? kStateRaceSetupBase : kStateQualSetupBase;
    // Race and qualifying records alternate, 48 bytes apart: slot 3 is at 11250 + 96 * 2 = 11442
    // for race and 11490 for qualifying.
    return base + kStateSetupSlotStride * (slot - 1);
}

void SetupToGameState(QIODevice& stateFile, int slot, game::RecordKind kind, const QString& trackPath)
{
    const qint64 start = gameStateSetupOffset(slot, kind);
    const CarSetup setup = HasSetup(trackPath) ? readTrackSetup(trackPath, kind) : DefaultCarSetup();
    const QByteArray bytes = setup.toBytes();

    // Both checks come before the first of three writes, so neither can fail with the record half
    // changed.
    game::requireWritable(stateFile);
    game::requireRegion(stateFile, start, CarSetup::Size);
    // Bytes 8 and 10-15 belong to the game.
    game::writeRegion(stateFile, start, QByteArrayView(bytes).first(8));
    game::writeRegion(stateFile, start + 9, QByteArrayView(bytes).sliced(9, 1));
    game::writeRegion(stateFile, start + 16, QByteArrayView(bytes).sliced(16, 32));
}

} // namespace velmora::setup
