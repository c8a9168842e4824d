/*
 * Fills the status report layout with the diagnostics window's current readings, the online state
 * text and the project's details. create builds a fresh layout and hands it to fill, which sets
 * each named text object; fill can also refill an existing report. Lamps, drive and motor signals
 * and analog terminals are written in loops over numbered objects. The date, project fields, fault
 * texts and terminal states are set one by one.
 */
#include "hmi/statusreport.h"

#include "files/projectinfo.h"
#include "hmi/diagnosticsfaults.h"
#include "hmi/diagnosticsvalues.h"
#include "report/reportmodel.h"
#include "report/statusreportlayout.h"

ReportModel StatusReport::create(const DiagnosticsValues &values, const QString &onlineState,
                                 const ProjectInfo &project, const QDateTime &when)
{
    ReportModel report = StatusReportLayout::create();
    fill(report, values, onlineState, project, when);
    return report;
}

void StatusReport::fill(ReportModel &report, const DiagnosticsValues &values, const QString &onlineState,
                        const ProjectInfo &project, const QDateTime &when)
{
    using L = DiagnosticsValues::Lamp;
    using S = DiagnosticsValues::Signal;
    // The same date and time as every other report shows.
    report.setText(QStringLiteral("ReportDate"), ReportModel::dateTimeText(when));
    QString info;
    // Each project line ends with a newline, including the last; no lines give an empty text.
    for (const QString &line : project.lines)
        info += line + QLatin1Char('\n');
    report.setText(QStringLiteral("UserInfo"), info);
    report.setText(QStringLiteral("ProjectName"), project.projectName);
    report.setText(QStringLiteral("UserName"), project.userName);

    // Report objects count from 1 while the lamp enumeration counts from 0, so object n shows lamp
    // n-1.
    for (int n = 1; n <= StatusReportLayout::LampCount; ++n)
        report.setText(StatusReportLayout::lampObject(n),
                       values.lamp(L(n - 1)) ? QStringLiteral("ON") : QStringLiteral("OFF"));
    // The array's order is the order of the numbered drive signal objects. It holds seven entries,
    // so DriveSignalCount must not exceed seven; the motor array below holds six, which bounds
    // MotorSignalCount the same way.
    const S drive[] = {S::FrequencyReference,
                       S::HmiFrequencyReference,
                       S::HmiTorqueReference,
                       S::OutputFrequency,
                       S::MainsVoltage,
                       S::DriveThermal,
                       S::Energy};
    for (int n = 1; n <= StatusReportLayout::DriveSignalCount; ++n)
        report.setText(StatusReportLayout::driveSignalObject(n), values.valueWithUnit(drive[n - 1]));
    const S motor[] = {S::MotorCurrent, S::MotorSpeed, S::MotorVoltage, S::MotorPower, S::MotorTorque, S::MotorThermal};
    for (int n = 1; n <= StatusReportLayout::MotorSignalCount; ++n)
        report.setText(StatusReportLayout::motorSignalObject(n), values.valueWithUnit(motor[n - 1]));
    for (int n = 1; n <= DiagnosticsValues::AnalogInputCount; ++n)
        report.setText(QStringLiteral("AI%1").arg(n), values.analogInputText(n));
    for (int n = 1; n <= DiagnosticsValues::AnalogOutputCount; ++n)
        report.setText(QStringLiteral("AO%1").arg(n), values.analogOutputText(n));
    report.setText(QStringLiteral("FaultLabel1"), DiagnosticsFaults::activeText(values.activeFault()));
    // Only the first two fault records go into the report.
    report.setText(QStringLiteral("FLT1"), DiagnosticsFaults::recordText(values.faultRecord(1)));
    report.setText(QStringLiteral("FLT2"), DiagnosticsFaults::recordText(values.faultRecord(2)));
    report.setText(QStringLiteral("DIGIN_Label"), values.logicInputsText());
    report.setText(QStringLiteral("DIGOUT_Label"), values.relaysText());
    report.setText(QStringLiteral("LOGICOUT_Label"), values.logicOutputsText());
    report.setText(QStringLiteral("ONLINE_Label"), onlineState);
}
