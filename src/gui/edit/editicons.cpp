#include "gui/edit/editicons.h"

static void initEditIcons()
{
    Q_INIT_RESOURCE(editicons);
}

QIcon editIcon(const char *name)
{
    // A static library's resources are registered on first use.
    static const bool registered = [] {
        initEditIcons();
        return true;
    }();
    (void)registered;
    return QIcon(QStringLiteral(":/editicons/%1.svg").arg(QLatin1String(name)));
}
