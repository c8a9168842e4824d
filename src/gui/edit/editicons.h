#pragma once

#include <QIcon>

// The pictures of the parameter windows, from this library's resources.
QIcon editIcon(const char *name);
