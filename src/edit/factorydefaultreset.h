#pragma once

#include <QList>
#include <QString>

#include <functional>

struct EditContext;

// "Reset drive to factory default": the scope chosen in "Factory Default
// Settings" is sent to the connected drive, which resets that part of its
// parameters. The program's values are not touched.
class FactoryDefaultReset {
public:
    static const QString WindowCaption;    // "Factory Default Settings"
    static const QString GoOnlineQuestion; // "You are currently OFFLINE!, would you like to go ONLINE?"

    // One radio button of the window: its name, caption and code.
    struct Scope {
        QString name;
        QString caption;
        quint16 code;
    };
    static const QList<Scope> &scopes();
    static constexpr quint16 AllParameters = 1;

    explicit FactoryDefaultReset(EditContext &context);

    // The communication setup window (the offline question's Yes).
    std::function<void()> communicationSetup;
    // The network question, the scan and the pick of a drive; true with a drive picked.
    std::function<bool()> chooseNetworkTarget;
    // "Factory Default Settings", modal: the chosen code, or 0 when cancelled.
    std::function<quint16()> chooseScope;

    // The command: true when the drive was told to reset.
    bool run();

private:
    EditContext &m_context;
};
