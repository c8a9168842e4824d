#include "params/tableprinter.h"

#include "params/parameterdatabase.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTextStream>

namespace {

const char *EditTypeName(int t)
{
    switch (t) {
    case 0: return "numeric";
    case 1: return "list";
    case 2: return "reference";
    default: return "other";
    }
}

QString CsvField(const QString &field)
{
    if (!field.contains(QLatin1Char(',')) && !field.contains(QLatin1Char('"')) && !field.contains(QLatin1Char('\n')))
        return field;
    QString f = field;
    f.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + f + QLatin1Char('"');
}

QStringList OptionTexts(const ParameterDefinition &e)
{
    QStringList texts;
    for (const OptionItem &item : e.Options.Items)
        texts << item.Text;
    return texts;
}

} // namespace

void TablePrinter::Print(const ParameterDatabase &db, Format format, QTextStream &out)
{
    const int mode = db.ActiveMode;
    if (format == Json) {
        QJsonObject root;
        root.insert(QStringLiteral("model"), CatalogueCode(db.SelectedKvaCode));
        root.insert(QStringLiteral("kvaCode"), QStringLiteral("0x%1").arg(db.SelectedKvaCode, 0, 16).toUpper().replace(QLatin1String("0X"), QLatin1String("0x")));
        root.insert(QStringLiteral("firmware"), FirmwareText(db.SelectedFirmware));
        root.insert(QStringLiteral("mode"), QLatin1String(ControlModeName(mode)));
        QJsonArray entries;
        for (const ParameterDefinition &e : db.Table) {
            QJsonObject o;
            o.insert(QStringLiteral("entry"), e.SequenceNo);
            o.insert(QStringLiteral("id"), EntryId(e));
            o.insert(QStringLiteral("register"), e.Register);
            o.insert(QStringLiteral("code"), e.Code);
            o.insert(QStringLiteral("name"), e.Name);
            o.insert(QStringLiteral("unit"), e.Unit);
            o.insert(QStringLiteral("value"), FormatValue(e, e.Values[mode]));
            o.insert(QStringLiteral("default"), FormatValue(e, e.ActiveDefault));
            o.insert(QStringLiteral("min"), FormatValue(e, e.Min));
            o.insert(QStringLiteral("max"), FormatValue(e, e.Max));
            o.insert(QStringLiteral("scale"), static_cast<double>(e.Scale));
            o.insert(QStringLiteral("editType"), QLatin1String(EditTypeName(e.EditType)));
            o.insert(QStringLiteral("available"), db.IsAvailable(e));
            if (e.EditType == 1)
                o.insert(QStringLiteral("options"), QJsonArray::fromStringList(OptionTexts(e)));
            entries.append(o);
        }
        root.insert(QStringLiteral("entries"), entries);
        out << QJsonDocument(root).toJson(QJsonDocument::Indented);
        return;
    }
    if (format == Csv) {
        out << "entry,id,register,code,name,unit,value,default,min,max,scale,edittype,available,options\n";
        for (const ParameterDefinition &e : db.Table) {
            const QStringList fields = {
                QString::number(e.SequenceNo), EntryId(e), QString::number(e.Register), e.Code, e.Name, e.Unit,
                FormatValue(e, e.Values[mode]), FormatValue(e, e.ActiveDefault), FormatValue(e, e.Min),
                FormatValue(e, e.Max), QString::number(e.Scale), QLatin1String(EditTypeName(e.EditType)),
                db.IsAvailable(e) ? QStringLiteral("yes") : QStringLiteral("no"), OptionTexts(e).join(QLatin1Char('|'))};
            QStringList quoted;
            for (const QString &f : fields)
                quoted << CsvField(f);
            out << quoted.join(QLatin1Char(',')) << '\n';
        }
        return;
    }
    const DriveModel *model = db.FindModel(db.SelectedKvaCode);
    out << "Model:    " << (model ? model->Name : ModelText(db.SelectedKvaCode)) << " (" << CatalogueCode(db.SelectedKvaCode)
        << ")\n";
    out << "Firmware: " << db.Firmwares.value(db.SoftwareIndex).Name << " (" << FirmwareText(db.SelectedFirmware) << ")\n";
    out << "Mode:     " << ControlModeName(mode) << "\n\n";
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
    for (const ParameterDefinition &e : db.Table) {
        out << QStringLiteral("%1 %2 %3 %4 %5 %6 %7 %8 %9 %10")
                   .arg(e.SequenceNo, 4)
                   .arg(EntryId(e), -6)
                   .arg(e.Register, 5)
                   .arg(e.Code, -5)
                   .arg(e.Name.left(32), -32)
                   .arg(e.Unit, -5)
                   .arg(FormatValue(e, e.Values[mode]), 10)
                   .arg(FormatValue(e, e.ActiveDefault), 10)
                   .arg(FormatValue(e, e.Min), 10)
                   .arg(FormatValue(e, e.Max), 10)
            << QStringLiteral("  %1  %2 %3")
                   .arg(e.Scale, 5)
                   .arg(QLatin1String(EditTypeName(e.EditType)), -9)
                   .arg(db.IsAvailable(e) ? QStringLiteral("yes") : QStringLiteral("no"))
            << '\n';
        if (e.EditType == 1) {
            const OptionItem *current = e.Options.Find(static_cast<int>(RoundToInt(e.Values[mode])));
            out << "      options: " << OptionTexts(e).join(QStringLiteral("; "));
            if (current)
                out << "  [current " << current->Text << "]";
            out << '\n';
        }
    }
}
