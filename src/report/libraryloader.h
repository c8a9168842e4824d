#pragma once

#include <QString>

#include <vector>

// Loads the library by its file name and resolves each (name, pointer) pair;
// false with the reason in *error when the library or a function is missing.
struct LibraryFunction {
    const char *name;
    void (**slot)();
};
bool loadLibraryFunctions(const QString &fileName, const std::vector<LibraryFunction> &functions, QString *error);
