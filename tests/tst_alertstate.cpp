#include "Services/AlertState.h"

#include <QSignalSpy>
#include <QTest>

class TestAlertState : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void raiseAndAcknowledge()
    {
        AlertState alert;
        QSignalSpy shown(&alert, &AlertState::shownChanged);
        QSignalSpy acknowledged(&alert, &AlertState::acknowledged);

        alert.raise(PopupAlertType::sad, QStringLiteral("Error"), QStringLiteral("Try again."));
        QVERIFY(alert.isShown());
        QCOMPARE(alert.type(), PopupAlertType::sad);
        QCOMPARE(alert.title(), QStringLiteral("Error"));
        QCOMPARE(alert.message(), QStringLiteral("Try again."));

        // Raising again keeps the kind when none is given.
        alert.raise(QStringLiteral("Error"), QStringLiteral("Another"));
        QCOMPARE(alert.type(), PopupAlertType::sad);
        QCOMPARE(alert.message(), QStringLiteral("Another"));
        QCOMPARE(shown.count(), 2);

        alert.acknowledge();
        QVERIFY(!alert.isShown());
        QCOMPARE(acknowledged.count(), 1);
        // A second tap on a closed popup acknowledges nothing.
        alert.acknowledge();
        QCOMPARE(acknowledged.count(), 1);

        alert.raise(PopupAlertType::happy, QStringLiteral("Done"), QString());
        alert.dismiss();
        QVERIFY(!alert.isShown());
        QCOMPARE(acknowledged.count(), 1);
    }
};

QTEST_MAIN(TestAlertState)
#include "tst_alertstate.moc"
