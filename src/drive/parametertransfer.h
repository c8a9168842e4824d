#pragma once

#include "drive/transferprogress.h"
#include "params/parameterdefinition.h"

#include <QString>
#include <QStringList>
#include <QVector>

class ModbusLink;
class ParameterDatabase;
class ProgramSettings;
struct NetworkState;
struct DriveSelectionState;
class Ui;
class DiscoveryWindows;
struct ParameterDefinition;

// Program-wide transfer flags.
struct TransferState {
    bool busy = false;      // read-all or write-all running: guarded commands do nothing
    bool abort = false;     // tested before every register
    bool messagesOn = true; // off during read-all and write-all
    // What the "Data Transfer" window shows; its abort sets `abort`.
    TransferProgress progress{abort};
};

// Which entries a write-all sends.
enum class WriteAllKind {
    All,               // every transferable entry; a No to the running-motor question stops
    AllEvenIfRunning,  // as All, but a No to the running-motor question does not stop it
    OtherVoltageClass, // the drive is of another voltage class: leave out class-dependent entries
    SameVoltageClass,  // another size of the same class: leave out size-dependent entries
};

// What a page write leaves out when the drive's model differs from the program's.
struct WriteScope {
    bool skipClassDependent = false;
    bool skipSizeDependent = false;
};

// Moves parameter values between the table and the drive on the current
// drive address, one register at a time, reporting its progress to the
// "Data Transfer" window through TransferState::progress.
class ParameterTransfer {
public:
    static constexpr int MaxListEntries = 500;

    // Which entries a transfer touches.
    struct Filter {
        QString firstChars;                 // allowed first characters of the page id
        QString secondChars;                // allowed second characters
        int minIndex = 0;                   // lowest IndexInPage
        ControlMode mode = ControlMode::VF; // control mode whose enable flags count
        bool write = false;                 // rules for writes: running and size-independent
        bool running = false;
        bool skipClass = false;
        bool skipSize = false;
    };

    static const QString ReadAllFirst, ReadAllSecond, WriteAllFirst, WriteAllSecond;
    // Said when a transfer stops partway because the drive no longer answers.
    static const QString ReadStopped, WriteStopped, StoreFailed;
    // Said after a write in which the drive skipped registers it does not
    // have (RegisterMissing when a single parameter was written).
    static const QString RegistersMissing, RegisterMissing;

    ParameterTransfer(ParameterDatabase &db, ModbusLink &link, ProgramSettings &settings, NetworkState &network,
                      DriveSelectionState &selection, TransferState &transfer, Ui &ui, DiscoveryWindows &windows)
        : m_db(db), m_link(link), m_settings(settings), m_network(network), m_selection(selection),
          m_transfer(transfer), m_ui(ui), m_windows(windows)
    {}

    // The entry numbers in table order; false (after its warning) when over 500.
    bool buildList(const Filter &filter, QVector<int> *list);
    bool qualifies(const ParameterDefinition &e, const Filter &filter) const;

    bool readAll(ControlMode driveControlMode);
    bool writeAll(WriteAllKind kind);
    bool writePage(const QString &firstChars, const QString &secondChars, WriteScope scope = {});
    bool writeOne(int entryNumber);
    // The checks before a page is written to a drive whose model differs from
    // the program's: false when the user declined; *scope tells what to leave out.
    bool checkDriveBeforeWrite(bool askControlMode, WriteScope *scope);

    // One value read from the drive into IncomingValue of entry n (with its warnings).
    void decodeInto(int n, quint16 raw, ControlMode mode);

    // Two drive type codes of one voltage class (write command: also both 1205).
    static bool sameVoltageClass(qint64 a, qint64 b, bool writeCommand);

    // ---- the command sequences of "Read all parameters from drive",
    // "Write all parameters to drive" and the comparison, after the offline
    // and network-node steps that the caller makes.
    // Identify, take over model and firmware, read all, accept the enabled values.
    bool readAllCommand(const QString &modelMessage);
    // "Overwrite drive settings!", identify, the firmware and model checks, WriteAll.
    // showSelection opens the drive selection window where the checks call for it.
    bool writeAllCommand();
    // Identify, checks, ReadAll; the drive's values stay in IncomingValue.
    bool compareWithDrive();
    // Entries listable in the overview whose drive value (IncomingValue)
    // differs from the program value of the active mode.
    QVector<int> differences() const;

    // What the last write did: the entries the drive took, in the order sent,
    // and those whose register the drive reported it does not have (exception
    // 2: the drive skips them and the write goes on, as for a drive without
    // that feature).
    const QVector<int> &writtenEntries() const { return m_written; }
    const QVector<int> &missingEntries() const { return m_missing; }
    // "21-05 Motor rated current (register 9005)" for each missing entry.
    QStringList missingTexts() const;

private:
    bool send(const QVector<int> &list, ControlMode mode);
    bool storeAndFinish(int written);
    void showDriveSelection();

    ParameterDatabase &m_db;
    ModbusLink &m_link;
    ProgramSettings &m_settings;
    NetworkState &m_network;
    DriveSelectionState &m_selection;
    TransferState &m_transfer;
    Ui &m_ui;
    DiscoveryWindows &m_windows;
    QVector<int> m_written;
    QVector<int> m_missing;
};
