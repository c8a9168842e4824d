#include "app/settingsstore.h"

#include <QDir>
#include <QSettings>

QString SettingsStore::folder()
{
    return qEnvironmentVariable(FolderVariable);
}

std::unique_ptr<QSettings> SettingsStore::open()
{
    const QString dir = folder();
    if (dir.isEmpty())
        return std::make_unique<QSettings>(QStringLiteral("VANTREL"), QStringLiteral("KD"));
    QDir().mkpath(dir);
    // Qt's file dialogs keep their history in a per-user store of their own
    // ("QtProject"); it follows the program's folder.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, dir);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, dir);
    return std::make_unique<QSettings>(QDir(dir).filePath(QStringLiteral("KD.ini")), QSettings::IniFormat);
}
