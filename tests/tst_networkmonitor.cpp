#include "Services/NetworkMonitor.h"
#include "ScriptedPathMonitor.h"

#include <QSignalSpy>
#include <QTest>
#include <QThread>

class TestNetworkMonitor : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void init() { ScriptedPathMonitor::install(); }
    void cleanup() { ScriptedPathMonitor::uninstall(); }

    void falseUntilTheFirstUpdateReachesTheMainThread()
    {
        NetworkMonitor monitor;
        ScriptedPathMonitor *path = ScriptedPathMonitor::latest();
        QVERIFY(path);
        QVERIFY(path->isStarted());
        QSignalSpy spy(&monitor, &NetworkMonitor::isConnectedChanged);
        path->deliver(PathMonitor::Status::satisfied);
        // Delivered, but not yet run on the main thread.
        QVERIFY(!monitor.isConnected());
        QCOMPARE(spy.count(), 0);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 1, 1000);
        QVERIFY(monitor.isConnected());
    }

    void statusesMapToConnected_data()
    {
        QTest::addColumn<PathMonitor::Status>("status");
        QTest::addColumn<bool>("connected");
        QTest::newRow("satisfied") << PathMonitor::Status::satisfied << true;
        QTest::newRow("unsatisfied") << PathMonitor::Status::unsatisfied << false;
        QTest::newRow("requires connection") << PathMonitor::Status::requiresConnection << false;
    }

    void statusesMapToConnected()
    {
        QFETCH(PathMonitor::Status, status);
        QFETCH(bool, connected);
        NetworkMonitor monitor;
        ScriptedPathMonitor::latest()->deliver(PathMonitor::Status::satisfied);
        ScriptedPathMonitor::latest()->deliver(status);
        QSignalSpy spy(&monitor, &NetworkMonitor::isConnectedChanged);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 1000);
        QCOMPARE(monitor.isConnected(), connected);
    }

    void identicalUpdatesNotifyEachTime()
    {
        NetworkMonitor monitor;
        QSignalSpy spy(&monitor, &NetworkMonitor::isConnectedChanged);
        ScriptedPathMonitor::latest()->deliver(PathMonitor::Status::satisfied);
        ScriptedPathMonitor::latest()->deliver(PathMonitor::Status::satisfied);
        QTRY_COMPARE_WITH_TIMEOUT(spy.count(), 2, 1000);
        QTest::qWait(20);
        QCOMPARE(spy.count(), 2);
        QVERIFY(monitor.isConnected());
    }

    void updatesFromAnotherThreadArriveOnTheMainThread()
    {
        NetworkMonitor monitor;
        ScriptedPathMonitor *path = ScriptedPathMonitor::latest();
        QThread *seenOn = nullptr;
        connect(&monitor, &NetworkMonitor::isConnectedChanged, this, [&] { seenOn = QThread::currentThread(); });
        QThread *worker = QThread::create([path] { path->deliver(PathMonitor::Status::satisfied); });
        worker->start();
        QVERIFY(worker->wait(1000));
        delete worker;
        QTRY_VERIFY_WITH_TIMEOUT(seenOn != nullptr, 1000);
        QCOMPARE(seenOn, QThread::currentThread());
        QVERIFY(monitor.isConnected());
    }

    void aDestroyedMonitorIgnoresItsQueuedUpdate()
    {
        int notifications = 0;
        auto *monitor = new NetworkMonitor;
        connect(monitor, &NetworkMonitor::isConnectedChanged, this, [&] { ++notifications; });
        ScriptedPathMonitor::latest()->deliver(PathMonitor::Status::satisfied);
        delete monitor; // the update is still queued
        QTest::qWait(50);
        QCOMPARE(notifications, 0);
    }

    void eachMonitorHasItsOwnPathMonitor()
    {
        NetworkMonitor a;
        NetworkMonitor b;
        QCOMPARE(ScriptedPathMonitor::created().size(), 2);
        ScriptedPathMonitor::created().at(0)->deliver(PathMonitor::Status::satisfied);
        QTRY_VERIFY_WITH_TIMEOUT(a.isConnected(), 1000);
        QVERIFY(!b.isConnected());
    }

    void thePlatformMonitorReportsAPath()
    {
        ScriptedPathMonitor::uninstall();
        NetworkMonitor monitor;
        QSignalSpy spy(&monitor, &NetworkMonitor::isConnectedChanged);
        QVERIFY(!monitor.isConnected());
        // With or without a reachability backend, a first path arrives after start.
        QTRY_VERIFY_WITH_TIMEOUT(spy.count() >= 1, 3000);
    }
};

QTEST_GUILESS_MAIN(TestNetworkMonitor)
#include "tst_networkmonitor.moc"
