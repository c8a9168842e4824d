// The program's retry policy: what the user is asked after a failed register
// operation, a request while offline and a failed open, and what the answers mean.
#include "drive/uiretrypolicy.h"

#include "scriptedui.h"

#include <QtTest>

using Choice = RetryPolicy::Choice;

class TestUiRetryPolicy : public QObject {
    Q_OBJECT

private slots:
    void answers_data()
    {
        QTest::addColumn<QList<Ui::Button>>("answers");
        QTest::addColumn<bool>("ignorable");
        QTest::addColumn<QList<int>>("choices");
        using B = QList<Ui::Button>;
        using C = QList<int>;
        const int retry = int(Choice::Retry), abort = int(Choice::Abort), ignore = int(Choice::Ignore);
        QTest::newRow("retry, abort") << B{Ui::Retry, Ui::Abort} << false << C{retry, abort};
        QTest::newRow("ignore when ignorable") << B{Ui::Ignore} << true << C{ignore};
        // Ignore cannot be taken where it was not offered: the previous decision stands.
        QTest::newRow("ignore not offered") << B{Ui::Retry, Ui::Ignore} << false << C{retry, retry};
        // A dialog closed by its frame repeats the previous decision (Abort at first).
        QTest::newRow("closed first") << B{Ui::NoButton} << false << C{abort};
        QTest::newRow("closed after retry") << B{Ui::Retry, Ui::NoButton} << false << C{retry, retry};
    }
    void answers()
    {
        QFETCH(QList<Ui::Button>, answers);
        QFETCH(bool, ignorable);
        QFETCH(QList<int>, choices);
        ScriptedUi ui;
        ui.commAnswers = answers;
        UiRetryPolicy policy(ui);
        QList<int> got;
        for (int i = 0; i < answers.size(); ++i)
            got << int(policy.decide(QStringLiteral("Received CRC does not match!"), LinkFault::BadReply, ignorable));
        QCOMPARE(got, choices);
        QCOMPARE(ui.commErrors.size(), answers.size());
        QCOMPARE(ui.commErrors.first(), ignorable ? QStringLiteral("Received CRC does not match! [ignorable]")
                                                  : QStringLiteral("Received CRC does not match!"));
    }

    // "Ignore parameter communication errors" ignores what may be ignored without
    // asking, and leaves the rest to the dialog.
    void ignoreParameterErrors()
    {
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        policy.ignoreParameterErrors = true;
        QCOMPARE(policy.decide(QStringLiteral("x"), LinkFault::NoReply, true), Choice::Ignore);
        QVERIFY(ui.commErrors.isEmpty());
        ui.commAnswers = {Ui::Retry};
        QCOMPARE(policy.decide(QStringLiteral("x"), LinkFault::NoReply, false), Choice::Retry);
        QCOMPARE(ui.commErrors, QStringList{QStringLiteral("x")});
    }

    void offlineAndOpenFailures()
    {
        ScriptedUi ui;
        UiRetryPolicy policy(ui);
        policy.requestWhileOffline();
        QCOMPARE(ui.setupOpened, 1);
        policy.openFailed(LinkOpenFailure::PortUnavailable, QStringLiteral("No such file or directory"));
        policy.openFailed(LinkOpenFailure::PortRefused, QStringLiteral("Permission denied: ..."));
        policy.openFailed(LinkOpenFailure::PortRefused, QString());
        policy.openFailed(LinkOpenFailure::AddressUnreachable, QStringLiteral("Connection refused"));
        policy.openFailed(LinkOpenFailure::NoMedium, QString());
        QCOMPARE(ui.texts(), (QStringList{UiRetryPolicy::OfflineText, UiRetryPolicy::PortOpenFailedText,
                                          UiRetryPolicy::PortOpenFailedText + "\r\rPermission denied: ...",
                                          UiRetryPolicy::PortOpenFailedText, UiRetryPolicy::IpInvalidText,
                                          UiRetryPolicy::PortOpenFailedText}));
        QCOMPARE(ui.messages.first().id, MessageId::Offline);
        QCOMPARE(ui.messages.first().kind, Ui::Error);
        QCOMPARE(ui.messages.at(4).id, MessageId::IpInvalid);
        QCOMPARE(ui.messages.at(4).kind, Ui::Warning);
    }

    // A caller that reports failures itself gives up at once and asks nobody.
    void giveUp()
    {
        GiveUpPolicy policy;
        QCOMPARE(policy.decide(QStringLiteral("x"), LinkFault::NoReply, true), Choice::Abort);
        policy.ignoreParameterErrors = true;
        QCOMPARE(policy.decide(QStringLiteral("x"), LinkFault::NoReply, true), Choice::Ignore);
    }
};

QTEST_GUILESS_MAIN(TestUiRetryPolicy)
#include "tst_uiretrypolicy.moc"
