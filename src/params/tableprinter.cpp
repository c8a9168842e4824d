/*
 * Writes the whole parameter table, with its values in the active control mode, as JSON, as CSV,
 * or as an aligned text listing. print writes the format it was asked for and returns; any other
 * format value falls through to the text listing. All three formats pass values, defaults and
 * limits through formatValue, so they show the same digits, cut to ten characters.
 */
#include "params/tableprinter.h"

#include "params/parameterdatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

const char *editTypeName(EditType t)
{
    switch (t) {
    case EditType::Numeric: return "numeric";
    case EditType::List: return "list";
    case EditType::Reference: return "reference";
    }
    // This line is reached only for a value outside the three enumerators.
    return "other";
}

QString csvField(const QString &field)
{
    // A field with a comma, quote or newline is wrapped in quotes, and its inner quotes are
    // doubled: a"b becomes "a""b". Other fields pass unchanged.
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString f = field;
    f.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}

QStringList optionTexts(const ParameterDefinition &e)
{
    QStringList texts;
    // Items come in stored order; the result is empty for an entry without options.
    for (const OptionItem &item : e.options.items)
        texts << item.text;
    return texts;
}

} // namespace

void TablePrinter::print(const ParameterDatabase &db, Format format, QTextStream &out)
{
    // The value column, and a list's current option, read the active mode. The default column
    // reads activeDefault, the default recorded when the entry was loaded.
    const ControlMode mode = db.activeMode();
    if (format == Json) {
        QJsonObject root;
        root.insert(QStringLiteral("model"), catalogueCode(db.selectedKvaCode()));
        // The digits are uppercased together with the prefix, then the prefix is set back to
        // lowercase: 0x3000a prints as "0x3000A".
        root.insert(QStringLiteral("kvaCode"), QStringLiteral("0x%1")
                                                   .arg(db.selectedKvaCode(), 0, 16)
                                                   .toUpper()
                                                   .replace(QLatin1String("0X"), QLatin1String("0x")));
        root.insert(QStringLiteral("firmware"), firmwareText(db.selectedFirmware()));
        root.insert(QStringLiteral("mode"), QLatin1String(controlModeName(mode)));
        QJsonArray entries;
        for (int n = 1; n <= db.count(); ++n) {
            const ParameterDefinition &e = db.entry(n);
            QJsonObject o;
            o.insert(QStringLiteral("entry"), e.sequenceNo);
            o.insert(QStringLiteral("id"), entryId(e));
            o.insert(QStringLiteral("register"), e.Register);
            o.insert(QStringLiteral("code"), e.code);
            o.insert(QStringLiteral("name"), e.name);
            o.insert(QStringLiteral("unit"), e.unit);
            o.insert(QStringLiteral("value"), formatValue(e, db.values().value(n, mode)));
            o.insert(QStringLiteral("default"), formatValue(e, db.values().activeDefault(n)));
            o.insert(QStringLiteral("min"), formatValue(e, e.min));
            o.insert(QStringLiteral("max"), formatValue(e, e.max));
            // The scale is written as a JSON number, whereas the limits are formatted strings.
            o.insert(QStringLiteral("scale"), static_cast<double>(e.scale));
            o.insert(QStringLiteral("editType"), QLatin1String(editTypeName(e.editType)));
            o.insert(QStringLiteral("available"), db.isAvailable(e));
            // Only List entries carry an options array.
            if (e.editType == EditType::List)
                o.insert(QStringLiteral("options"), QJsonArray::fromStringList(optionTexts(e)));
            entries.append(o);
        }
        root.insert(QStringLiteral("entries"), entries);
        // The early return keeps the text listing from following the JSON.
        out << QJsonDocument(root).toJson(QJsonDocument::Indented);
        return;
    }
    if (format == Csv) {
        // The header has fourteen columns in the order of the fields below. The options are joined
        // with '|' into one field, which is empty for entries that are not lists.
        out << "entry,id,register,code,name,unit,value,default,min,max,scale,edittype,available,options\n";
        for (int n = 1; n <= db.count(); ++n) {
            const ParameterDefinition &e = db.entry(n);
            const QStringList fields = {QString::number(e.sequenceNo),
                                        entryId(e),
                                        QString::number(e.Register),
                                        e.code,
                                        e.name,
                                        e.unit,
                                        formatValue(e, db.values().value(n, mode)),
                                        formatValue(e, db.values().activeDefault(n)),
                                        formatValue(e, e.min),
                                        formatValue(e, e.max),
                                        QString::number(e.scale),
                                        QLatin1String(editTypeName(e.editType)),
                                        db.isAvailable(e) ? QStringLiteral("yes") : QStringLiteral("no"),
                                        optionTexts(e).join(QLatin1Char('|'))};
            QStringList quoted;
            for (const QString &f : fields)
                quoted << csvField(f);
            out << quoted.join(QLatin1Char(',')) << '\n';
        }
        return;
    }
    // The name comes from the model list, or from modelText when the code is not in that list.
    const DriveModel *model = db.findModel(db.selectedKvaCode());
    out << "Model:    " << (model ? model->name : modelText(db.selectedKvaCode())) << " ("
        << catalogueCode(db.selectedKvaCode()) << ")\n";
    // QVector::value returns a default FirmwareVersion when softwareIndex is out of range, so the
    // name prints empty instead of failing.
    out << "Firmware: " << db.firmwares().value(db.softwareIndex()).name << " (" << firmwareText(db.selectedFirmware())
        << ")\n";
    out << "Mode:     " << controlModeName(mode) << "\n\n";
    // A positive width right-aligns and a negative one left-aligns. The widths match the data
    // rows, so the columns line up; Name is cut to 32 characters in each row to hold that width.
    out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
               .arg(QStringLiteral("No."), 4)
               .arg(QStringLiteral("Id"), -6)
               .arg(QStringLiteral("Reg"), 5)
               .arg(QStringLiteral("Code"), -5)
               .arg(QStringLiteral("Name"), -32)
               .arg(QStringLiteral("Unit"), -5)
               .arg(QStringLiteral("Value"), 10)
               .arg(QStringLiteral("Default"), 10)
               .arg(QStringLiteral("Min"), 10)
               .arg(QStringLiteral("Max"), 10)
        << "  Scale  Type      Avail\n";
    for (int n = 1; n <= db.count(); ++n) {
        const ParameterDefinition &e = db.entry(n);
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                   .arg(e.sequenceNo, 4)
                   .arg(entryId(e), -6)
                   .arg(e.Register, 5)
                   .arg(e.code, -5)
                   .arg(e.name.left(32), -32)
                   .arg(e.unit, -5)
                   .arg(formatValue(e, db.values().value(n, mode)), 10)
                   .arg(formatValue(e, db.values().activeDefault(n)), 10)
                   .arg(formatValue(e, e.min), 10)
                   .arg(formatValue(e, e.max), 10)
            << QStringLiteral("  %1  %2 %3")
                   .arg(e.scale, 5)
                   .arg(QLatin1String(editTypeName(e.editType)), -9)
                   .arg(db.isAvailable(e) ? QStringLiteral("yes") : QStringLiteral("no"))
            << '\n';
        if (e.editType == EditType::List) {
            // The mode value is rounded to an integer and matched against each item's leading
            // three-digit number, so 2.0 finds "002:...". When nothing matches, the current note
            // is left out.
            const OptionItem *current = e.options.find(static_cast<int>(roundToInt(db.values().value(n, mode))));
            out << "      options: " << optionTexts(e).join(QStringLiteral("; "));
            if (current)
                out << "  [current " << current->text << "]";
            out << '\n';
        }
    }
}
