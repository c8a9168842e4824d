/*
 * Loads a shared library with QLibrary and writes each requested function's address through its
 * slot pointer, stopping at the first library or symbol that cannot be found.
 */
#include "report/libraryloader.h"

#include <QLibrary>

bool loadLibraryFunctions(const QString &fileName, const std::vector<LibraryFunction> &functions, QString *error)
{
    // Never unloaded: the functions stay valid for the rest of the run.
    QLibrary library(fileName);
    if (!library.load()) {
        *error = QStringLiteral("%1 could not be loaded: %2").arg(fileName, library.errorString());
        return false;
    }
    for (const LibraryFunction &f : functions) {
        // A missing symbol ends the call at once: slots filled earlier keep their addresses, and
        // the later ones are not written.
        QFunctionPointer address = library.resolve(f.name);
        if (!address) {
            *error = QStringLiteral("%1 has no function %2.").arg(fileName, QLatin1String(f.name));
            return false;
        }
        *f.slot = address;
    }
    return true;
}
