#pragma once

#include <QString>
#include <QtGlobal>

// What the keypad's parts share: its window captions and the bits of the
// drive's status and command words that it reads and writes.
namespace KeypadWords {

inline const QString CaptionOnlineOpen = QStringLiteral("KD Series Drive HMI: ONLINE");
inline const QString CaptionOfflineOpen = QStringLiteral("KD Series Drive HMI: OFFLINE");
inline const QString CaptionOnline = QStringLiteral("KD Series Drive HMI : ONLINE");
inline const QString CaptionOffline = QStringLiteral("KD Series Drive HMI : OFFLINE");
inline const QString PcControlSuffix = QStringLiteral(" (PC Control)");

constexpr quint16 MaxFrequencyRegister = 3104; // 0.1 Hz
constexpr quint16 FaultBit = 0x0008;           // 3201
constexpr quint16 RunningBit = 0x0004;         // 3250
constexpr quint16 ForwardBit = 1 << 2;         // 3206
constexpr quint16 AcceleratingBit = 1 << 9;    // 3206
constexpr quint16 DeceleratingBit = 1 << 10;   // 3206
constexpr quint16 CurrentLimitBit = 1 << 11;   // 3206
constexpr quint16 ReverseRunningBit = 1 << 15; // 3206
constexpr quint16 RunCommandBit = 0x0001;      // 8501
constexpr quint16 FaultResetBit = 0x0080;      // 8501
constexpr quint16 ReverseCommandBit = 0x0800;  // 8501

} // namespace KeypadWords
