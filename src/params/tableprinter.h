#pragma once

#include <QString>

class ParameterDatabase;
class QTextStream;

// Prints the active parameter table for service staff and scripts.
class TablePrinter {
public:
    enum Format { Text, Csv, Json };
    static void print(const ParameterDatabase &db, Format format, QTextStream &out);
};
