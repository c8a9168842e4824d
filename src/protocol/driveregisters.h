#pragma once

#include <QtGlobal>

// The fixed registers of a KD Series drive, by their decimal numbers, for the
// program and the virtual drive alike. Parameter registers come from the
// parameter table instead.
namespace DriveRegister {

// Identification.
constexpr quint16 DriveTypeLow = 3011;  // drive type code, low word
constexpr quint16 DriveTypeHigh = 3012; // drive type code, high word; decides alone when the low word is missing
constexpr quint16 RatedCurrent = 3016;
constexpr quint16 CommTest = 3017; // read by the communication setup's link test
constexpr quint16 FirmwareWord = 3303;

// Status and signals.
constexpr quint16 StatusWord = 3201; // bit 3 fault; recorded for every node the network scan finds
constexpr quint16 OutputFrequency = 3202;
constexpr quint16 FrequencyReference = 3203;
constexpr quint16 MotorCurrent = 3204;
constexpr quint16 MotorTorque = 3205;
constexpr quint16 ExtendedStatusWord = 3206; // bit 2 forward, 9 accelerating, 10 decelerating, 15 reverse
constexpr quint16 MainsVoltage = 3207;
constexpr quint16 MotorVoltage = 3208;
constexpr quint16 DriveThermal = 3209;
constexpr quint16 MotorPower = 3211;
constexpr quint16 MotorThermal = 3212;
constexpr quint16 Energy = 3230;
constexpr quint16 EnergyUnit = 3234;
constexpr quint16 DriveStatusWord = 3250; // bit 2 running; checked before writes

// Inputs and outputs, counters and faults.
constexpr quint16 LogicInputs = 5201;
constexpr quint16 Outputs = 5211;
constexpr quint16 AnalogInput1 = 5222;
constexpr quint16 AnalogOutput1 = 5251;
constexpr quint16 Counters = 7101;
constexpr quint16 ActiveFault = 7121;
constexpr quint16 LastFault = 7200;
constexpr quint16 FaultRecord1 = 7201;

// Commands and references.
constexpr quint16 ReferenceChannel = 8413;
constexpr quint16 CommandChannel = 8423;
constexpr quint16 CommandWord = 8501;
constexpr quint16 HmiFrequencyReference = 8502;
constexpr quint16 StoreCommand = 8504; // writing StoreValue stores the parameters in the drive's memory
constexpr quint16 StoreValue = 2;
constexpr quint16 SpeedReference = 8602;
constexpr quint16 MotorSpeed = 8604;
constexpr quint16 MaxSpeedReference = 8609;

// PI regulator.
constexpr quint16 PiAssignment = 11901;
constexpr quint16 PiFeedbackMin = 11904;
constexpr quint16 PiFeedbackMax = 11905;
constexpr quint16 PiReference = 11920;
constexpr quint16 PiDirection = 11940;
constexpr quint16 PiGain = 11941;
constexpr quint16 PiIntegral = 11942;
constexpr quint16 PiDerivative = 11943;
constexpr quint16 PiOutputMax = 11953;
constexpr quint16 PiError = 11980;
constexpr quint16 PiFeedback = 11981;
constexpr quint16 PiOutput = 11983;

// Initialisation to factory settings: the scope, then 1 and 0 to the trigger.
constexpr quint16 InitScope = 64082;
constexpr quint16 InitTrigger = 64083;

} // namespace DriveRegister
