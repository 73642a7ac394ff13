#include "game/game_install.h"

#include "game/exe_offsets.h"
#include "game/game_paths.h"
#include "harnix/file_tools.h"
#include "harnix/messages.h"
#include "harnix/registry.h"
#include "harnix/runtime_error.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace velmora::game {

QString gameSettingsKey()
{
    return QStringLiteral("Software\\Quillon\\Gp2 Velmora\\Settings");
}

QString gp2PathValueName()
{
    return QStringLiteral("Gp2Path");
}

int detectEditionOf(const QString& gp2ExePath)
{
    const QFileInfo info(gp2ExePath);
    if (!info.isFile())
        throw fileError(harnix::ErrorCode::FileNotFound, gp2ExePath);
    const qint64 size = info.size();
    int found = 0;
    for (const GameEdition& edition : kGameEditions) {
        if (edition.exeSize == size) {
            found = edition.exeVersion;
            break;
        }
    }
    if (found != 1)
        return found;

    // The two English editions share a size; only the American one names itself.
    QFile file(gp2ExePath);
    if (!file.open(QIODevice::ReadOnly))
        throw harnix::fileError(file);
    if (!file.seek(kUsEnglishMarkerOffset))
        throw harnix::fileError(file);
    const QByteArray marker = file.read(kUsEnglishMarkerSize);
    return marker == QByteArray(kUsEnglishMarker, kUsEnglishMarkerSize) ? 1 : 2;
}

QString editionLabel(int exeVersion)
{
    for (const GameEdition& edition : kGameEditions) {
        if (edition.exeVersion == exeVersion)
            return QString::fromLatin1(edition.label);
    }
    return {};
}

QString editionStatusText(int exeVersion)
{
    const QString label = editionLabel(exeVersion);
    if (label.isEmpty())
        return {};
    return QStringLiteral("Gp2 Version: ") + label + QStringLiteral(" Version 1.0b");
}

QString unknownEditionText()
{
    return QStringLiteral("Velmora was not able to check your Gp2 Version.") + QLatin1Char('\n')
        + QStringLiteral("You may have to reinstall Gp2 to make this program work.");
}

int DetectEdition(GameInstall& game, harnix::Messages& messages)
{
    game.exeVersion = 0;
    const int version = detectEditionOf(resolveGamePath(game.gp2Dir, QStringLiteral("gp2.exe")));
    if (version == 0)
        messages.information(unknownEditionText());
    game.exeVersion = version;
    return version;
}

QString SelectGameLocation(
    harnix::FileTools& files, harnix::Messages& messages, QWidget* owner, const harnix::Registry& registry)
{
    // The picker starts at the game folder set now, and after a folder without gp2.exe at that one.
    QString startIn = registry.GetValue(harnix::HKEY_CURRENT_USER, gameSettingsKey(), gp2PathValueName()).toText();
    for (;;) {
        // BrowseFolders drops trailing separators but keeps the root "/" whole. A path is taken as it
        // stands: there is no drive prefix to cut, and a three-character path such as "/gp" is an
        // ordinary folder.
        QString dir = files.BrowseFolders(QStringLiteral("Select Gp2 Location"), owner, startIn);
        if (dir.isEmpty())
            return {};
        if (files.FileExists(resolveGamePath(dir, QStringLiteral("gp2.exe")))) {
            registry.SaveValue(harnix::HKEY_CURRENT_USER, harnix::REG_SZ, gameSettingsKey(), gp2PathValueName(), dir);
            return dir;
        }
        startIn = dir;
        const harnix::Messages::Answer answer
            = messages.show(QStringLiteral("Gp2.exe not found!") + QLatin1Char('\n') + QDir::toNativeSeparators(dir),
                harnix::programTitle(), harnix::Messages::Icon::Critical, harnix::Messages::Buttons::RetryCancel);
        if (answer != harnix::Messages::Answer::Retry)
            return {};
    }
}

} // namespace velmora::game
