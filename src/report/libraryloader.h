#pragma once

#include <QString>

#include <initializer_list>

// Loads the library by its file name and resolves each (name, pointer) pair;
// false with the reason in *error when the library or a function is missing.
struct LibraryFunction {
    const char *name;
    void (**slot)();
};
bool loadLibraryFunctions(const QString &fileName, std::initializer_list<LibraryFunction> functions, QString *error);
